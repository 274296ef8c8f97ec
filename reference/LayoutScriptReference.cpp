/*
 * Lays out script text by recursion: each "|" gets a line of its own, and each "{" is matched to
 * its partner by FindPartner. A group whose inner text holds a "|" or "{" is laid out alone,
 * indented two spaces by IndentLines and set between lines holding only "{" and "}"; other groups
 * are copied inline. SplitAtCrLf cuts the result at its CR LF breaks.
 */
#include "reference/LayoutScriptReference.h"

#include <algorithm>
#include <vector>

#include "core/OrbelErrors.h"

namespace orbel {

namespace {

// Lines as a line list splits them: at CR, LF or CR LF; a NUL ends the text,
// a final break adds no empty line.
std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
    text = text.substr(0, text.find(u'\0'));
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        // CR LF counts as one break, so "a\r\nb" gives two lines, not three.
        if (text[end] == u'\r' && start < text.size() && text[start] == u'\n') ++start;
    }
    return lines;
}

std::u16string IndentLines(std::u16string_view text, std::u16string_view indent) {
    std::u16string result;
    for (const auto line : SplitLines(text)) {
        result += indent;
        result += line;
        result += u"\r\n";
    }
    while (!result.empty() && result.back() <= u' ') result.pop_back();
    return result;
}

bool EndsWithLineFeed(std::u16string_view text) {
    return text.empty() || text.back() == u'\n';
}

// The partner of the "{" at `open`: the "}" that brings the depth to 0.
std::size_t FindPartner(std::u16string_view text, std::size_t open) {
    std::size_t depth = 1;
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] == u'{') ++depth;
        if (text[i] == u'}' && --depth == 0) return i;
    }
    throw EInvalidOrbelScript();
}

}  // namespace

std::u16string LayoutScriptReference(std::u16string_view text) {
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == u'{') {
            const std::size_t close = FindPartner(text, i);
            const std::u16string_view inner = text.substr(i + 1, close - i - 1);
            if (inner.find_first_of(u"|{") != std::u16string_view::npos) {
                if (!EndsWithLineFeed(out)) out += u"\r\n";
                out += u"{\r\n";
                // For "x{y|z}" the output is "x", then "{", "  y", "  |", "  z" and "}", each on
                // its own line.
                out += IndentLines(LayoutScriptReference(inner), u"  ");
                out += u"\r\n}\r\n";
            } else {
                out += u'{';
                out += inner;
                out += u'}';
            }
            i = close + 1;
        } else if (text[i] == u'|') {
            if (!EndsWithLineFeed(out)) out += u"\r\n";
            out += u"|\r\n";
            ++i;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::vector<std::u16string> SplitAtCrLf(std::u16string_view text) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // When no CR LF is left, find gives npos and min turns it into the text's end; start then
        // passes the end, so a final CR LF adds no empty line.
        const std::size_t end = std::min(text.find(u"\r\n", start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace orbel
