// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "tags/reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "tags/kinds.h"
#include "tags/prescan.h"
#include "tags/text.h"

namespace korvena {

// Turns the META elements of a page into field values and words the Bulgarian messages about a
// read. ReadPage drives it: ReadMetas parses the bytes, TakeValues sorts the elements by the kind
// KindOfMeta finds and has Take convert the first of each kind, and Account describes the outcome.
// A kind is an index into kKinds, whose member pointers say which field of the request to fill.
// Values that do not fit travel as TUnfit records, so no text is made until the account.
// MergeFields and the note functions do not call ReadPage; they work on requests and names handed
// to them.
std::optional<std::size_t> KindOfMeta(const TMetaElement& meta) {
    const std::string_view equiv = Trimmed(meta.HttpEquiv);
    const std::string_view name = Trimmed(meta.Name);
    // Two passes over the table: the http-equiv kinds are all tried before a name is looked at, so
    // an element carrying both attributes goes to its http-equiv kind even if the name's kind
    // stands earlier in kKinds.
    for (const bool byEquiv : {true, false}) {
        for (std::size_t k = 0; k < kKinds.size(); ++k) {
            const TKind& kind = kKinds[k];
            if (SameAscii(kind.Attribute, "http-equiv") != byEquiv) continue;
            // The presence of a charset attribute is enough here, whatever it holds; whether it
            // names an entry of the list is settled later in Take.
            if (byEquiv && meta.HasCharset && kind.Value == TValue::Encoding) return k;
            if (SameAscii(byEquiv ? equiv : name, kind.Written)) return k;
        }
    }
    return std::nullopt;
}

namespace {

using TMeta = TMetaElement;

// Robots and Cache-Control values are comma-separated directives whose case
// and blanks do not count: "INDEX, follow" is the entry " index,follow".
std::string Directives(std::string_view value) {
    std::string out;
    while (true) {
        const std::size_t comma = value.find(',');
        // On the last piece comma is npos, and substr then takes all that is left. Empty pieces
        // are kept, so "a,,b" does not become "a,b", and an empty value gives an empty string.
        const std::string_view one = Trimmed(value.substr(0, comma));
        for (const char c : one) out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (comma == std::string_view::npos) break;
        out += ',';
        value.remove_prefix(comma + 1);
    }
    return out;
}

// Both sides go through Directives, so "INDEX, follow" matches entry 2 of RobotsList. The order of
// directives still counts: "follow, index" finds nothing. The -1 for no match is also the
// request's value for nothing picked.
int EntryIndex(TChoiceList list, std::string_view value) {
    // A charset label has no commas: the same rule reads it as one
    // directive, blanks trimmed and case folded.
    const std::string wanted = Directives(value);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (Directives(EntryValue(list, static_cast<int>(i))) == wanted) return static_cast<int>(i);
    }
    return -1;
}

// Gives a description the CR LF separators that TTagRequest asks for. It expects lines ended by LF
// alone, since it puts a CR before each LF without looking at what stands before it.
std::string CrLfLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string Count(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string{n == 1 ? one : many};
}

// A count of days as revisit-after gives it ("7", "7 days"), held to the
// limits; nothing for no count at all.
std::optional<long> Days(std::string_view content) {
    // Trimming comes first because from_chars does not skip leading blanks and would find no
    // number in " 7".
    const std::string_view value = Trimmed(content);
    long days = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), days);
    // Where no digits were found, end is the start of the value; where the number was too large,
    // end is past all its digits. The unit can therefore be checked in either case: "7 days"
    // leaves "days".
    const std::string_view rest =
        Trimmed(value.substr(static_cast<std::size_t>(end - value.data())));
    // from_chars leaves days at 0 when the number does not fit. One past the limit makes Take hold
    // it to kMaxDays and report that, instead of storing a plain 0.
    if (error == std::errc::result_out_of_range) days = kMaxDays + 1;
    if ((error != std::errc{} && error != std::errc::result_out_of_range) ||
        !(rest.empty() || SameAscii(rest, "days") || SameAscii(rest, "day"))) {
        return std::nullopt;
    }
    return days;
}

// One kind's value into its field; false when it stayed out.
bool Take(std::size_t k, const TMeta& meta, TTagRequest& request, std::vector<TUnfit>& unfit) {
    const TKind& kind = kKinds[k];
    const std::string_view content = meta.Content;
    const auto pick = [&](std::string_view value) {
        // A miss leaves -1 in the field, for which ComposeTags writes no line.
        request.*kind.Number = EntryIndex(kind.List, value);
        if (request.*kind.Number >= 0) return true;
        unfit.push_back({k, TUnfitWhy::NotInList, std::string{value}});
        return false;
    };
    switch (kind.Value) {
        case TValue::Text:
            request.*kind.Text = content;
            return true;
        case TValue::Lines:
            request.*kind.Text = CrLfLines(content);
            return true;
        case TValue::Choice:
            return pick(content);
        case TValue::Encoding: {
            // The whole element is passed, not just its content. An unlisted label is reported by
            // itself through pick, while an element without one is reported with its full content.
            const auto declared = DeclaredCharset(meta);
            if (declared) return pick(*declared);
            unfit.push_back({k, TUnfitWhy::NoEncoding, std::string{content}});
            return false;
        }
        case TValue::Days: {
            const auto days = Days(content);
            if (!days) {
                unfit.push_back({k, TUnfitWhy::NotANumber, std::string{content}});
                return false;
            }
            // The clamp works on long, before the cast, so a count too big for int cannot wrap
            // into the allowed range.
            request.*kind.Number = static_cast<int>(std::clamp<long>(*days, 0, kMaxDays));
            // Differs only when the clamp changed the count: "-3" becomes 0 and is reported as
            // held to 0, yet it still counts as taken.
            if (request.*kind.Number != *days) {
                unfit.push_back({k, TUnfitWhy::HeldTo, std::string{content}, request.*kind.Number});
            }
            return true;
        }
    }
    return false;
}

