// Must not compile: the source's literals are UTF-8, so a literal with a
// byte outside ASCII is no ANSI text. The test ansi_literal_refused builds
// this file and expects the compiler to stop at that literal.
#include "text/AnsiText.h"

namespace {

bool IsEmpty(orbel::TAnsiView text) {
    return text.empty();
}

}  // namespace

bool NameIsEmpty() {
    return IsEmpty("名前");
}
