// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The application object: title, icon, the windows it creates and owns, and
// the message loop.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

class QApplication;
class QTranslator;

namespace plat {

class Form;

// What the program is, as the desktop and Qt are told of it.
struct Identity {
    QString version;
    QString desktopId;  // names the desktop entry and the icon
    QString icon;       // the window icon, a resource path
    QLocale language;   // Qt's own texts are loaded in this language
    // Fonts the windows name, each with free fonts to take where it is missing.
    std::vector<std::pair<QString, QStringList>> fontSubstitutes;
};

// Loads Qt's own translations for a locale; false when there are none.
bool LoadQtTranslations(QTranslator& translator, const QLocale& locale);

class Application {
  public:
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Fonts, icon and names that every window relies on.
    void Initialize(const Identity& identity);
    // The title the task bar shows for the program.
    void SetTitle(const QString& title);

    // Creates a window, owned by the application until the program ends.
    // The first one becomes the main window: closing it ends the loop, even
    // while other windows are open; closing any other only hides it.
    template <class T>
    T* CreateForm() {
        auto form = std::make_unique<T>();
        T* created = form.get();
        Adopt(std::move(form));
        return created;
    }

    // Shows the main window and runs the message loop until it closes.
    int Run();

  private:
    void Adopt(std::unique_ptr<Form> form);

    // Reads the system's font configuration on a second core while Qt
    // connects to the display; the first window waits for it (Initialize).
    std::thread fontsLoading_;
    std::unique_ptr<QApplication> app_;
    // After app_: the windows go before the application object does.
    std::vector<std::unique_ptr<Form>> forms_;
};

}  // namespace plat
