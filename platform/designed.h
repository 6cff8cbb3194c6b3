// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// What a window definition may set on any control of ours beyond Qt's own
// properties.
#pragma once

#include <QFont>
#include <optional>

class QWidget;

namespace plat {

// Settings every control of ours takes from a definition. Each class
// declares them as Q_PROPERTYs; FinishForm reads them through this base.
class Designed {
  public:
    virtual ~Designed() = default;

    // Tips show only where this is on; a control that leaves it unset
    // follows its parent.
    bool showHint() const { return showHint_.value_or(false); }
    void setShowHint(bool on) { showHint_ = on; }
    std::optional<bool> ShowHintSetting() const { return showHint_; }

    // A font in points at 96 pixels per inch whatever the screen's density,
    // in the named family or, when the system lacks it, its first
    // substitute that it has.
    QFont designFont() const { return designFont_; }
    void setDesignFont(const QFont& font);
    bool HasDesignFont() const { return hasDesignFont_; }

  protected:
    explicit Designed(QWidget* self) : self_(self) {}

  private:
    QWidget* self_;
    std::optional<bool> showHint_;
    QFont designFont_;
    bool hasDesignFont_ = false;
};

// The family the system has for a designed one: the family itself, else its
// first substitute that is installed.
QString AvailableFamily(const QString& family);

}  // namespace plat
