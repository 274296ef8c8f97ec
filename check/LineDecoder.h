#pragma once
// A line of a data file as the check reads it, a piece at a time: code page
// 932 bytes are kept as they are, since the check reads them on their
// bytes, and UTF-8 is decoded as it comes, so that a long line is held as
// characters only and not also as bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "check/FileEncoding.h"
#include "text/AnsiText.h"

namespace orbel::check {

class TLineDecoder {
public:
    // `longest` bounds a line's characters (the file's size): a long line
    // takes its memory at once, which only the characters read then fill,
    // rather than in ever larger copies.
    TLineDecoder(TFileEncoding encoding, std::uintmax_t longest) : encoding_(encoding), longest_(longest) {}

    // A new line. With `wholeBytes`, its bytes are kept whole and not
    // decoded (a line deciphered before it is read), as a code page 932
    // line's always are.
    void Start(bool wholeBytes);
    void Take(TAnsiView piece);
    // After the line's last piece.
    void Finish();

    // The line's characters; empty when its bytes are kept whole.
    std::u16string& Text() { return text_; }
    // Its bytes: all of them when they are kept whole or for a short line,
    // the first kKeptBytes otherwise.
    const TAnsiText& Bytes() const { return bytes_; }
    bool BytesWhole() const { return bytesWhole_; }

    std::u16string Decode(TAnsiView bytes) const;

    static constexpr size_t kKeptBytes = size_t{1} << 16;

private:
    void Append(std::u16string_view characters);
    void Grow(size_t size);

    TFileEncoding encoding_;
    std::uintmax_t longest_;
    bool wholeBytes_ = false;
    bool bytesWhole_ = true;
    TAnsiText bytes_;
    std::string carry_;  // the start of a character a piece ends in
    std::u16string text_;
};

}  // namespace orbel::check
