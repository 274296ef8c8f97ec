#include "core/LayoutScript.h"

#include <algorithm>
#include <string>

#include "core/CoreTexts.h"
#include "text/Blanks.h"
#include "text/FillText.h"
#include "text/LimitText.h"
#include "text/LineBreaks.h"

namespace orbel {

// Every "{" must have a partner; a "}" with no "{" open is ordinary text.
// The layout's walk skips each closed group whole, so the first "{" it meets
// without a partner is the one that last opened a group from depth zero.
std::optional<std::size_t> UnclosedBrace(std::u16string_view text) {
    TBraceDepth depth;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'{')
            depth.Open(i);
        else if (text[i] == u'}')
            depth.Close();
    }
    return depth.Unclosed();
}

namespace {

constexpr std::size_t kNone = std::u16string_view::npos;

// A "{" opens out when its inner text holds a bar or a further group. A
// simple group holds neither, so the first brace or bar after the "{"
// decides: its own "}" for a simple group. Each check reads only up to that
// character, so checking every "{" of a line reads it once.
bool OpensOut(std::u16string_view text, std::size_t at) {
    const std::size_t next = text.find_first_of(u"{|}", at + 1);
    return next != kNone && text[next] != u'}';
}

void CheckBracesClose(std::u16string_view text) {
    if (UnclosedBrace(text)) throw EInvalidOrbelScript();
}

// Sizes the result without building it, and gives up as soon as it passes
// the limit.
class TSizeCounter {
public:
    explicit TSizeCounter(std::size_t maxBytes) : maxBytes_(maxBytes) {}
    void Append(char16_t /*c*/) { Add(1); }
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

// Gathers the layout into pieces for a writer; a piece is handed on once it
// is long enough and does not end inside a CR LF or a surrogate pair.
class TPieceSink {
public:
    explicit TPieceSink(const std::function<void(std::u16string_view)>& write) : write_(write) {
        piece_.reserve(2 * kPieceUnits);
    }
    void Append(char16_t c) {
        piece_ += c;
        HandOnWhenFull();
    }
    void Append(std::u16string_view text) {
        while (!text.empty()) {
            const std::size_t take = std::min(text.size(), kPieceUnits);
            piece_ += text.substr(0, take);
            text.remove_prefix(take);
            HandOnWhenFull();
        }
    }
    void AppendSpaces(std::size_t count) {
        while (count > 0) {
            const std::size_t take = std::min(count, kPieceUnits);
            piece_.append(take, u' ');
            count -= take;
            HandOnWhenFull();
        }
    }
    void Finish() {
        if (!piece_.empty()) write_(piece_);
        piece_.clear();
    }

private:
    static constexpr std::size_t kPieceUnits = std::size_t{1} << 15;

    void HandOnWhenFull() {
        if (piece_.size() < kPieceUnits) return;
        const char16_t last = piece_.back();
        if (last == u'\r' || (last >= 0xD800 && last <= 0xDBFF)) return;
        write_(piece_);
        piece_.clear();
    }

    const std::function<void(std::u16string_view)>& write_;
    std::u16string piece_;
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
    TLayoutWriter(std::u16string_view text, Sink& sink) : text_(text), sink_(sink) {}

    void Write() {
        std::size_t i = 0;
        while (i < text_.size()) {
            if (ClosesGroup(i)) {
                CloseGroup();
                ++i;
            } else if (text_[i] == u'|') {
                WriteBar();
                ++i;
            } else if (IsOpening(i)) {
                OpenGroup();
                ++i;
            } else {
                i = WriteText(i);
            }
        }
        FlushHeldBack();
    }

private:
    std::size_t Level() const { return level_; }

    // A "}" ends the opened group around the walk unless a simple group is
    // open inside it; outside every group it is ordinary text.
    bool ClosesGroup(std::size_t i) const { return text_[i] == u'}' && !inSimpleGroup_ && level_ > 0; }
    bool IsOpening(std::size_t i) const { return text_[i] == u'{' && OpensOut(text_, i); }

    // Ordinary text passes simple groups whole: no brace or bar comes
    // between their braces.
    void PassText(char16_t c) {
        if (c == u'{')
            inSimpleGroup_ = true;
        else if (c == u'}')
            inSimpleGroup_ = false;
    }

