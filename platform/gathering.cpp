// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The Windows Qt is built without Qt Network (docs/windows.md), so the pipe
// and the socket are the system's own, each behind the same few calls.
#include "platform/gathering.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#endif

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A message: each page as its length in UTF-8 (four bytes, little end
// first) and its bytes, then a length of 0. The answer is one byte.
constexpr char kTaken = 'k';

QByteArray Message(const QStringList& pages) {
    QByteArray bytes;
    auto length = [&bytes](std::uint32_t n) {
        for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((n >> (8 * i)) & 0xff));
    };
    for (const QString& page : pages) {
        const QByteArray path = QFileInfo(page).absoluteFilePath().toUtf8();
        length(static_cast<std::uint32_t>(path.size()));
        bytes.append(path);
    }
    length(0);
    return bytes;
}

// This user's in this session, so that another desktop's window is never
// the one that gathers. Hashed: nothing read from outside goes into the
// name as it is.
QString ChannelName() {
    QString session;
#ifdef _WIN32
    DWORD id = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &id);
    session = QString::number(id);
#else
    session = QString::number(getuid()) + QLatin1Char('\n') + qEnvironmentVariable("DISPLAY") +
              QLatin1Char('\n') + qEnvironmentVariable("WAYLAND_DISPLAY");
#endif
    const QByteArray key =
        (QStringLiteral("korvena\n") + QDir::homePath() + QLatin1Char('\n') + session).toUtf8();
    return QStringLiteral("korvena-") +
           QString::fromLatin1(
               QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
}

milliseconds Left(Clock::time_point deadline) {
    return std::max(milliseconds{0},
                    std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
}

#ifdef _WIN32

using Handle = HANDLE;
const Handle kNone = INVALID_HANDLE_VALUE;

std::wstring PipeName() { return L"\\\\.\\pipe\\" + ChannelName().toStdWString(); }

// Waits for an overlapped call to end by the deadline; cancels it if not.
bool Finish(HANDLE h, OVERLAPPED& ov, BOOL started, Clock::time_point deadline, DWORD* done) {
    if (!started && GetLastError() != ERROR_IO_PENDING) return false;
    if (!started && WaitForSingleObject(ov.hEvent, static_cast<DWORD>(Left(deadline).count())) !=
                        WAIT_OBJECT_0) {
        CancelIoEx(h, &ov);
        GetOverlappedResult(h, &ov, done, TRUE);
        return false;
    }
    return GetOverlappedResult(h, &ov, done, FALSE) != 0;
}

bool Transfer(Handle h, bool write, char* data, std::size_t size, Clock::time_point deadline) {
    OVERLAPPED ov{};
    ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool ok = ov.hEvent != nullptr;
    while (ok && size > 0) {
        ResetEvent(ov.hEvent);
        const DWORD n = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 16));
        DWORD done = 0;
        const BOOL started =
            write ? WriteFile(h, data, n, nullptr, &ov) : ReadFile(h, data, n, nullptr, &ov);
        ok = Finish(h, ov, started, deadline, &done) && done > 0;
        data += done;
        size -= done;
    }
    if (ov.hEvent != nullptr) CloseHandle(ov.hEvent);
    return ok;
}

void Close(Handle h) { CloseHandle(h); }

Handle Listen() {
    // The first instance of the name or none: two processes never both
    // gather. Its default access is this user's.
    return CreateNamedPipeW(
        PipeName().c_str(),
        PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 1 << 16,
        1 << 16, 0, nullptr);
}

void StopListening(Handle server) { CloseHandle(server); }

// The pipe itself is the connection, one at a time.
Handle Accept(Handle server, Clock::time_point deadline) {
    OVERLAPPED ov{};
    ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (ov.hEvent == nullptr) return kNone;
    DWORD done = 0;
    const BOOL started = ConnectNamedPipe(server, &ov);
    const bool connected =
        GetLastError() == ERROR_PIPE_CONNECTED || Finish(server, ov, started, deadline, &done);
    CloseHandle(ov.hEvent);
    // One that came and went before it was taken in leaves the pipe to
    // be reset before it can take the next.
    if (!connected) DisconnectNamedPipe(server);
    return connected ? server : kNone;
}

