// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "platform/shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace plat {

bool ShellOpen(const QString& target, const QString& section) {
    const QUrl url(target, QUrl::StrictMode);
    if (url.isValid() &&
        (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
        !url.host().isEmpty()) {
        QDesktopServices::openUrl(url);
        return true;
    }
    // Anything else must be a local file given as a path, never an address
    // of another scheme (a Windows drive letter would parse as a scheme).
    const QFileInfo file(target);
    if (!target.contains(QLatin1String("://")) && file.isFile()) {
        QUrl local = QUrl::fromLocalFile(file.absoluteFilePath());
        if (!section.isEmpty()) {
            local.setFragment(section);
        }
        QDesktopServices::openUrl(local);
        return true;
    }
    return false;
}

QString LocateData(const QString& relative, const QString& dataFromExe) {
    if (QFileInfo(relative).isFile()) {
        return relative;
    }
    const QDir data(QDir(QCoreApplication::applicationDirPath()).filePath(dataFromExe));
    const QString installed = data.filePath(relative);
    return QFileInfo(installed).isFile() ? QDir::cleanPath(installed) : relative;
}

}  // namespace plat
