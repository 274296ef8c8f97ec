#pragma once
// The cipher applied to a whole file held as a line list, stated as its rule
// reads: byte by byte with TransformChar and the key's shifts, the header line
// put in front or dropped. The program's batch streams a file instead, with
// TCrypt::TransformText on each line and the header line written first;
// tests and a fuzz target hold the two to the same lines.
#include "core/Crypt.h"
#include "text/LineList.h"

namespace orbel {

// Enciphering transforms every line and puts the header in front;
// deciphering drops line 1 and transforms the rest. An empty list stays as
// it is.
void ProcessListReference(const TCrypt& crypt, TLineList& lines);

}  // namespace orbel
