#pragma once
// The entries of a run's log gathered into one text and handed on in large
// pieces: a host that wrote or painted each of a large personality's
// hundred thousand entries alone would spend more on that than on the
// conversion.
#include <cstddef>
#include <functional>
#include <string>

namespace orbel {

class TLogBuffer {
public:
    // `show` takes one or more entries joined by CR LF, which shows as the
    // line breaks between them: the same lines as the entries shown one by
    // one, each on lines of its own.
    using TShow = std::function<void(const std::string& entries)>;
    // About this much is gathered before it is shown.
    static constexpr size_t kPieceSize = size_t{1} << 16;

    explicit TLogBuffer(TShow show) : show_(std::move(show)) {}

    void Add(const std::string& entry);
    // Shows what is gathered, if anything.
    void Flush();

private:
    TShow show_;
    std::string entries_;
    bool gathered_ = false;  // an entry is waiting, maybe an empty one
};

}  // namespace orbel
