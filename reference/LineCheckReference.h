#pragma once
// The check of one line worked out one rule after another, each reading the
// whole line, its findings then put in the order of their columns: the
// reference that the program's CheckLine (check/LineCheck.h), which walks
// the line once, is held to by its tests.
#include <string_view>

#include "check/LineCheck.h"

namespace orbel {

check::TLineCheck CheckLineReference(std::u16string_view text);

}  // namespace orbel
