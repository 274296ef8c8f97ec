#include "check/FileEncoding.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/NativeFile.h"
#include "text/Unicode.h"

namespace orbel::check {

namespace {

constexpr size_t kSampleSize = size_t{64} << 10;

// Valid UTF-8 that holds a character of three bytes or more, as Japanese
// text in UTF-8 does; code page 932 text is valid UTF-8 only by chance, and
// then hardly over more than a few characters. A sample cut inside a
// character ends before it.
// The sample is decoded a piece at a time, each ending after a whole
// character, so that code page 932 text is told after its first piece.
bool IsUtf8(std::string_view start, bool cut) {
    if (cut) start = start.substr(0, Utf8CompleteEnd(start));
    constexpr size_t kPiece = 4096;
    bool wide = false;
    while (!start.empty()) {
        const std::string_view piece = start.substr(0, Utf8CompleteEnd(start.substr(0, kPiece)));
        // A piece too short to hold its first character whole is the sample's end.
        const std::u16string text = Utf8ToUtf16(piece.empty() ? start : piece);
        if (std::ranges::any_of(text, IsKeptByte)) return false;
        wide = wide || std::ranges::any_of(text, [](char16_t c) { return c >= 0x800; });
        start.remove_prefix(piece.empty() ? start.size() : piece.size());
    }
    return wide;
}

// UTF-16 without a byte-order mark: its ASCII characters give a NUL in
// every other byte, where a NUL in code page 932 text is a stray one. So
// more than one NUL, all in the high bytes of units (no unit NUL) and in
// one unit of eight or more, and units that read as text: no lone surrogate, no control
// character but tab and the line breaks.
bool IsUtf16(std::string_view start, bool littleEndian) {
    const size_t units = start.size() / 2;
    std::u16string text(units, u'\0');
    size_t highNuls = 0;
    for (size_t i = 0; i < units; ++i) {
        const auto low = static_cast<unsigned char>(start[2 * i + (littleEndian ? 0 : 1)]);
        const auto high = static_cast<unsigned char>(start[2 * i + (littleEndian ? 1 : 0)]);
        if (low == 0 && high == 0) return false;
        highNuls += high == 0;
        text[i] = static_cast<char16_t>(high << 8 | low);
    }
    if (highNuls < 2 || highNuls * 8 < units) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') return false;
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool pairs = i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (high && pairs) ++i;
        if ((high && !pairs && i + 1 < text.size()) || (c >= 0xDC00 && c <= 0xDFFF)) return false;
    }
    return true;
}

}  // namespace

size_t Utf8CompleteEnd(std::string_view bytes) {
    for (size_t back = 1; back <= std::min<size_t>(3, bytes.size()); ++back) {
        const auto b = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if (b < 0x80) return bytes.size();
        if (b < 0xC0) continue;
        const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        return length > back ? bytes.size() - back : bytes.size();
    }
    return bytes.size();
}

TFileEncoding GuessEncoding(std::string_view start, bool cut) {
    if (start.starts_with("\xFF\xFE")) return TFileEncoding::Utf16Le;
    if (start.starts_with("\xFE\xFF")) return TFileEncoding::Utf16Be;
    if (start.find('\0') != std::string_view::npos) {
        if (IsUtf16(start, true)) return TFileEncoding::Utf16Le;
        if (IsUtf16(start, false)) return TFileEncoding::Utf16Be;
        return TFileEncoding::Cp932;
    }
    if (start.starts_with(kUtf8ByteOrderMark)) start.remove_prefix(kUtf8ByteOrderMark.size());
    return IsUtf8(start, cut) ? TFileEncoding::Utf8 : TFileEncoding::Cp932;
}

TFileEncoding GuessFileEncoding(const std::filesystem::path& path) {
    std::FILE* file = OpenForReading(path);
    if (!file) return TFileEncoding::Cp932;
    std::string start(kSampleSize + 1, '\0');
    start.resize(std::fread(start.data(), 1, start.size(), file));
    std::fclose(file);
    const bool cut = start.size() > kSampleSize;
    start.resize(std::min(start.size(), kSampleSize));
    return GuessEncoding(start, cut);
}

std::string_view EncodingName(TFileEncoding encoding) {
    switch (encoding) {
        case TFileEncoding::Utf8:
            return "UTF-8";
        case TFileEncoding::Utf16Le:
            return "UTF-16 (リトルエンディアン)";
        case TFileEncoding::Utf16Be:
            return "UTF-16 (ビッグエンディアン)";
        case TFileEncoding::Cp932:
            break;
    }
    return "Shift_JIS";
}

}  // namespace orbel::check
