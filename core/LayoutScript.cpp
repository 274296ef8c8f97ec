#include "LayoutScript.h"

#include <string>
#include <vector>

namespace orbel {

namespace {

constexpr std::size_t kNone = std::u16string_view::npos;
// Characters U+0000..U+0020 count as blank: they are dropped from the end of
// an opened group's content.
bool IsBlank(char16_t c) {
    return c <= u' ';
}

// For every "{" that opens out (its inner text holds a bar or a further
// group), the position of its partner "}"; kNone everywhere else, simple
// groups and lone "}" included. One pass with a stack; a "{" still open at
// the end has no partner.
std::vector<std::size_t> FindOpenedGroups(std::u16string_view text) {
    struct TOpenBrace {
        std::size_t at;
        bool opensOut;
    };
    std::vector<std::size_t> closeOf(text.size(), kNone);
    std::vector<TOpenBrace> open;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'{' || c == u'|') {
            // The enclosing group holds this character; its own enclosing
            // groups already hold the enclosing group's "{".
            if (!open.empty()) open.back().opensOut = true;
            if (c == u'{') open.push_back({i, false});
        } else if (c == u'}' && !open.empty()) {
            if (open.back().opensOut) closeOf[open.back().at] = i;
            open.pop_back();
        }
    }
    if (!open.empty()) throw EInvalidOrbelScript("braces do not close");
    return closeOf;
}

// Sizes the result without building it, and gives up as soon as it passes
// the limit.
class TSizeCounter {
public:
    explicit TSizeCounter(std::size_t maxBytes) : maxBytes_(maxBytes) {}
    void Append(char16_t) { Add(1); }
    void Append(std::u16string_view text) { Add(text.size()); }
    void AppendSpaces(std::size_t count) { Add(count); }
    std::size_t Size() const { return size_; }

private:
    void Add(std::size_t count) {
        size_ += count;
        if (size_ > maxBytes_ / sizeof(char16_t)) throw ELayoutTooLarge(maxBytes_);
    }

    std::size_t maxBytes_;
    std::size_t size_ = 0;
};

class TTextSink {
public:
    explicit TTextSink(std::u16string& text) : text_(text) {}
    void Append(char16_t c) { text_ += c; }
    void Append(std::u16string_view text) { text_ += text; }
    void AppendSpaces(std::size_t count) { text_.append(count, u' '); }

private:
    std::u16string& text_;
};

// Writes the layout in one walk over the text. Each opened group's content
// is the layout of its inner text with every line indented by two spaces and
// the blanks at its end removed; the walk gets the same result without
// recursion or re-scanning:
// - a line break inside n opened groups becomes CR LF and 2n spaces (CR, LF
//   and CR LF count as breaks, LF CR as two; outside every group breaks stay
//   as they are);
// - blanks, and the line break after a bar or group, are held back until
//   more text follows on the same level, so those at the end of a group's
//   content are never written;
// - a NUL inside an opened group ends that group's content, as a NUL ends
//   the text when text is split into lines.
template <class Sink>
class TLayoutWriter {
public:
    TLayoutWriter(std::u16string_view text, const std::vector<std::size_t>& closeOf, Sink& sink)
        : text_(text), closeOf_(closeOf), sink_(sink) {}

    void Write() {
        std::size_t i = 0;
        while (i < text_.size()) {
            if (!open_.empty() && i == open_.back()) {
                CloseGroup();
                ++i;
            } else if (text_[i] == u'|') {
                WriteBar();
                ++i;
            } else if (closeOf_[i] != kNone) {
                OpenGroup(i);
                ++i;
            } else {
                i = WriteText(i);
            }
        }
        FlushHeldBack();
    }

private:
    std::size_t Level() const { return open_.size(); }

    void LineBreak() {
        sink_.Append(u"\r\n");
        sink_.AppendSpaces(2 * Level());
    }

    // Whether the current group's own output, before indenting, is empty or
    // ends with LF; a bar or an opened group starts a line of its own.
    bool EndsWithLineFeed() const { return endsWithLineFeed_; }

