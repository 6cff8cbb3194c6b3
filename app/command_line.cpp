// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "app/command_line.h"

#include <cstdio>

#include "app/identity.h"

namespace korvena {

CommandLine ReadCommandLine(const QStringList& args) {
    bool options = true;
    QStringList pages;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (options && arg == QLatin1String("--")) {
            options = false;
        } else if (options && (arg == QLatin1String("--help") || arg == QLatin1String("-h"))) {
            return {CommandLine::Ask::Help, {}, {}};
        } else if (options && arg == QLatin1String("--version")) {
            return {CommandLine::Ask::Version, {}, {}};
        } else if (options && arg.startsWith(QLatin1Char('-'))) {
            return {CommandLine::Ask::Wrong, {}, QStringLiteral("непозната опция „%1“").arg(arg)};
        } else {
            pages.append(arg);
        }
    }
    if (pages.size() > 1) {
        return {CommandLine::Ask::Wrong,
                {},
                QStringLiteral("отваря се само една страница, а са дадени %1").arg(pages.size())};
    }
    return {CommandLine::Ask::Run, pages.value(0), {}};
}

QStringList ArgumentsOf(int argc, const char* const* argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i) {
        args.append(QString::fromLocal8Bit(argv[i]));
    }
    return args;
}

namespace {

void Write(std::FILE* to, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to);
    std::fflush(to);
}

}  // namespace

int Answer(const CommandLine& line) {
    switch (line.ask) {
        case CommandLine::Ask::Help:
            Write(stdout, QStringLiteral(
                              "Употреба: korvena [ОПЦИЯ]... [СТРАНИЦА.html]\n"
                              "Пише META таговете за HEAD частта на HTML страница в прозорец.\n"
                              "Дадена е СТРАНИЦА, програмата чете META таговете ѝ в полетата.\n"
                              "\n"
                              "  -h, --help     показва тази помощ и излиза\n"
                              "      --version  показва версията и излиза\n"
                              "  --             край на опциите: следващото е име на страница\n"));
            return 0;
        case CommandLine::Ask::Version:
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
