#pragma once
// The fixed tables of the line conversion, shared by the character-level
// converter and the one that works on code page 932 bytes.
#include <algorithm>
#include <string_view>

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
};

// Tags withdrawn or changed in meaning; looked for in the folded line as it came in.
inline constexpr TNotice kNotices[] = {
    {u"{AUTOSTUDY", u"廃止されたタグ{AutoStudy}"},
    {u"{TOPIC", u"廃止されたタグ{Topic}"},
    {u"{LIKE", u"仕様が変更されたタグ{Like}"},
};

inline constexpr std::u16string_view kBraceNote = u"{} の数が合っていません";

// Old wildcard notation to regular expressions, applied in this order.
inline constexpr TReplacement kPatternSubstitutions[] = {
    {u"\\", u"\\\\"}, {u"?", u"."},    {u"[.]", u"\\?"}, {u"[？]", u"\\?"}, {u"[.？]", u"\\?"},
    {u"(", u"\\("},   {u"（", u"\\("}, {u")", u"\\)"},   {u"）", u"\\)"},   {u"+", u"\\+"},
    {u"＋", u"\\+"},  {u"*", u".*"},   {u"[!", u"[^"},
};

// Every tag pattern and notice starts with a brace, so a line is searched
// for all of them only where it has a brace.
static_assert(std::ranges::all_of(kTagReplacements, [](const TReplacement& t) { return t.pattern.starts_with(u'{'); }));
static_assert(std::ranges::all_of(kNotices, [](const TNotice& n) { return n.foldedPattern.starts_with(u'{'); }));

}  // namespace orbel::conversion
