// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
#include "tags/reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "tags/prescan.h"
#include "tags/text.h"

namespace korvena {

namespace {

using TMeta = TMetaElement;

// The eight kinds, in the order the composer writes them.
enum TKind {
    Charset,
    Keywords,
    Description,
    Revisit,
    Robots,
    CacheControl,
    Copyright,
    Author,
    Kinds
};
constexpr std::array<std::string_view, Kinds> kKindNames{
    "charset", "keywords",      "description", "revisit-after",
    "robots",  "Cache-Control", "Copyright",   "Author"};

// The fields of a request in the order of the kinds.
constexpr std::tuple kFields{&TTagRequest::CharsetIndex,    &TTagRequest::KeywordsText,
                             &TTagRequest::DescriptionText, &TTagRequest::RevisitDays,
                             &TTagRequest::RobotsIndex,     &TTagRequest::CacheControlIndex,
                             &TTagRequest::CopyrightText,   &TTagRequest::AuthorText};
static_assert(std::tuple_size_v<decltype(kFields)> == Kinds);

std::optional<TKind> KindOf(const TMeta& meta) {
    if (meta.HasCharset || SameAscii(Trimmed(meta.HttpEquiv), "content-type")) return Charset;
    if (SameAscii(Trimmed(meta.HttpEquiv), "cache-control")) return CacheControl;
    const std::string_view name = Trimmed(meta.Name);
    for (const TKind kind : {Keywords, Description, Revisit, Robots, Copyright, Author}) {
        if (SameAscii(name, kKindNames[kind])) return kind;
    }
    return std::nullopt;
}

// Robots and Cache-Control values are comma-separated directives whose case
// and blanks do not count: "INDEX, follow" is the entry " index,follow".
std::string Directives(std::string_view value) {
    std::string out;
    while (true) {
        const std::size_t comma = value.find(',');
        const std::string_view one = Trimmed(value.substr(0, comma));
        for (const char c : one) out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (comma == std::string_view::npos) break;
        out += ',';
        value.remove_prefix(comma + 1);
    }
    return out;
}

int EntryIndex(TChoiceList list, std::string_view value) {
    // A charset label has no commas: the same rule reads it as one
    // directive, blanks trimmed and case folded.
    const std::string wanted = Directives(value);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (Directives(EntryValue(list, static_cast<int>(i))) == wanted) return static_cast<int>(i);
    }
    return -1;
}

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

constexpr int kMaxDays = 60;

TPageReading Refused(std::string message) {
    TPageReading reading;
    reading.Message = std::move(message);
    return reading;
}

}  // namespace

