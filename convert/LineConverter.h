#pragma once
// Rewrites one line of a 2.00 data file into its 2.11 form: tags whose form
// changed get their new spelling, the match patterns of quoted records turn
// from wildcards into regular expressions, and the line's notes say what the
// author must fix by hand.
//
// The conversion is worked out on the code page 932 bytes in one pass.
// Characters are stepped over by their lead and trail bytes, so a trail byte
// with the value of "\", "{" or "}" is never taken for one; only the
// characters at a brace are decoded, to compare folded tags. Its tests and a
// fuzz target hold it, byte for byte, to ConvertLineReference, which applies
// the rules one after another on the decoded characters.
#include <array>
#include <string>

#include "text/AnsiText.h"

namespace orbel {

struct TConvertedLine {
    TAnsiText line;      // without a line break
    TAnsiText warnings;  // each note is CR LF + its text
};

// One converter serves a run's lines in turn, reusing its memory.
class TLineConverter {
public:
    TConvertedLine ConvertLine(TAnsiView text);
    // The same into `result`, whose memory serves again line after line:
    // a run's lines are converted without a heap block each.
    void ConvertLine(TAnsiView text, TConvertedLine& result);

private:
    // The copies of a record's quoted fields that hold a doubled mark, kept
    // for their memory; other fields are read where they stand in the line.
    std::array<std::string, 3> unescaped_;
};

}  // namespace orbel
