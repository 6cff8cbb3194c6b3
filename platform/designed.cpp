// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "platform/designed.h"

#include <QFontDatabase>
#include <QHash>
#include <QWidget>
#include <cmath>

namespace plat {

namespace {
constexpr double kDesignDpi = 96.0;
constexpr double kPointsPerInch = 72.0;
}  // namespace

// Asking for a missing family makes the font database sort every installed
// font for a fallback, once for each font; resolving it once is cheaper. The
// installed families are looked up in their list: QFontDatabase::hasFamily
// would first run each name through fontconfig's alias rules, a tenth of the
// program's start-up, only to look in the same list.
QString AvailableFamily(const QString& family) {
    static QHash<QString, QString> resolved;
    const auto known = resolved.constFind(family);
    if (known != resolved.constEnd()) {
        return *known;
    }
    static const QStringList installed = QFontDatabase::families();
    const auto isInstalled = [](const QString& name) {
        return installed.contains(name, Qt::CaseInsensitive);
    };
    QString available = family;
    if (!isInstalled(family)) {
        for (const QString& substitute : QFont::substitutes(family)) {
            if (isInstalled(substitute)) {
                available = substitute;
                break;
            }
        }
    }
    resolved.insert(family, available);
    return available;
}

void Designed::setDesignFont(const QFont& font) {
    designFont_ = font;
    hasDesignFont_ = true;
    QFont shown = font;
    shown.setFamily(AvailableFamily(font.family()));
    if (font.pointSizeF() > 0) {
        shown.setPixelSize(
            static_cast<int>(std::lround(font.pointSizeF() * kDesignDpi / kPointsPerInch)));
    }
    self_->setFont(shown);
}

}  // namespace plat
