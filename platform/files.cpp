// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace plat {

#ifndef Q_OS_WIN

static PathKind KindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return PathKind::File;
    if (S_ISDIR(mode)) return PathKind::Folder;
    if (S_ISFIFO(mode)) return PathKind::Pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return PathKind::Device;
    if (S_ISSOCK(mode)) return PathKind::Socket;
    return PathKind::Other;
}

PathKind KindOfPath(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Unreadable;
    }
    return KindOfMode(status.st_mode);
}

PathKind OpenRegularFile(const QString& path, QFile& file) {
    // O_NONBLOCK: opening a pipe for reading would otherwise wait for a
    // writer, a serial line for its carrier. O_NOCTTY: a terminal never
    // becomes ours.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Unreadable;
    struct stat status {};
    const PathKind kind =
        ::fstat(fd, &status) == 0 ? KindOfMode(status.st_mode) : PathKind::Unreadable;
    if (kind != PathKind::File ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return kind == PathKind::File ? PathKind::Unreadable : kind;
    }
    return PathKind::File;
}

#else

// Windows keeps pipes and devices out of the file system's names.
PathKind KindOfPath(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return PathKind::Missing;
    if (info.isDir()) return PathKind::Folder;
    return info.isFile() ? PathKind::File : PathKind::Other;
}

PathKind OpenRegularFile(const QString& path, QFile& file) {
    file.setFileName(path);
    if (const PathKind kind = KindOfPath(path); kind != PathKind::File) return kind;
    return file.open(QIODevice::ReadOnly) ? PathKind::File : PathKind::Unreadable;
}

#endif

using korvena::TFileFailure;

static PageFile Failed(TFileFailure failure, const QString& name) {
    return {name, {}, failure, {}};
}

static korvena::TFileFailure FailureOf(PathKind kind) {
    switch (kind) {
        case PathKind::Missing:
            return TFileFailure::Missing;
        case PathKind::Folder:
            return TFileFailure::Folder;
        case PathKind::Pipe:
            return TFileFailure::Pipe;
        case PathKind::Device:
            return TFileFailure::Device;
        case PathKind::Socket:
            return TFileFailure::Socket;
        case PathKind::Other:
            return TFileFailure::NotAFile;
        case PathKind::File:
        case PathKind::Unreadable:
            break;
    }
    return TFileFailure::Unreadable;
}

PageFile ReadPageFile(const QString& path) {
    const QFileInfo before(path);
    const QString name = before.fileName();
    // Only a regular file is opened at all: a pipe would wait for a writer,
    // a device give bytes without end.
    if (const PathKind kind = plat::KindOfPath(path); kind != PathKind::File) {
        return Failed(FailureOf(kind), kind == PathKind::Missing ? path : name);
    }
    // Refused before a byte is read: the limit is the reader's.
    if (before.size() > static_cast<qint64>(korvena::kPageLimit))
        return Failed(TFileFailure::TooLarge, name);
    QFile file;
    if (const PathKind kind = plat::OpenRegularFile(path, file); kind != PathKind::File) {
        return Failed(FailureOf(kind), kind == PathKind::Missing ? path : name);
    }
    // One byte past the limit tells a file that grew while it was read.
    const QByteArray bytes = file.read(static_cast<qint64>(korvena::kPageLimit) + 1);
    if (file.error() != QFileDevice::NoError) return Failed(TFileFailure::Unreadable, name);
    file.close();
    const QFileInfo after(path);
    if (bytes.size() != before.size() || after.size() != before.size() ||
        after.lastModified() != before.lastModified()) {
        return Failed(TFileFailure::Changed, name);
    }
    return {name, bytes, std::nullopt, before.lastModified()};
}

