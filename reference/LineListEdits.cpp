/*
 * Each edit copies the kept lines into a new list and moves it over the old one; PushFront first
 * reserves room for one more line and its bytes.
 */
#include "reference/LineListEdits.h"

#include <utility>

namespace orbel {

void PushFront(TLineList& lines, TAnsiView line) {
    TLineList edited;
    edited.reserve(lines.size() + 1, lines.TextSize() + line.size());
    edited.push_back(line);
    for (const TAnsiView kept : lines) edited.push_back(kept);
    lines = std::move(edited);
}

void PopFront(TLineList& lines) {
    TLineList edited;
    for (size_t i = 1; i < lines.size(); ++i) edited.push_back(lines[i]);
    lines = std::move(edited);
}

}  // namespace orbel
