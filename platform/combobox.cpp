// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Drop-down boxes with an editable text part and rows of one height.
#include "platform/combobox.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalBlocker>

namespace plat {

namespace {

// Rows of one fixed height; painting is left to the style's own delegate.
class FixedRowDelegate : public QAbstractItemDelegate {
  public:
    FixedRowDelegate(QAbstractItemDelegate* styled, int height, QObject* parent)
        : QAbstractItemDelegate(parent), styled_(styled), height_(height) {
        styled_->setParent(this);
    }

    void SetHeight(int height) { height_ = height; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        styled_->paint(painter, option, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {styled_->sizeHint(option, index).width(), height_};
    }

  private:
    QAbstractItemDelegate* styled_;
    int height_;
};

}  // namespace

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent), Designed(this) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::editTextChanged, this, &ComboBox::FollowText);
    // The rows Windows gives a list in its standard font at 96 dpi.
    setItemHeight(kDefaultItemHeight);
}

void ComboBox::setText(const QString& prompt) {
    prompt_ = prompt;
    setCurrentIndex(-1);
    setEditText(prompt_);
}

void ComboBox::SetItemIndex(int index) {
    if (index < 0 || index >= count()) {
        setCurrentIndex(-1);
        setEditText(standIn_.isEmpty() ? prompt_ : standIn_);
    } else {
        setCurrentIndex(index);
    }
}

void ComboBox::SetStandIn(const QString& text) {
    const QString before = standIn_.isEmpty() ? prompt_ : standIn_;
    standIn_ = text;
    // Only over what the box showed for no entry, never over typing.
    if (currentIndex() < 0 && currentText() == before)
        setEditText(standIn_.isEmpty() ? prompt_ : standIn_);
}

void ComboBox::setItemHeight(int height) {
    itemHeight_ = height;
    if (auto* fixed = dynamic_cast<FixedRowDelegate*>(itemDelegate())) {
        fixed->SetHeight(height);
    } else {
        setItemDelegate(new FixedRowDelegate(itemDelegate(), height, this));
    }
}

void ComboBox::SetEntries(std::span<const std::string_view> entries) {
    clear();
    for (const std::string_view entry : entries) {
        addItem(QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())));
    }
    setText(prompt_);
}

void ComboBox::FollowText(const QString& text) {
    // The selection follows the text the user types, so that currentIndex()
    // never names an entry the box does not show.
    const int entry = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry == currentIndex()) {
        return;
    }
    QLineEdit* edit = lineEdit();
    const int cursor = edit->cursorPosition();
    const QSignalBlocker quiet(edit);
    setCurrentIndex(entry);
    if (edit->text() != text) {
        edit->setText(text);  // selecting none clears the text part
    }
    edit->setCursorPosition(cursor);
}

}  // namespace plat
