#pragma once
// The fixed tables of the line conversion, shared by the character-level
// converter and the one that works on code page 932 bytes.
#include <algorithm>
#include <array>
#include <string_view>

#include "text/AnsiText.h"

namespace orbel::conversion {

struct TReplacement {
    std::u16string_view pattern;
    std::u16string_view replacement;
};

// Tags whose spelling changed, applied in this order through folded copies.
inline constexpr TReplacement kTagReplacements[] = {
    {u"{\u2026}", u"{...}"},     {u"{SSound:", u"{SoundS:"},  {u"{$", u"{$:"},
    {u"{RandomB", u"{RandomB:"}, {u"{RandomV", u"{RandomV:"},
};

struct TNotice {
    std::u16string_view foldedPattern;
    std::u16string_view note;
    bool withdrawn;  // the tag is gone; otherwise its behaviour changed
};

// Tags withdrawn or changed in meaning; looked for in the folded line as it came in.
inline constexpr TNotice kNotices[] = {
    {u"{AUTOSTUDY", u"廃止されたタグ{AutoStudy}", true},
    {u"{TOPIC", u"廃止されたタグ{Topic}", true},
    {u"{LIKE", u"仕様が変更されたタグ{Like}", false},
};

inline constexpr std::u16string_view kBraceNote = u"{} の数が合っていません";

// Old wildcard notation to regular expressions, applied in this order.
inline constexpr TReplacement kPatternSubstitutions[] = {
    {u"\\", u"\\\\"}, {u"?", u"."},    {u"[.]", u"\\?"}, {u"[？]", u"\\?"}, {u"[.？]", u"\\?"},
    {u"(", u"\\("},   {u"（", u"\\("}, {u")", u"\\)"},   {u"）", u"\\)"},   {u"+", u"\\+"},
    {u"＋", u"\\+"},  {u"*", u".*"},   {u"[!", u"[^"},
};

// The keys of the control file before the data files, in the order a
// conversion writes them, each on a line of its own before its value.
inline constexpr std::array<TAnsiView, 5> kLeadingControlKeys = {"version", "name", "folder", "defaultbitmap",
                                                                 "transparentbitmap"};

// The control file lists the seven data files under these keys, in slot order.
inline constexpr std::array<TAnsiView, 7> kSlotKeys = {"data02", "dataa1", "dataa2", "datab1",
                                                       "datab2", "datac1", "datac2"};

// Every tag pattern and notice starts with a brace, so a line is searched
// for all of them only where it has a brace.
static_assert(std::ranges::all_of(kTagReplacements, [](const TReplacement& t) { return t.pattern.starts_with(u'{'); }));
static_assert(std::ranges::all_of(kNotices, [](const TNotice& n) { return n.foldedPattern.starts_with(u'{'); }));

}  // namespace orbel::conversion
