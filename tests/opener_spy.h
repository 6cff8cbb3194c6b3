// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>
#include <initializer_list>
#include <vector>

// Records what the links ask the desktop to open, instead of a browser.
// Takes what the desktop is asked to open for the given schemes, for as long
// as it lives: a failed check that returns early leaves no handler behind.
class OpenerSpy : public QObject {
    Q_OBJECT
  public:
    explicit OpenerSpy(std::initializer_list<const char*> schemes) : schemes_(schemes) {
        for (const char* scheme : schemes_) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
        }
    }
    ~OpenerSpy() override {
        for (const char* scheme : schemes_) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }
    QList<QUrl> opened;
  public slots:
    void open(const QUrl& url) { opened.append(url); }

  private:
    std::vector<const char*> schemes_;
};
