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
    wholeBytes_ = wholeBytes || encoding_ == TFileEncoding::Cp932;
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
    // A character that the piece ends inside is finished by the next.
    std::string joined = carry_;
    joined.append(bytes);
    const size_t end = Utf8CompleteEnd(joined);
    carry_ = joined.substr(end);
    Append(Utf8ToUtf16(std::string_view(joined).substr(0, end)));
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
