#include "check/LineDecoder.h"

#include <algorithm>
#include <cstdint>

#include "text/CodePage932.h"
#include "text/Unicode.h"

namespace orbel::check {

namespace {

// Past this many characters a line takes its memory for the longest it
// can be (pages the system gives only once they are written).
constexpr size_t kLongLine = size_t{1} << 20;

}  // namespace

void TLineDecoder::Start(bool wholeBytes) {
    wholeBytes_ = wholeBytes;
    bytesWhole_ = true;
    // The buffers are kept for the next line unless a long one grew them.
    if (bytes_.size() > kKeptBytes)
        bytes_ = TAnsiText();
    else
        bytes_.clear();
    carry_.clear();
    text_.clear();
}

void TLineDecoder::Take(TAnsiView piece) {
    if (wholeBytes_) {
        bytes_ += piece;
        return;
    }
    std::string_view bytes = piece.Bytes();
    const size_t room = kKeptBytes - std::min(kKeptBytes, bytes_.size());
    bytes_ += TAnsiView::FromBytes(bytes.substr(0, room));
    bytesWhole_ = bytesWhole_ && bytes.size() <= room;
    if (encoding_ == TFileEncoding::Utf8) {
        std::string joined = carry_;
        joined.append(bytes);
        const size_t end = Utf8CompleteEnd(joined);
        carry_ = joined.substr(end);
        Append(Utf8ToUtf16(std::string_view(joined).substr(0, end)));
        return;
    }
    if (!carry_.empty() && !bytes.empty()) bytes.remove_prefix(TakeCarriedLead(bytes.front()));
    if (bytes.empty()) return;
    // A lead byte that ends the piece decodes alone as its escape; its
    // trail byte may begin the next piece.
    const size_t before = text_.size();
    Grow(before + bytes.size());
    text_.resize(before + bytes.size());
    char16_t* end = Cp932ToUnicodeAt(TAnsiView::FromBytes(bytes), text_.data() + before);
    const auto last = static_cast<unsigned char>(bytes.back());
    if (IsCp932LeadByte(last) && end[-1] == KeptByteCharacter(last)) {
        --end;
        carry_.assign(1, bytes.back());
    }
    text_.resize(static_cast<size_t>(end - text_.data()));
}

// The lead byte a piece ended in, with the next piece's first byte: one
// character when they make one (the byte is used), else the lead's escape.
size_t TLineDecoder::TakeCarriedLead(char next) {
    const char pair[] = {carry_.front(), next};
    char16_t decoded[2];
    const char16_t* end = Cp932ToUnicodeAt(TAnsiView::FromBytes(std::string_view(pair, 2)), decoded);
    carry_.clear();
    const bool joined = end - decoded == 1;
    Append(std::u16string_view(decoded, 1));
    return joined ? 1 : 0;
}

void TLineDecoder::Finish() {
    if (carry_.empty()) return;
    Append(Decode(TAnsiView::FromBytes(carry_)));
    carry_.clear();
}

std::u16string TLineDecoder::Decode(TAnsiView bytes) const {
    return encoding_ == TFileEncoding::Utf8 ? Utf8ToUtf16(bytes.Bytes()) : Cp932ToUnicode(bytes);
}

void TLineDecoder::Append(std::u16string_view characters) {
    Grow(text_.size() + characters.size());
    text_.append(characters);
}

// Room for `size` code units; past kLongLine, for the longest line at once.
void TLineDecoder::Grow(size_t size) {
    if (size > kLongLine && size > text_.capacity())
        text_.reserve(std::max<size_t>(size, static_cast<size_t>(std::min<std::uintmax_t>(longest_, SIZE_MAX))));
}

}  // namespace orbel::check
