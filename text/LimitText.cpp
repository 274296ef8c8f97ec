/*
 * The GiB wording is used only for a nonzero whole number of GiB: 2147483648 gives 2 in the GiB
 * text, while 0 and 1500 stay in bytes.
 */
#include "text/LimitText.h"

#include "text/FillText.h"
#include "text/TextTexts.h"

namespace orbel {

std::string PassesLimitText(std::uintmax_t bytes) {
    constexpr std::uintmax_t kGiB = std::uintmax_t{1} << 30;
    if (bytes != 0 && bytes % kGiB == 0) return FillText(kPassesGiBText, {std::to_string(bytes / kGiB)});
    return FillText(kPassesBytesText, {std::to_string(bytes)});
}

}  // namespace orbel