// Lets the other side read the answer before the pipe is taken from it:
// it closes its end once it has.
void EndConnection(Handle server, Clock::time_point deadline) {
    char rest = 0;
    Transfer(server, false, &rest, 1, deadline);
    DisconnectNamedPipe(server);
}

enum class Reach { Reached, NoOne };

Reach Connect(Handle* to, Clock::time_point deadline) {
    const std::wstring name = PipeName();
    for (;;) {
        *to = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                          nullptr);
        if (*to != kNone) return Reach::Reached;
        // Busy with another process: the gathering one takes one at a time.
        if (GetLastError() != ERROR_PIPE_BUSY || Left(deadline).count() == 0 ||
            !WaitNamedPipeW(name.c_str(), static_cast<DWORD>(Left(deadline).count()))) {
            return Reach::NoOne;
        }
    }
}

#else

using Handle = int;
const Handle kNone = -1;

struct Place {
    QByteArray socket;
    QByteArray lock;
};

// Beside the session's other sockets, which only this user can reach.
Place PlaceOf() {
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::tempPath();
    const QString base = folder + QLatin1Char('/') + ChannelName();
    return {QFile::encodeName(base + QStringLiteral(".socket")),
            QFile::encodeName(base + QStringLiteral(".lock"))};
}

// Whether the other end of a connection is a process of this user's.
bool SameUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

bool Ready(int fd, short events, Clock::time_point deadline) {
    pollfd p{fd, events, 0};
    return poll(&p, 1, static_cast<int>(Left(deadline).count())) == 1 && (p.revents & events);
}

