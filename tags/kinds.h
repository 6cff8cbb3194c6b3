// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// The kinds of META line Корвена writes, one row each, in the order it
// writes them. The composer, the reader, the windows, the web page and the
// tests all go by this table: a new kind is a field of TTagRequest, a row
// here and a control in forms/Unit1.ui.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "tags/tags.h"

namespace korvena {

// What a kind's value is: how the composer writes it and how the reader
// takes it back from a page.
enum class TValue {
    Text,      // the content as it stands; none gives no line
    Lines,     // a description: lines end in CR LF, a short one gives no line
    Days,      // a whole number of days up to kMaxDays; 0 gives no line
    Choice,    // an entry of List, directives compared without case or blanks
    Encoding,  // an entry of List, from Content-Type's charset or a meta charset
};

struct TKind {
    // The name messages call the kind by; for the name= kinds also the
    // name the composer writes.
    std::string_view Name;
    // As the composer writes them: the attribute ("name", "http-equiv" in
    // either case) and its value, then what the content holds around the value.
    std::string_view Attribute = "name";
    std::string_view Written = Name;
    std::string_view ContentBefore = {};
    std::string_view ContentAfter = {};
    TValue Value = TValue::Text;
    // The request's field: a number (an index into List, or days) or a text.
    int TTagRequest::*Number = nullptr;
    std::string TTagRequest::*Text = nullptr;
    TChoiceList List = {};
    // The control in forms/Unit1.ui that holds it, and the field's name as
    // the web page and the bindings call it.
    std::string_view Control = {};
    std::string_view Field = {};
};

// The shortest description that gives its line, and the most days.
inline constexpr std::size_t kDescriptionMinimum = 5;
inline constexpr int kMaxDays = 60;

inline constexpr std::array kKinds{
    TKind{.Name = "charset",
          .Attribute = "http-equiv",
          .Written = "Content-Type",
          .ContentBefore = "text/html; charset=",
          .Value = TValue::Encoding,
          .Number = &TTagRequest::CharsetIndex,
          .List = CharsetList,
          .Control = "ComboBox2",
          .Field = "CharsetIndex"},
    TKind{.Name = "keywords",
          .Text = &TTagRequest::KeywordsText,
          .Control = "Edit3",
          .Field = "KeywordsText"},
    TKind{.Name = "description",
          .Value = TValue::Lines,
          .Text = &TTagRequest::DescriptionText,
          .Control = "Memo1",
          .Field = "DescriptionText"},
    TKind{.Name = "revisit-after",
          .ContentAfter = " days",
          .Value = TValue::Days,
          .Number = &TTagRequest::RevisitDays,
          .Control = "TrackBar1",
          .Field = "RevisitDays"},
    TKind{.Name = "robots",
          .Value = TValue::Choice,
          .Number = &TTagRequest::RobotsIndex,
          .List = RobotsList,
          .Control = "ComboBox1",
          .Field = "RobotsIndex"},
    TKind{.Name = "Cache-Control",
          .Attribute = "HTTP-EQUIV",
          .Value = TValue::Choice,
          .Number = &TTagRequest::CacheControlIndex,
          .List = CacheControlList,
          .Control = "ComboBox3",
          .Field = "CacheControlIndex"},
    TKind{.Name = "Copyright",
          .Text = &TTagRequest::CopyrightText,
          .Control = "Edit4",
          .Field = "CopyrightText"},
    TKind{.Name = "Author",
          .Text = &TTagRequest::AuthorText,
          .Control = "Edit1",
          .Field = "AuthorText"},
};

inline constexpr bool RowsHoldOneField() {
    for (const TKind& kind : kKinds) {
        if ((kind.Number == nullptr) == (kind.Text == nullptr)) return false;
        if (kind.Control.empty() || kind.Field.empty()) return false;
        const bool listed = kind.Value == TValue::Choice || kind.Value == TValue::Encoding;
        if (listed != !kind.List.empty()) return false;
        if (listed && kind.Number == nullptr) return false;
    }
    return true;
}
static_assert(RowsHoldOneField(), "each kind holds a number or a text, and a list when it picks");

// The count of the kinds as the messages say it: "от осемте стойности".
inline constexpr std::array<std::string_view, 13> kCountWords{
    "",        "едното", "двете",   "трите",   "четирите",     "петте",       "шестте",
    "седемте", "осемте", "деветте", "десетте", "единадесетте", "дванадесетте"};
static_assert(kKinds.size() < kCountWords.size(), "a word for the count of the kinds");
inline constexpr std::string_view kKindsWord = kCountWords[kKinds.size()];

}  // namespace korvena
