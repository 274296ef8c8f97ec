/*
 * Judges only the last UTF-16 code unit: a message ending in '!' stays bare, one ending in 'a' or
 * '7' gains '.'.
 */
#include "text/ErrorReport.h"

#include "text/Unicode.h"

namespace orbel {

std::string GeneralErrorText(const std::string& message) {
    const std::u16string text = Utf8ToUtf16(message);
    if (!text.empty() && text.back() > u'.') return message + ".";
    return message;
}

}  // namespace orbel
