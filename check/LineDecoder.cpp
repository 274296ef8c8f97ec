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
    bytes_ = TAnsiText();
    carry_.clear();
    text_.clear();
}

void TLineDecoder::Take(TAnsiView piece) {
    if (wholeBytes_) {
        bytes_ += piece;
        return;
    }
    const std::string_view bytes = piece.Bytes();
    const size_t room = kKeptBytes - std::min(kKeptBytes, bytes_.size());
    bytes_ += TAnsiView::FromBytes(bytes.substr(0, room));
    bytesWhole_ = bytesWhole_ && bytes.size() <= room;
    std::string joined = carry_;
    joined.append(bytes);
    carry_.clear();
    if (encoding_ == TFileEncoding::Utf8) {
        const size_t end = Utf8CompleteEnd(joined);
        carry_ = joined.substr(end);
        Append(Utf8ToUtf16(std::string_view(joined).substr(0, end)));
        return;
    }
    // A lead byte that ends the piece decodes alone as its escape; its
    // trail byte may begin the next piece.
    std::u16string characters = Cp932ToUnicode(TAnsiView::FromBytes(joined));
    const auto last = joined.empty() ? 0 : static_cast<unsigned char>(joined.back());
    if (!joined.empty() && IsCp932LeadByte(last) && characters.back() == KeptByteCharacter(last)) {
        characters.pop_back();
        carry_ = joined.substr(joined.size() - 1);
    }
    Append(characters);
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
    const size_t size = text_.size() + characters.size();
    if (size > kLongLine && size > text_.capacity())
        text_.reserve(std::max<size_t>(size, static_cast<size_t>(std::min<std::uintmax_t>(longest_, SIZE_MAX))));
    text_.append(characters);
}

}  // namespace orbel::check