std::string UnfitText(const TUnfit& item) {
    const TKind& kind = kKinds[item.Kind];
    const std::string name{kind.Name};
    // There is no default, so a compiler that checks enum switches can point here when TUnfitWhy
    // gains a value; the return after the switch gives just the name.
    switch (item.Why) {
        case TUnfitWhy::NotInList:
            return name + " " + Quoted(item.Value) +
                   " няма в списъка и остава „Изберете“, така че Готово няма да включи ред " + name;
        case TUnfitWhy::NotANumber:
            return name + " " + Quoted(item.Value) + " не е брой дни";
        case TUnfitWhy::HeldTo:
            return name + " " + Quoted(item.Value) + " е сведено до " + std::to_string(item.Count) +
                   " дни";
        case TUnfitWhy::MoreLines:
            return "още " + Count(static_cast<std::size_t>(item.Count), "ред", "реда") + " " +
                   name + " (важи първият)";
        case TUnfitWhy::NoEncoding:
            return std::string{kind.Written} + " " + Quoted(item.Value) + " не назовава кодиране";
    }
    return name;
}

// Read stays false, which tells the caller to leave the fields alone and show the message.
TPageReading Refused(std::string message) {
    TPageReading reading;
    reading.Message = std::move(message);
    return reading;
}

}  // namespace

TPageValues TakeValues(const std::vector<TMetaElement>& metas) {
    TPageValues values;
    // Pointers into metas, used only during this call, so the values are not copied before they
    // are needed.
    std::array<const TMeta*, kKinds.size()> first{};
    std::array<int, kKinds.size()> more{};
    for (const TMeta& meta : metas) {
        if (const auto kind = KindOfMeta(meta); !kind) {
            ++values.Others;
        } else if (first[*kind] == nullptr) {
            first[*kind] = &meta;
            // Set before the value is tried. Found with Taken at 0 thus means that the page has
            // such lines but none of their values went in, which Account words differently from a
            // page without them.
            values.Found = true;
        } else {
            ++more[*kind];
        }
    }
    // Converting in table order, after the whole page was seen, lists the unfit values in the
    // order of the kinds and not of the page. Three lines of one kind give one MoreLines entry
    // with a count of 2, after the entry for the value itself.
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        if (first[k] == nullptr) continue;
        if (Take(k, *first[k], values.Request, values.Unfit)) ++values.Taken;
        if (more[k] > 0) values.Unfit.push_back({k, TUnfitWhy::MoreLines, {}, more[k]});
    }
    return values;
}

std::string Account(const TPageMetas& page, const TPageValues& values, std::string_view name) {
    const std::string& encoding = page.Encoding;
    const std::string kinds{kKindsWord};
    // Returns at once, so this message has neither the file's name nor the notes on replaced
    // characters and other lines.
    if (!values.Found) {
        return "В страницата (" + encoding + ") няма META редове от " + kinds +
               " вида, които Корвена пише; полетата са непроменени.";
    }
    std::string message;
    if (!name.empty()) message = Quoted(name) + ": ";
    if (values.Taken > 0) {
        message += "Прочетени са " + std::to_string(values.Taken) + " от " + kinds +
                   " стойности (кодиране " + encoding + ").";
    } else {
        message += "В страницата (" + encoding + ") няма стойност за нито едно от " + kinds +
                   " полета, които Корвена пише; полетата са непроменени.";
    }
    if (page.Replaced > 0) {
        message +=
            " " +
            (page.Replaced == 1 ? std::string{"1 повреден знак е заменен"}
                                : std::to_string(page.Replaced) + " повредени знака са заменени") +
            " със знака �.";
    }
    if (!values.Unfit.empty()) {
        message += " Не влязоха в полетата: ";
        for (std::size_t i = 0; i < values.Unfit.size(); ++i) {
            message += (i == 0 ? "" : "; ") + UnfitText(values.Unfit[i]);
        }
        message += ".";
    }
    if (values.Others > 0) {
        message +=
            values.Others == 1
                ? std::string{" 1 друг META ред на страницата (viewport, og: и подобни) не е"}
                : " " + std::to_string(values.Others) +
                      " други META реда на страницата (viewport, og: и подобни) не са";
        message += " за никое от полетата и Корвена не ги пише.";
    }
    return message;
}

