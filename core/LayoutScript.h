#pragma once
// The script layout formatter: spreads one line of OrbelScript over indented
// lines so that its brace groups and bars can be read.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/OrbelErrors.h"

namespace orbel {

// The largest laid-out text, in bytes of its UTF-16 form, that LayoutScript
// builds. Indentation makes the result grow with the square of the nesting
// depth, so a short line can ask for more memory than the machine has.
inline constexpr std::size_t kMaxLayoutBytes = std::size_t{1} << 30;

// Where the first "{" without its partner stands, if any: a "{" is closed
// by the "}" that brings the depth counted from it back to zero, and a "}"
// with no "{" open is ordinary text. LayoutScript refuses a text that has one.
std::optional<std::size_t> UnclosedBrace(std::u16string_view text);

// UnclosedBrace's rule a brace at a time, for a caller that walks the text
// for other things too.
class TBraceDepth {
public:
    void Open(std::size_t at) {
        if (depth_++ == 0) outermost_ = at;
    }
    // False for a "}" with no "{" open.
    bool Close() {
        if (depth_ == 0) return false;
        --depth_;
        return true;
    }
    std::optional<std::size_t> Unclosed() const {
        if (depth_ == 0) return std::nullopt;
        return outermost_;
    }

private:
    std::size_t depth_ = 0;
    std::size_t outermost_ = 0;
};

// The laid-out text would pass the size limit; nothing was built.
class ELayoutTooLarge : public EOrbelError {
public:
    explicit ELayoutTooLarge(std::size_t maxBytes);
};

// A brace group that holds a bar or a further group gets its braces on lines
// of their own and its content indented by two spaces per level; every bar
// stands on a line of its own; a simple group stays inline. Line breaks are
// CR LF. Raises EInvalidOrbelScript when a "{" has no
// partner, and ELayoutTooLarge when the result would pass `maxBytes`; the
// size is known before the result is allocated. Works iteratively: any
// nesting depth is fine and the cost is linear in the size of the result.
std::u16string LayoutScript(std::u16string_view text, std::size_t maxBytes = kMaxLayoutBytes);

// The same layout handed to `write` in pieces of some ten thousand code units
// as it is made, so that it need not be held whole: a piece never ends
// between a CR and its LF nor inside a surrogate pair. The errors come before
// the first piece.
void LayoutScriptInPieces(std::u16string_view text, const std::function<void(std::u16string_view)>& write,
                          std::size_t maxBytes = kMaxLayoutBytes);

}  // namespace orbel
