#include "convert/LogBuffer.h"

namespace orbel {

void TLogBuffer::Add(const std::string& entry) {
    // Sized once for a piece and most entries after it, rather than grown
    // by doubling to twice the piece.
    if (entries_.capacity() < kPieceSize) entries_.reserve(kPieceSize + kPieceSize / 16);
    if (gathered_) entries_ += "\r\n";
    entries_ += entry;
    gathered_ = true;
    if (entries_.size() >= kPieceSize) Flush();
}

void TLogBuffer::Flush() {
    if (!gathered_) return;
    // Emptied first: what `show_` throws leaves nothing to show twice.
    std::string entries = std::move(entries_);
    entries_.clear();
    gathered_ = false;
    show_(entries);
}

}  // namespace orbel