TPageReading ReadPage(std::string_view bytes, std::string_view name) {
    const TPageMetas page = ReadMetas(bytes);
    if (!page.Refusal.empty()) return Refused(page.Refusal);
    if (page.CutShort) {
        return Refused((name.empty() ? std::string{"Страницата"} : "Страницата " + Quoted(name)) +
                       " изглежда недописана: свършва насред таг или стойност, както докато още се "
                       "записва. Полетата са непроменени; прочетете я отново след малко.");
    }
    const std::string& encoding = page.Encoding;
    const std::size_t replaced = page.Replaced;
    std::array<const TMeta*, Kinds> first{};
    std::array<std::size_t, Kinds> more{};
    std::size_t others = 0;  // viewport, og:, verification...: no field holds them
    for (const TMeta& meta : page.Metas) {
        if (const auto kind = KindOf(meta); !kind) {
            ++others;
        } else {
            if (first[*kind] == nullptr) {
                first[*kind] = &meta;
            } else {
                ++more[*kind];
            }
        }
    }
    if (std::all_of(first.begin(), first.end(), [](const TMeta* m) { return m == nullptr; })) {
        return Refused(
            "В страницата (" + encoding +
            ") няма META редове от осемте вида, които Корвена пише; полетата са непроменени.");
    }

    TPageReading reading;
    reading.Encoding = encoding;
    TTagRequest& request = reading.Request;
    std::vector<std::string> unfit;
    int taken = 0;
    const auto pick = [&](TKind kind, TChoiceList list, std::string_view value, int& index) {
        index = EntryIndex(list, value);
        if (index < 0) {
            unfit.push_back(
                std::string{kKindNames[kind]} + " " + Quoted(value) +
                " няма в списъка и остава „Изберете“, така че Готово няма да включи ред " +
                std::string{kKindNames[kind]});
        } else {
            ++taken;
        }
    };
    for (int k = 0; k < Kinds; ++k) {
        const TMeta* meta = first[k];
        if (meta == nullptr) continue;
        const auto kind = static_cast<TKind>(k);
        const std::string_view content = meta->Content;
        switch (kind) {
            case Charset: {
                const auto declared = DeclaredCharset(*meta);
                if (!declared) {
                    unfit.push_back("Content-Type " + Quoted(content) + " не назовава кодиране");
                } else {
                    pick(kind, CharsetList, *declared, request.CharsetIndex);
                }
                break;
            }
            case Robots:
                pick(kind, RobotsList, content, request.RobotsIndex);
                break;
            case CacheControl:
                pick(kind, CacheControlList, content, request.CacheControlIndex);
                break;
            case Revisit: {
                const std::string_view value = Trimmed(content);
                long days = 0;
                const auto [end, error] =
                    std::from_chars(value.data(), value.data() + value.size(), days);
                const std::string_view rest =
                    Trimmed(value.substr(static_cast<std::size_t>(end - value.data())));
                if (error == std::errc::result_out_of_range) days = kMaxDays + 1;
                if ((error != std::errc{} && error != std::errc::result_out_of_range) ||
                    !(rest.empty() || SameAscii(rest, "days") || SameAscii(rest, "day"))) {
                    unfit.push_back("revisit-after " + Quoted(content) + " не е брой дни");
                } else if (days < 0 || days > kMaxDays) {
                    request.RevisitDays = days < 0 ? 0 : kMaxDays;
                    unfit.push_back("revisit-after " + Quoted(content) + " е сведено до " +
                                    std::to_string(request.RevisitDays) + " дни");
                    ++taken;
                } else {
                    request.RevisitDays = static_cast<int>(days);
                    ++taken;
                }
                break;
            }
            case Keywords:
                request.KeywordsText = content, ++taken;
                break;
            case Description:
                request.DescriptionText = CrLfLines(content), ++taken;
                break;
            case Copyright:
                request.CopyrightText = content, ++taken;
                break;
            case Author:
                request.AuthorText = content, ++taken;
                break;
            case Kinds:
                break;
        }
        if (more[k] > 0) {
            unfit.push_back("още " + Count(more[k], "ред", "реда") + " " +
                            std::string{kKindNames[k]} + " (важи първият)");
        }
    }

    // No value of the eight kinds: the fields keep what the user has.
    reading.Read = taken > 0;
    std::string& message = reading.Message;
    if (!name.empty()) message = Quoted(name) + ": ";
    if (reading.Read) {
        message += "Прочетени са " + std::to_string(taken) + " от осемте стойности (кодиране " +
                   encoding + ").";
    } else {
        reading.Request = {};
        message += "В страницата (" + encoding +
                   ") няма стойност за нито едно от осемте полета, които Корвена пише; полетата са "
                   "непроменени.";
    }
    if (replaced > 0) {
        message += " " +
                   (replaced == 1 ? std::string{"1 повреден знак е заменен"}
                                  : std::to_string(replaced) + " повредени знака са заменени") +
                   " със знака �.";
    }
    if (!unfit.empty()) {
        message += " Не влязоха в полетата: ";
        for (std::size_t i = 0; i < unfit.size(); ++i) {
            message += (i == 0 ? "" : "; ") + unfit[i];
        }
        message += ".";
    }
    if (others > 0) {
        message +=
            others == 1
                ? std::string{" 1 друг META ред на страницата (viewport, og: и подобни) не е"}
                : " " + std::to_string(others) +
                      " други META реда на страницата (viewport, og: и подобни) не са";
        message += " за никое от полетата и Корвена не ги пише.";
    }
    return reading;
}

static std::string NotAFile(std::string_view name, std::string_view what) {
    return (name.empty() ? std::string{"Това"} : Quoted(name)) + std::string{what} +
           "; Корвена чете само обикновени файлове с HTML страници.";
}

TTagRequest MergeFields(const TTagRequest& base, const TTagRequest& mine, const TTagRequest& theirs,
                        std::vector<std::string>* kept) {
    TTagRequest merged = theirs;
    std::size_t kind = 0;
    const auto one = [&](auto field) {
        if (mine.*field != base.*field) {
            merged.*field = mine.*field;
            if (kept != nullptr && mine.*field != theirs.*field)
                kept->emplace_back(kKindNames[kind]);
        }
        ++kind;
    };
    std::apply([&](auto... fields) { (one(fields), ...); }, kFields);
    return merged;
}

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
            return file + " е по-голям от " + std::to_string(kPageLimit >> 20) +
                   " MiB, колкото Корвена чете най-много; страница с META редове е много по-малка.";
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
