/*
 * Draws each line from a splitmix64 stream seeded once, so a seed always gives the same sequence
 * of lines. NextLine picks the kind of line from one draw of 0 to 99 and builds it from the fixed
 * tables below. Cp932Lines encodes lines until their size with breaks reaches the asked count.
 */
#include "bench/PersonalityText.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "text/CodePage932.h"

namespace orbel::bench {

namespace {

// Records take their first and last fields from these greetings and patterns, and script lines
// take their pieces from the words and tags.
constexpr std::u16string_view kGreetings[] = {
    u"こんにちは", u"やあ",       u"おはよう", u"こんばんは", u"ただいま",
    u"おかえり",   u"ありがとう", u"hello",    u"good night",
};
constexpr std::u16string_view kPatterns[] = {
    u"*こんにちは?", u"*天気*", u"(a+b)*", u"[?]", u"[!abc]*", u"*お腹（すいた）*", u"*ねえ＋*", u"おやすみ*", u"*[？]",
};
constexpr std::u16string_view kWords[] = {
    u"今日はいい天気ですね", u"お茶でも飲みましょうか", u"それは知りませんでした", u"少し眠くなってきました",
    u"the weather is fine",  u"let us have some tea",   u"ｆｕｌｌ　ｗｉｄｔｈ",   u"ちょっと待ってください",
    u"本当にそう思いますか", u"また明日会いましょう",   u"that is news to me",     u"ﾊﾝｶｸ ｶﾀｶﾅ",
};
// Tags as authors type them: mixed case and width, old and new spellings.
constexpr std::u16string_view kTags[] = {
    u"{RandomB 3}",
    u"{randomb 2}",
    u"{ＲａｎｄｏｍＢ 4}",
    u"{ＳＳｏｕｎｄ:a.wav}",
    u"{SSound:hello.wav}",
    u"{ssound:bye.wav}",
    u"{$name}",
    u"{$ＮＡＭＥ}",
    u"{RandomV x|y|z}",
    u"{Surface face01.gif}",
    u"{Surface SMILE.GIF}",
    u"{wait 500}",
    u"{…}",
    u"{Image back.gif}",
    u"{RandomV {$name}|君}",
};
// Rare lines that draw a note.
constexpr std::u16string_view kNoted[] = {
    u"{AutoStudy}覚えました", u"{topic 天気}", u"{Like 猫}", u"{ｌｉｋｅ 犬}", u"閉じていない {wait 100",
};

}  // namespace

// splitmix64: the same sequence on every platform and standard library,
// which std::uniform_int_distribution does not promise.
std::uint64_t TPersonalityText::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::u16string TPersonalityText::Record() {
    // Below takes the draw modulo the table's size, so every pick is an index inside the table.
    const auto pick = [this](std::span<const std::u16string_view> items) { return items[Below(items.size())]; };
    std::u16string line = u"\"";
    line.append(pick(kPatterns)).append(pick(kGreetings));
    // One record in three gets a second pattern field, giving three quoted fields instead of two.
    if (Below(3) == 0) line.append(u"\",\"").append(pick(kPatterns));
    line.append(u"\",\"").append(pick(kGreetings)).append(u"、").append(pick(kWords)).append(pick(kTags));
    return line + u"\"";
}

std::u16string TPersonalityText::ScriptLine() {
    std::u16string line;
    // Gives two to six pieces, each a word or a tag with equal odds, and one piece in four is
    // followed by a full stop.
    const std::size_t pieces = 2 + Below(5);
    for (std::size_t k = 0; k < pieces; ++k) {
        line += Below(2) == 0 ? kWords[Below(std::size(kWords))] : kTags[Below(std::size(kTags))];
        if (Below(4) == 0) line += u"。";
    }
    return line;
}

std::u16string TPersonalityText::NextLine() {
    const std::size_t kind = Below(100);
    // With the default 1 percent, draw 99 is noted, 0 to 44 are records, 45 to 94 script lines and
    // 95 to 98 comment lines. With 10 percent, draws 90 and up are noted and no comment lines
    // remain. With 0, no draw reaches 100, so nothing is noted.
    if (kind >= 100 - std::min<std::size_t>(notedPercent_, 100))
        return std::u16string(kNoted[Below(std::size(kNoted))]);
    if (kind < 45) return Record();
    if (kind < 95) return ScriptLine();
    return u"; " + std::u16string(kWords[Below(std::size(kWords))]);
}

std::vector<TAnsiText> TPersonalityText::Cp932Lines(std::size_t bytes) {
    std::vector<TAnsiText> lines;
    // Each line counts 2 more bytes for the CR LF a file adds, and lines are added until the total
    // reaches `bytes`, so the last line may pass it; zero bytes gives no lines.
    for (std::size_t size = 0; size < bytes; size += lines.back().size() + 2)
        lines.push_back(UnicodeToCp932(NextLine()));
    return lines;
}

}  // namespace orbel::bench
