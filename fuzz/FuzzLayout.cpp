// The script layout formatter against its direct recursive version, and the
// join of a layout back into one line.
//
// Input: UTF-8 (any bytes; invalid ones become escaped units), at most 4 KB
// and 64 levels of braces, so the recursive version stays small and fast.
//
// Joining a layout (splitting it at CR LF and joining the lines with leading
// blanks U+0000..U+0020 removed) gives back the text with these changes, all
// of them blanks and line breaks except the last:
// - blanks at the start, and after a bar and after either brace of a group
//   that holds a bar or a further group (an opened group), are removed;
// - outside opened groups every CR LF goes with the blanks after it; inside
//   them every CR, LF and CR LF does;
// - blanks at the end of an opened group's content are removed;
// - a NUL in an opened group's content, outside any opened group within it,
//   ends that content: the rest up to the closing brace is dropped.
#include <algorithm>
#include <optional>
#include <vector>

#include "core/LayoutScript.h"
#include "core/ScriptLines.h"
#include "fuzz/FuzzCheck.h"
#include "reference/LayoutScriptReference.h"
#include "text/Blanks.h"
#include "text/Unicode.h"

using namespace orbel;

namespace {

constexpr std::size_t kMaxInput = 4096;
constexpr std::size_t kMaxDepth = 64;
constexpr std::size_t kNone = std::u16string_view::npos;

std::size_t BraceDepth(std::u16string_view text) {
    std::size_t depth = 0, deepest = 0;
    for (const char16_t c : text) {
        if (c == u'{') deepest = std::max(deepest, ++depth);
        if (c == u'}' && depth > 0) --depth;
    }
    return deepest;
}

// For each "{" of an opened group, the position of its "}"; kNone elsewhere.
// Only called on text whose braces all close.
std::vector<std::size_t> OpenedGroups(std::u16string_view text) {
    std::vector<std::size_t> closeOf(text.size(), kNone);
    std::vector<std::pair<std::size_t, bool>> open;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((text[i] == u'{' || text[i] == u'|') && !open.empty()) open.back().second = true;
        if (text[i] == u'{') open.push_back({i, false});
        if (text[i] == u'}' && !open.empty()) {
            if (open.back().second) closeOf[open.back().first] = i;
            open.pop_back();
        }
    }
    return closeOf;
}

// The join of the layout, predicted from the text alone.
class TJoinModel {
public:
    explicit TJoinModel(std::u16string_view text) : text_(text), closeOf_(OpenedGroups(text)) {}

    std::u16string Join() {
        std::u16string out;
        bool strip = true;
        Walk(0, text_.size(), TSpan::Text, out, strip);
        return out;
    }

private:
    static void Put(std::u16string& out, bool& strip, char16_t c) {
        if (strip && IsBlankOrNul(c)) return;
        strip = false;
        out += c;
    }

    // What Walk goes through: the whole text, or an opened group's content.
    enum class TSpan { Text, GroupContent };

    // The text in [begin, end), which `span` tells.
    void Walk(std::size_t begin, std::size_t end, TSpan span, std::u16string& out, bool& strip) {
        const bool opened = span == TSpan::GroupContent;
        for (std::size_t i = begin; i < end; ++i) {
            const char16_t c = text_[i];
            const bool crLf = c == u'\r' && i + 1 < end && text_[i + 1] == u'\n';
            if (closeOf_[i] != kNone) {
                Put(out, strip, u'{');
                std::u16string content;
                bool contentStrip = true;
                Walk(i + 1, closeOf_[i], TSpan::GroupContent, content, contentStrip);
                while (!content.empty() && IsBlankOrNul(content.back())) content.pop_back();
                out += content;
                out += u'}';
                strip = true;
                i = closeOf_[i];
            } else if (c == u'|') {
                Put(out, strip, c);
                strip = true;
            } else if (crLf || (opened && (c == u'\r' || c == u'\n'))) {
                if (crLf) ++i;
                strip = true;
            } else if (opened && c == u'\0') {
                return;
            } else {
                Put(out, strip, c);
            }
        }
    }

    std::u16string_view text_;
    std::vector<std::size_t> closeOf_;
};

// The layout, or nothing when the braces do not close.
template <class Layout>
std::optional<std::u16string> LaidOut(Layout layout, std::u16string_view text) {
    try {
        return layout(text);
    } catch (const EInvalidOrbelScript&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) return 0;
    const std::u16string text = Utf8ToUtf16(fuzz::Bytes(data, size));
    if (BraceDepth(text) > kMaxDepth) return 0;

    const auto layout = LaidOut([](std::u16string_view t) { return LayoutScript(t); }, text);
    const auto reference = LaidOut(LayoutScriptReference, text);
    fuzz::Require(layout == reference, "LayoutScript equals the reference, or both raise");
    if (!layout) return 0;
    fuzz::Require(LinizeLines(SplitAtCrLf(*layout)) == TJoinModel(text).Join(), "joining the layout");
    return 0;
}