bool Transfer(Handle fd, bool write, char* data, std::size_t size, Clock::time_point deadline) {
    while (size > 0) {
        if (!Ready(fd, write ? POLLOUT : POLLIN, deadline)) return false;
        const ssize_t n = write ? send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT)
                                : recv(fd, data, size, MSG_DONTWAIT);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void Close(Handle fd) { close(fd); }

// The lock decides which process gathers, also over a socket left behind
// by one that crashed; it goes with its holder.
struct Server {
    int lock = -1;
    int socket = -1;
};

bool ListenOn(Server& s, const Place& place) {
    s.lock = open(place.lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (s.lock < 0 || flock(s.lock, LOCK_EX | LOCK_NB) != 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(place.socket.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, place.socket.constData(),
                static_cast<std::size_t>(place.socket.size()));
    unlink(place.socket.constData());
    s.socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return s.socket >= 0 &&
           bind(s.socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
           chmod(place.socket.constData(), 0600) == 0 && listen(s.socket, 64) == 0;
}

void StopListening(Server& s, const Place& place) {
    if (s.socket >= 0) {
        unlink(place.socket.constData());
        close(s.socket);
    }
    if (s.lock >= 0) close(s.lock);
    s = Server{};
}

Handle Accept(int server, Clock::time_point deadline) {
    if (!Ready(server, POLLIN, deadline)) return kNone;
    const int fd = accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0 && !SameUser(fd)) {
        close(fd);
        return kNone;
    }
    return fd;
}

void EndConnection(Handle fd, Clock::time_point) { close(fd); }

enum class Reach { Reached, NoOne };

Reach Connect(Handle* to, Clock::time_point) {
    const QByteArray path = PlaceOf().socket;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) return Reach::NoOne;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    *to = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (*to >= 0 &&
        connect(*to, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        SameUser(*to)) {
        return Reach::Reached;
    }
    if (*to >= 0) close(*to);
    return Reach::NoOne;
}

#endif

// The pages of one message, or nothing when it is not one within bounds.
std::optional<QStringList> ReadMessage(Handle from, int room, Clock::time_point deadline) {
    QStringList pages;
    for (;;) {
        unsigned char head[4];
        if (!Transfer(from, false, reinterpret_cast<char*>(head), 4, deadline)) return {};
        const std::uint32_t n =
            head[0] | head[1] << 8 | head[2] << 16 | static_cast<std::uint32_t>(head[3]) << 24;
        if (n == 0) return pages;
        if (n > static_cast<std::uint32_t>(PageGathering::kLongestPath) || pages.size() >= room)
            return {};
        QByteArray path(static_cast<qsizetype>(n), '\0');
        if (!Transfer(from, false, path.data(), n, deadline)) return {};
        pages.append(QString::fromUtf8(path));
    }
}

enum class Handing { Taken, Refused, NoOne };

Handing HandOver(const QByteArray& message) {
    Handle to = kNone;
    // The gathering process may be busy with another for a while.
    const Clock::time_point deadline =
        Clock::now() + PageGathering::kGatheringMost + milliseconds{1000};
    if (Connect(&to, deadline) != Reach::Reached) return Handing::NoOne;
    QByteArray bytes = message;
    char answer = 0;
    const bool taken =
        Transfer(to, true, bytes.data(), static_cast<std::size_t>(bytes.size()), deadline) &&
        Transfer(to, false, &answer, 1, deadline) && answer == kTaken;
    Close(to);
    return taken ? Handing::Taken : Handing::Refused;
}

}  // namespace

struct PageGathering::Listener {
#ifdef _WIN32
    Handle server = kNone;
    bool Start() { return (server = Listen()) != kNone; }
    void Stop() { StopListening(server); }
#else
    Place place = PlaceOf();
    Server server;
    bool Start() {
        if (ListenOn(server, place)) return true;
        StopListening(server, place);
        return false;
    }
    void Stop() { StopListening(server, place); }
#endif
    std::thread thread;
    QStringList pages;
    // Once the time is over, `then` runs on the window's thread.
    std::mutex mutex;
    bool over = false;
    std::function<void()> then;

    void Over() {
        const std::lock_guard<std::mutex> lock(mutex);
        over = true;
        if (then)
            QMetaObject::invokeMethod(QCoreApplication::instance(), then, Qt::QueuedConnection);
    }

    // Runs on its own thread until the gathering time is over.
    void Gather() {
#ifdef _WIN32
        const Handle listening = server;
#else
        const Handle listening = server.socket;
#endif
        const Clock::time_point start = Clock::now();
        Clock::time_point deadline = start + kGatheringTime;
        while (Clock::now() < deadline) {
            const Handle from = Accept(listening, deadline);
            if (from == kNone) continue;
            const Clock::time_point limit = Clock::now() + milliseconds{1000};
            const std::optional<QStringList> more =
                ReadMessage(from, kMostPages - static_cast<int>(pages.size()), limit);
            char taken = kTaken;
            if (more && Transfer(from, true, &taken, 1, limit)) {
                pages.append(*more);
                deadline = std::min(std::max(deadline, Clock::now() + kGatheringMore),
                                    start + kGatheringMost);
            }
            EndConnection(from, limit);
        }
        Stop();
        Over();
    }
};

PageGathering::PageGathering(const QStringList& pages) : own_(pages) {
    if (pages.isEmpty()) return;
    const QByteArray message = Message(pages);
    // A gathering process that is just ending can leave none for a moment.
    for (int attempt = 0; attempt < 20; ++attempt) {
        auto listener = std::make_unique<Listener>();
        if (listener->Start()) {
            listener_ = std::move(listener);
            listener_->thread = std::thread([l = listener_.get()] { l->Gather(); });
            return;
        }
        switch (HandOver(message)) {
            case Handing::Taken:
                handedOn_ = true;
                return;
            case Handing::Refused:
                return;
            case Handing::NoOne:
                std::this_thread::sleep_for(milliseconds{25});
                break;
        }
    }
}

PageGathering::~PageGathering() {
    if (listener_ && listener_->thread.joinable()) listener_->thread.join();
}

void PageGathering::WhenGathered(std::function<void(const QStringList&)> done) {
    if (!listener_) {
        done(own_);
        return;
    }
    auto call = [this, done = std::move(done)] {
        if (listener_->thread.joinable()) listener_->thread.join();
        done(own_ + listener_->pages);
    };
    const std::lock_guard<std::mutex> lock(listener_->mutex);
    if (listener_->over) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), call, Qt::QueuedConnection);
    } else {
        listener_->then = call;
    }
}

}  // namespace plat