    // The "}" of the opened group around the walk, from `i` on.
    std::size_t PartnerFrom(std::size_t i) {
        std::size_t depth = inSimpleGroup_ ? 1 : 0;
        inSimpleGroup_ = false;
        for (;; ++i) {
            if (text_[i] == u'{')
                ++depth;
            else if (text_[i] == u'}' && depth-- == 0)
                return i;
        }
    }

    void LineBreak() {
        sink_.Append(u"\r\n");
        sink_.AppendSpaces(2 * Level());
    }

    // Whether the current group's own output, before indenting, is empty or
    // ends with LF; a bar or an opened group starts a line of its own.
    bool EndsWithLineFeed() const { return endsWithLineFeed_; }

    // Text of the current level with its line breaks turned into CR LF and
    // the indent of the level. Inside a group no NUL comes this far: it
    // ends the group's content first (StopsText).
    void IndentLines(std::size_t begin, std::size_t end) {
        if (Level() == 0) {
            sink_.Append(text_.substr(begin, end - begin));
            return;
        }
        const std::u16string_view text = text_.substr(0, end);
        while (begin < end) {
            const TLineEnd line = FindLineEnd(text, begin);
            sink_.Append(text.substr(begin, line.end - begin));
            if (line.lineBreak == TLineBreak::End) return;
            LineBreak();
            begin = line.next;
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
        return text_[i] == u'|' || IsOpening(i) || ClosesGroup(i) || (text_[i] == u'\0' && Level() > 0);
    }

    // Ordinary text from `begin` up to the next stop or the end of the
    // current group; returns where the walk goes on. Ordinary text always
    // follows a structure character or the start of the text or a group, so
    // at most a line break is held back before it, never blanks.
    std::size_t WriteText(std::size_t begin) {
        std::size_t end = begin;
        for (; end < text_.size() && !StopsText(end); ++end) PassText(text_[end]);
        std::size_t lastNonBlank = end;
        while (lastNonBlank > begin && IsBlankOrNul(text_[lastNonBlank - 1])) --lastNonBlank;
        if (lastNonBlank > begin) {
            FlushHeldBack();
            IndentLines(begin, lastNonBlank);
            groupHasContent_ = true;
        }
        heldBegin_ = lastNonBlank;
        heldEnd_ = end;
        if (end > begin) endsWithLineFeed_ = text_[end - 1] == u'\n';
        if (end < text_.size() && text_[end] == u'\0') {
            DropHeldBack();
            return PartnerFrom(end);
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

    void OpenGroup() {
        StartStructure(u'{');
        ++level_;
        // The break after "{", with the content's indent, leads the first
        // content line; an empty content leaves an empty line instead.
        EndStructure();
        groupHasContent_ = false;
    }

    void CloseGroup() {
        DropHeldBack();
        --level_;
        if (!groupHasContent_) LineBreak();
        LineBreak();
        sink_.Append(u'}');
        groupHasContent_ = true;
        EndStructure();
    }

    std::u16string_view text_;
    Sink& sink_;
    std::size_t level_ = 0;  // opened groups around the walk
    bool inSimpleGroup_ = false;
    bool breakHeldBack_ = false;
    std::size_t heldBegin_ = 0;  // held-back blanks of the current level
    std::size_t heldEnd_ = 0;
    bool endsWithLineFeed_ = true;
    bool groupHasContent_ = true;  // the current group's content has written a character
};

}  // namespace

ELayoutTooLarge::ELayoutTooLarge(std::size_t maxBytes)
    : EOrbelError(FillText(kLayoutTooLargeText, {PassesLimitText(maxBytes)})) {}

std::u16string LayoutScript(std::u16string_view text, std::size_t maxBytes) {
    CheckBracesClose(text);
    TSizeCounter counter(maxBytes);
    TLayoutWriter<TSizeCounter>(text, counter).Write();

    std::u16string result;
    result.reserve(counter.Size());
    TTextSink sink(result);
    TLayoutWriter<TTextSink>(text, sink).Write();
    return result;
}

void LayoutScriptInPieces(std::u16string_view text, const std::function<void(std::u16string_view)>& write,
                          std::size_t maxBytes) {
    CheckBracesClose(text);
    TSizeCounter counter(maxBytes);
    TLayoutWriter<TSizeCounter>(text, counter).Write();

    TPieceSink sink(write);
    TLayoutWriter<TPieceSink>(text, sink).Write();
    sink.Finish();
}

}  // namespace orbel
