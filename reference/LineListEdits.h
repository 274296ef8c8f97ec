#pragma once
// Edits at the front of a line list, built on its public members: the cipher
// reference inserts and removes the header line as its rule says, while the
// program streams a file's lines and never edits a list at its front.
#include "text/LineList.h"

namespace orbel {

// Inserts the line before the first line.
void PushFront(TLineList& lines, TAnsiView line);

// Removes the first line; an empty list stays empty.
void PopFront(TLineList& lines);

}  // namespace orbel
