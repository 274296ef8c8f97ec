#pragma once
// ANSI text: text in code page 932, the code page a personality's files and
// the enciphered files are written in, held as its bytes. It has a type of
// its own so that it can be passed neither where the program's UTF-8 text
// (messages, the log, arguments) is expected, nor UTF-8 where it is: the
// ways across are the conversions of CodePage932.h, to and from UTF-16 and
// on to UTF-8 for what the user reads.
//
// Code that works on the bytes themselves (the cipher, the converter's
// single pass, reading and writing files) reaches them by name with Bytes()
// and MutableBytes(), and names bytes it knows to be ANSI text with
// FromBytes: those names mark every other place where bytes and ANSI text
// meet.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace orbel {

class TAnsiView {
public:
    constexpr TAnsiView() = default;

    // A literal of ASCII characters, which are the same text in code page
    // 932 and in UTF-8. A literal with any other byte does not compile:
    // the source's literals are UTF-8.
    template <std::size_t N>
    // NOLINTNEXTLINE(google-explicit-constructor): an ASCII literal is ANSI text as it stands, wherever it is passed
    consteval TAnsiView(const char (&literal)[N]) : bytes_(literal, N - 1) {
        if (literal[N - 1] != '\0') throw "an ANSI text literal ends with its terminating NUL";
        for (std::size_t i = 0; i + 1 < N; ++i)
            if (static_cast<unsigned char>(literal[i]) >= 0x80) throw "an ANSI text literal holds ASCII only";
    }

    // Bytes known to be ANSI text: read from a personality's or an
    // enciphered file, or declared so by the user.
    static constexpr TAnsiView FromBytes(std::string_view bytes) {
        TAnsiView text;
        text.bytes_ = bytes;
        return text;
    }

    constexpr std::string_view Bytes() const { return bytes_; }
    constexpr std::size_t size() const { return bytes_.size(); }
    constexpr bool empty() const { return bytes_.empty(); }
    constexpr bool starts_with(TAnsiView prefix) const { return bytes_.starts_with(prefix.bytes_); }

private:
    std::string_view bytes_;
};

class TAnsiText {
public:
    TAnsiText() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): a view, literals included, is taken where owned text is kept
    TAnsiText(TAnsiView text) : bytes_(text.Bytes()) {}

    // See TAnsiView::FromBytes.
    static TAnsiText FromBytes(std::string bytes) {
        TAnsiText text;
        text.bytes_ = std::move(bytes);
        return text;
    }

    // The bytes handed back as bytes, for their memory to be used again
    // (FromBytes takes them back); the text is left empty.
    std::string TakeBytes() && { return std::move(bytes_); }

    // NOLINTNEXTLINE(google-explicit-constructor): owned text is read wherever a view is, as std::string is
    operator TAnsiView() const { return TAnsiView::FromBytes(bytes_); }
    std::string_view Bytes() const { return bytes_; }
    // The bytes to change where they stand, as the cipher does; the length
    // stays.
    std::span<char> MutableBytes() { return bytes_; }

    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    bool starts_with(TAnsiView prefix) const { return TAnsiView(*this).starts_with(prefix); }
    void clear() { bytes_.clear(); }
    TAnsiText& operator+=(TAnsiView more) {
        bytes_ += more.Bytes();
        return *this;
    }

private:
    std::string bytes_;
};

// At namespace scope rather than as a friend, so that it compares a text
// with a view and either with an ASCII literal.
constexpr bool operator==(TAnsiView a, TAnsiView b) {
    return a.Bytes() == b.Bytes();
}

inline TAnsiText operator+(TAnsiView a, TAnsiView b) {
    TAnsiText text(a);
    text += b;
    return text;
}

}  // namespace orbel