    // Text of the current level with its line breaks turned into CR LF and
    // the indent of the level.
    void IndentLines(std::size_t begin, std::size_t end) {
        if (Level() == 0) {
            sink_.Append(text_.substr(begin, end - begin));
            return;
        }
        while (begin < end) {
            const std::size_t lineEnd = text_.substr(0, end).find_first_of(u"\r\n", begin);
            if (lineEnd == kNone) {
                sink_.Append(text_.substr(begin, end - begin));
                return;
            }
            sink_.Append(text_.substr(begin, lineEnd - begin));
            LineBreak();
            begin = lineEnd + 1;
            if (text_[lineEnd] == u'\r' && begin < end && text_[begin] == u'\n') ++begin;
        }
    }

    void FlushHeldBack() {
        if (breakHeldBack_) LineBreak();
        IndentLines(heldBegin_, heldEnd_);
        DropHeldBack();
    }

    void DropHeldBack() {
        breakHeldBack_ = false;
        heldBegin_ = heldEnd_;
    }

    // Whether ordinary text stops at `i`: a bar, an opened group, or a NUL
    // that ends the current group's content.
    bool StopsText(std::size_t i) const {
        return text_[i] == u'|' || closeOf_[i] != kNone || (text_[i] == u'\0' && Level() > 0);
    }

    // Ordinary text from `begin` up to the next stop or the end of the
    // current group; returns where the walk goes on. Ordinary text always
    // follows a structure character or the start of the text or a group, so
    // at most a line break is held back before it, never blanks.
    std::size_t WriteText(std::size_t begin) {
        const std::size_t groupEnd = open_.empty() ? text_.size() : open_.back();
        std::size_t end = begin;
        while (end < groupEnd && !StopsText(end)) ++end;
        std::size_t lastNonBlank = end;
        while (lastNonBlank > begin && IsBlank(text_[lastNonBlank - 1])) --lastNonBlank;
        if (lastNonBlank > begin) {
            FlushHeldBack();
            IndentLines(begin, lastNonBlank);
            groupHasContent_ = true;
        }
        heldBegin_ = lastNonBlank;
        heldEnd_ = end;
        if (end > begin) endsWithLineFeed_ = text_[end - 1] == u'\n';
        if (end < groupEnd && text_[end] == u'\0') {
            DropHeldBack();
            return groupEnd;
        }
        return end;
    }

    void StartStructure(char16_t c) {
        FlushHeldBack();
        if (!EndsWithLineFeed()) LineBreak();
        sink_.Append(c);
        groupHasContent_ = true;
    }

    void EndStructure() {
        breakHeldBack_ = true;
        endsWithLineFeed_ = true;
    }

    void WriteBar() {
        StartStructure(u'|');
        EndStructure();
    }

    void OpenGroup(std::size_t at) {
        StartStructure(u'{');
        open_.push_back(closeOf_[at]);
        // The break after "{", with the content's indent, leads the first
        // content line; an empty content leaves an empty line instead.
        EndStructure();
        groupHasContent_ = false;
    }

    void CloseGroup() {
        DropHeldBack();
        open_.pop_back();
        if (!groupHasContent_) LineBreak();
        LineBreak();
        sink_.Append(u'}');
        groupHasContent_ = true;
        EndStructure();
    }

    std::u16string_view text_;
    const std::vector<std::size_t>& closeOf_;
    Sink& sink_;
    std::vector<std::size_t> open_;  // partners of the opened groups around the walk
    bool breakHeldBack_ = false;
    std::size_t heldBegin_ = 0;  // held-back blanks of the current level
    std::size_t heldEnd_ = 0;
    bool endsWithLineFeed_ = true;
    bool groupHasContent_ = true;  // the current group's content has written a character
};

}  // namespace

ELayoutTooLarge::ELayoutTooLarge(std::size_t maxBytes)
    : EOrbelError("分析結果が大きすぎます (" + PassesLimitText(maxBytes) + ")") {}

std::u16string LayoutScript(std::u16string_view text, std::size_t maxBytes) {
    const std::vector<std::size_t> closeOf = FindOpenedGroups(text);
    TSizeCounter counter(maxBytes);
    TLayoutWriter<TSizeCounter>(text, closeOf, counter).Write();

    std::u16string result;
    result.reserve(counter.Size());
    TTextSink sink(result);
    TLayoutWriter<TTextSink>(text, closeOf, sink).Write();
    return result;
}

}  // namespace orbel
