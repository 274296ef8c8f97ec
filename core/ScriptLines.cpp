#include "ScriptLines.h"

#include <algorithm>

namespace orbel {

std::u16string LinizeLines(const std::vector<std::u16string>& lines) {
    std::u16string joined;
    for (const auto& line : lines) {
        const auto first = std::find_if(line.begin(), line.end(), [](char16_t c) { return c > u' '; });
        joined.append(first, line.end());
    }
    return joined;
}

}  // namespace orbel
