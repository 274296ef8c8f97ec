#pragma once
// A limit as a message states it: in GiB when it is a whole number of them,
// otherwise in bytes ("1 GiB を超えます").
#include <cstdint>
#include <string>

namespace orbel {

std::string PassesLimitText(std::uintmax_t bytes);

}  // namespace orbel
