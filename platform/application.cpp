// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "platform/application.h"

#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTranslator>

#include "platform/accessible.h"
#include "platform/form.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#ifdef KORVENA_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace plat {

namespace {

// Settings that must be in place before the QApplication exists.
void BeforeQt() {
#ifdef Q_OS_WIN
    // For people who run the Windows download under Wine (Linux and macOS
    // users without the Linux build): there Qt's GDI font engine spaces small
    // text unevenly ("META" and the next word run together), and FreeType on
    // the same fonts reads well. Windows itself keeps its own engine. FreeType
    // stays in the exe for this (docs/windows.md).
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const bool wine = ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    if (wine && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
    }
#endif
}

// Read as the format its name says: left to guess, Qt's image reader loads
// every image format plug-in to ask each whether it knows the file, about a
// millisecond of start-up spent before the first window for nothing. (So
// not QIcon::addFile, which guesses the same way; the icon has one size.)
QIcon ReadIcon(const QString& path) {
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    return image.isNull() ? QIcon(path) : QIcon(QPixmap::fromImage(image));
}

std::unique_ptr<QApplication> MakeQtApplication(int& argc, char** argv) {
    BeforeQt();
    return std::make_unique<QApplication>(argc, argv);
}

}  // namespace

// Loading fontconfig's configuration and font list is the largest single
// cost before the first window shows, and needs no display. Started before
// Qt, it runs while Qt connects to the display and sets up; fontconfig keeps
// the result for the whole process, where Qt finds it.
static std::thread LoadFontsAside() {
#ifdef KORVENA_FONTCONFIG
    return std::thread([] { FcInit(); });
#else
    return {};
#endif
}

Application::Application(int& argc, char** argv)
    : fontsLoading_(LoadFontsAside()), app_(MakeQtApplication(argc, argv)) {}

Application::~Application() {
    if (fontsLoading_.joinable()) {
        fontsLoading_.join();
    }
    // The last created goes first, as each may know the ones before it.
    while (!forms_.empty()) {
        forms_.pop_back();
    }
}

void Application::Initialize(const Identity& identity) {
    QApplication::setApplicationVersion(identity.version);
    QApplication::setWindowIcon(ReadIcon(identity.icon));
    QGuiApplication::setDesktopFileName(identity.desktopId);
    QAccessible::installFactory(AccessibleFactory);
    AnnounceFocusFirst(app_.get());
    // Qt's own texts (the edit boxes' context menus) in the program's
    // language, whatever the desktop's is.
    auto* qtTexts = new QTranslator(app_.get());
    if (LoadQtTranslations(*qtTexts, identity.language)) {
        QCoreApplication::installTranslator(qtTexts);
    }
    for (const auto& [family, substitutes] : identity.fontSubstitutes) {
        QFont::insertSubstitutions(family, substitutes);
    }
    // The windows lay out text from here on: they need the fonts.
    if (fontsLoading_.joinable()) {
        fontsLoading_.join();
    }
}

bool LoadQtTranslations(QTranslator& translator, const QLocale& locale) {
    // The system's copy where Qt is shared (Linux), else the one built in.
    for (const QString& folder :
         {QLibraryInfo::path(QLibraryInfo::TranslationsPath), QStringLiteral(":/i18n")}) {
        if (translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            return true;
        }
    }
    return false;
}

void Application::SetTitle(const QString& title) {
    // The name stands in for the title; a display name would be appended to
    // every window caption by the window system integration.
    QApplication::setApplicationName(title);
}

void Application::Adopt(std::unique_ptr<Form> form) {
    // Qt ends the loop when the last window that quits on close is closed:
    // only the main window is such a window.
    form->setAttribute(Qt::WA_QuitOnClose, forms_.empty());
    forms_.push_back(std::move(form));
}

int Application::Run() {
    if (!forms_.empty()) {
        forms_.front()->show();
    }
    return QApplication::exec();
}

}  // namespace plat