// Whether the page on disk is still the one that was read: size and time
// first, then every byte (a save within the same millisecond, same size).
static bool StillAsRead(const QString& path, const PageFile& read) {
    const QFileInfo now(path);
    if (!now.isFile() || now.size() != read.Bytes.size() || now.lastModified() != read.Modified)
        return false;
    QFile file;
    if (OpenRegularFile(path, file) != PathKind::File) return false;
    return file.read(read.Bytes.size() + 1) == read.Bytes;
}

WriteOutcome WritePageFile(const QString& path, PageFile& read, const QByteArray& bytes) {
    const QFileInfo link(path);
    // The file a link leads to is the page; the link itself stays.
    const QString resolved = link.isSymLink() ? link.canonicalFilePath() : QString();
    const QString target = !resolved.isEmpty() ? resolved
                           : link.isSymLink()  ? link.symLinkTarget()
                                               : link.absoluteFilePath();
    const QFileInfo page(target);
    if (!QFileInfo(page.absolutePath()).isDir()) return WriteOutcome::NoFolder;
    if (!StillAsRead(target, read)) return WriteOutcome::Changed;
    // A page or folder marked read-only is left alone even by a user whom
    // the system would let write it (root).
    const QFileInfo folder(page.absolutePath());
    if (!page.isWritable() || !(page.permissions() & QFile::WriteOwner) || !folder.isWritable() ||
        !(folder.permissions() & QFile::WriteOwner))
        return WriteOutcome::ReadOnly;
    const QStorageInfo storage(page.absolutePath());
    if (storage.isValid() && storage.bytesAvailable() >= 0 &&
        storage.bytesAvailable() < bytes.size())
        return WriteOutcome::Full;
    // QSaveFile writes beside the page, syncs and renames over it (MoveFileEx
    // on Windows), keeps its permissions and takes its temporary file away
    // again on every failure. It never falls back to writing in place.
    QSaveFile file(target);
    file.setDirectWriteFallback(false);
    const auto failed = [&] {
        file.cancelWriting();
        return !QFileInfo(page.absolutePath()).isDir()        ? WriteOutcome::NoFolder
               : !QFileInfo(page.absolutePath()).isWritable() ? WriteOutcome::ReadOnly
               : storage.isValid() &&
                       QStorageInfo(page.absolutePath()).bytesAvailable() < bytes.size()
                   ? WriteOutcome::Full
                   : WriteOutcome::Failed;
    };
    if (!file.open(QIODevice::WriteOnly)) return failed();
    if (file.write(bytes) != bytes.size() || !file.flush()) return failed();
    // The last look before the rename: an editor may have saved it meanwhile.
    if (!StillAsRead(target, read)) {
        file.cancelWriting();
        return WriteOutcome::Changed;
    }
    if (!file.commit()) return failed();
    read.Bytes = bytes;
    read.Modified = QFileInfo(target).lastModified();
    return WriteOutcome::Written;
}

QString WriteFailureMessage(WriteOutcome outcome, const QString& name, bool ask) {
    const QString quoted = QStringLiteral("„%1“").arg(name);
    const QString kept = QStringLiteral(" Страницата не е записана и е както беше.");
    switch (outcome) {
        case WriteOutcome::Changed:
            return quoted +
                   QStringLiteral(
                       " се промени на диска, след като беше прочетена "
                       "(или вече я няма).") +
                   kept + (ask ? QStringLiteral(" Да я прочета ли отново?") : QString());
        case WriteOutcome::ReadOnly:
            return quoted +
                   QStringLiteral(" е само за четене (или папката ѝ не позволява запис).") + kept;
        case WriteOutcome::NoFolder:
            return QStringLiteral("Папката на ") + quoted + QStringLiteral(" вече я няма.") + kept;
        case WriteOutcome::Full:
            return QStringLiteral("Няма място на диска за ") + quoted + QStringLiteral(".") + kept;
        case WriteOutcome::Written:
        case WriteOutcome::Failed:
            break;
    }
    return quoted + QStringLiteral(" не можа да се запише.") + kept;
}

}  // namespace plat