TPageReading ReadPage(std::string_view bytes, std::string_view name) {
    const TPageMetas page = ReadMetas(bytes);
    // The refusal and the cut-short check come before any value is taken: the end of a
    // half-written page could be missing lines that would otherwise seem absent.
    if (!page.Refusal.empty()) return Refused(page.Refusal);
    if (page.CutShort) {
        return Refused((name.empty() ? std::string{"Страницата"} : "Страницата " + Quoted(name)) +
                       " изглежда недописана: свършва насред таг или стойност, както докато още се "
                       "записва. Полетата са непроменени; прочетете я отново след малко.");
    }
    TPageValues values = TakeValues(page.Metas);
    TPageReading reading;
    reading.Message = Account(page, values, name);
    if (!values.Found) return reading;
    reading.Encoding = page.Encoding;
    // No value of any kind: the fields keep what the user has.
    reading.Read = values.Taken > 0;
    // The request is handed over whole: on a page with nothing but an author line, the other
    // fields carry their defaults, such as -1 for robots.
    if (reading.Read) reading.Request = std::move(values.Request);
    return reading;
}

// The text in what has to begin with its own blank, as it is joined straight to the name.
static std::string NotAFile(std::string_view name, std::string_view what) {
    return (name.empty() ? std::string{"Това"} : Quoted(name)) + std::string{what} +
           "; Корвена чете само обикновени файлове с HTML страници.";
}

TTagRequest MergeFields(const TTagRequest& base, const TTagRequest& mine, const TTagRequest& theirs,
                        std::vector<std::string>* kept) {
    TTagRequest merged = theirs;
    // The field is a generic parameter so that one body serves both int and string members.
    const auto one = [&](const TKind& kind, auto field) {
        // With base 7, mine 14 and theirs 30 the result is 14 and the name is kept. If theirs is
        // 14 too, the result is the same but nothing is reported, as the user lost and overrode
        // nothing.
        if (mine.*field != base.*field) {
            merged.*field = mine.*field;
            if (kept != nullptr && mine.*field != theirs.*field) kept->emplace_back(kind.Name);
        }
    };
    for (const TKind& kind : kKinds) {
        if (kind.Number != nullptr) one(kind, kind.Number);
        if (kind.Text != nullptr) one(kind, kind.Text);
    }
    return merged;
}

// Like OthersNotReadNote, it begins with a blank when there is something to say and is empty
// otherwise, so it can be appended to a message without a check.
std::string KeptTypingNote(const std::vector<std::string>& kept) {
    if (kept.empty()) return {};
    std::string names;
    for (std::size_t i = 0; i < kept.size(); ++i) names += (i == 0 ? "" : ", ") + kept[i];
    return (kept.size() == 1 ? " Полето " + names + " запази"
                             : " Полетата " + names + " запазиха") +
           " написаното от вас, докато страницата се четеше.";
}

std::string OthersNotReadNote(int others) {
    if (others <= 0) return {};
    return (others == 1
                ? std::string{" Другият пуснат файл не беше прочетен"}
                : " Другите " + std::to_string(others) + " пуснати файла не бяха прочетени") +
           ": чете се по една страница.";
}

std::string FileFailureMessage(TFileFailure failure, std::string_view name) {
    const std::string file = name.empty() ? std::string{"Файлът"} : "Файлът " + Quoted(name);
    // The folder and broken-off cases build their own subject, because the common opening in file
    // does not suit their sentences.
    switch (failure) {
        case TFileFailure::Missing:
            return file + " не съществува.";
        case TFileFailure::Folder:
            return (name.empty() ? std::string{"Това"} : Quoted(name)) +
                   " е папка, а не файл; изберете HTML страница в нея.";
        case TFileFailure::Unreadable:
            return file + " не може да бъде прочетен (няма достъп или грешка при четене).";
        case TFileFailure::Changed:
            return file + " се промени, докато се четеше; опитайте отново.";
        case TFileFailure::TooLarge:
            // The shift turns bytes into MiB: 128 << 20 shown as 128, so the message follows the
            // constant.
            return file + " е по-голям от " + std::to_string(kPageLimit >> 20) +
                   " MiB: за толкова голяма страница паметта при четенето може да не стигне, "
                   "затова Корвена не я чете; полетата са непроменени.";
        case TFileFailure::Pipe:
            return NotAFile(name, " е именуван канал (FIFO), а не файл");
        case TFileFailure::Device:
            return NotAFile(name, " е устройство, а не файл");
        case TFileFailure::Socket:
            return NotAFile(name, " е гнездо (socket), а не файл");
        case TFileFailure::NotAFile:
            return NotAFile(name, " не е обикновен файл");
        case TFileFailure::Failed:
            return "Четенето на " + (name.empty() ? std::string{"файла"} : Quoted(name)) +
                   " прекъсна неочаквано (може би не стигна паметта); полетата са непроменени.";
    }
    return file + " не може да бъде прочетен.";
}

}  // namespace korvena
