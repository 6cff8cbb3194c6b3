// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "app/command_line.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

#include "app/identity.h"

namespace korvena {

namespace {

// The options QGuiApplication and QApplication take out of the command line
// themselves, with one dash or two, and whether a value follows: an X
// session manager restores the program with -session, say. Qt reads them
// once it starts; they are no page's name, nor a mistake.
struct QtOption {
    const char* name;
    bool value;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"session", true},
    {"display", true},         {"geometry", true},
    {"style", true},           {"stylesheet", true},
    {"qmljsdebugger", true},   {"dialogs", true},
    {"fontengine", true},      {"reverse", false},
    {"widgetcount", false},
};

// How many arguments, from this one, are one of Qt's options: 0 for none.
int QtOptionLength(const QStringList& args, qsizetype i) {
    // The argument at i must start with a dash, which the caller checks first. One dash or two are
    // cut off, so "--style=fusion" leaves "style=fusion", with joined true and the name "style".
    QString name = args.at(i).mid(args.at(i).startsWith(QLatin1String("--")) ? 2 : 1);
    const bool joined = name.contains(QLatin1Char('='));
    name = name.section(QLatin1Char('='), 0, 0);
    for (const QtOption& option : kQtOptions) {
        if (name == QLatin1String(option.name)) {
            // A joined value sits in the same argument, so the option counts as one. A switch that
            // takes no value does not match with one: "-reverse=1" gives 0, and ReadCommandLine
            // then answers Wrong.
            if (joined) return option.value ? 1 : 0;
            // An option whose value would lie past the end counts as 1, which keeps the caller's
            // index inside the list.
            return option.value && i + 1 < args.size() ? 2 : 1;
        }
    }
    return 0;
}

}  // namespace

// Reads from left to right, and the first help, version or unknown option ends the reading:
// "--help --bad" asks for help, "--bad --help" is Wrong. Element 0 is the program and is skipped.
CommandLine ReadCommandLine(const QStringList& args) {
    bool options = true;
    QStringList pages;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // Qt's options are looked for before the program's own, so in "-platform --help" the
        // second word is taken as a value and no help is asked for.
        const int qt = options && arg.startsWith(QLatin1Char('-')) ? QtOptionLength(args, i) : 0;
        if (qt > 0) {
            // The loop's ++i steps over the option itself, so only a separate value needs another
            // step: a length of 2 adds 1, a length of 1 adds 0.
            i += qt - 1;
        } else if (options && arg == QLatin1String("--")) {
            // From here on each argument is a page, whatever it starts with, even a second "--".
            options = false;
        } else if (options && (arg == QLatin1String("--help") || arg == QLatin1String("-h"))) {
            return {CommandLine::Ask::Help, {}, {}, {}};
        } else if (options && arg == QLatin1String("--version")) {
            return {CommandLine::Ask::Version, {}, {}, {}};
        } else if (options && arg.startsWith(QLatin1Char('-'))) {
            // A lone "-" ends here too, since it starts with a dash and matches no option.
            return {
                CommandLine::Ask::Wrong, {}, QStringLiteral("непозната опция „%1“").arg(arg), {}};
        } else {
            pages.append(arg);
        }
    }
    // value(0) gives an empty string when no page was named, where at(0) would need one to exist.
    return {CommandLine::Ask::Run, pages.value(0), {}, pages};
}

// Decodes by the system's local 8-bit encoding, which on Windows may not hold each character of a
// name. That is why main prefers Qt's own list and falls back on this one.
QStringList ArgumentsOf(int argc, const char* const* argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i) {
        args.append(QString::fromLocal8Bit(argv[i]));
    }
    return args;
}

namespace {

void Write(std::FILE* to, const QString& text) {
#ifdef _WIN32
    // Started from cmd.exe, a program of the GUI subsystem has no output of
    // its own: it writes to the console it was started from, as UTF-16,
    // whatever that console's code page. Redirected, it writes UTF-8 there.
    HANDLE handle = GetStdHandle(to == stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    // Tells a usable output, such as a redirected file or pipe, from none at all, so that a
    // redirection is not replaced by the console below.
    const DWORD type = handle != nullptr && handle != INVALID_HANDLE_VALUE ? GetFileType(handle)
                                                                           : FILE_TYPE_UNKNOWN;
    // Access denied from AttachConsole means the process already has a console, so CONOUT$ can be
    // opened in that case as well.
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE && type != FILE_TYPE_CHAR &&
        (AttachConsole(ATTACH_PARENT_PROCESS) || GetLastError() == ERROR_ACCESS_DENIED)) {
        // Read access is asked for too, because GetConsoleMode needs it on the handle.
        handle =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    DWORD mode = 0;
    // GetConsoleMode succeeds only for a console, so it serves as the test: a file or pipe fails
    // it and gets the UTF-8 bytes below.
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        DWORD written = 0;
        WriteConsoleW(handle, reinterpret_cast<const wchar_t*>(text.utf16()),
                      static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
#endif
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to);
    std::fflush(to);
}

}  // namespace

// The result is the process's exit code. main calls this only when there is something to answer;
// Run is listed to make the switch complete and gives 0.
int Answer(const CommandLine& line) {
    switch (line.ask) {
        case CommandLine::Ask::Help:
            Write(stdout, QStringLiteral(
                              "Употреба: korvena [ОПЦИЯ]... [СТРАНИЦА.html]...\n"
                              "Пише META таговете за HEAD частта на HTML страница в прозорец.\n"
                              "Дадена е СТРАНИЦА, програмата чете META таговете ѝ в полетата;\n"
                              "дадени са няколко, полетата показват общото им и Ctrl+S\n"
                              "записва промененото във всяка.\n"
                              "\n"
                              "  -h, --help     показва тази помощ и излиза\n"
                              "      --version  показва версията и излиза\n"
                              "  --             край на опциите: следващото е име на страница\n"));
            return 0;
        case CommandLine::Ask::Version:
            // The four values go into one arg() call, which fills the places in a single pass: a
            // "%1" inside a value is not filled again.
            Write(stdout,
                  QStringLiteral(
                      "korvena (%1) %2\n"
                      "Авторски права %3 %4.\n"
                      "Лиценз GPLv3+: GNU GPL версия 3 или по-нова "
                      "<https://gnu.org/licenses/gpl.html>.\n"
                      "Това е свободен софтуер: свободни сте да го променяте и разпространявате.\n"
                      "НЯМА НИКАКВА ГАРАНЦИЯ, доколкото законът позволява.\n")
                      .arg(Title(), Identity().version, ReleaseYear(), Publisher()));
            return 0;
        case CommandLine::Ask::Wrong:
            Write(stderr,
                  QStringLiteral("korvena: %1\nВижте „korvena --help“.\n").arg(line.problem));
            return 2;
        case CommandLine::Ask::Run:
            break;
    }
    return 0;
}

}  // namespace korvena
