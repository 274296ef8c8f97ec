/*
 * Turns control bytes into printable escapes, builds the unencodable-character error from the
 * shared message text, and recovers the message of the exception being handled.
 */
#include "text/Exception.h"

#include <cstdio>

#include "text/FillText.h"
#include "text/TextTexts.h"
#include "text/Unicode.h"

namespace orbel {

std::string VisibleText(std::string_view text) {
    std::string visible;
    visible.reserve(text.size());
    char escape[8];
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool c1 = byte == 0xC2 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80;
        if (byte < 0x20 || byte == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            visible += escape;
        } else if (c1) {
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(text[++i]));
            visible += escape;
        } else {
            visible += text[i];
        }
    }
    return visible;
}

EEncodingError::EEncodingError(char32_t character)
    : Exception(FillText(kUnencodableText, {CodePointName(character)})) {}

std::string CurrentErrorMessage() {
    try {
        // Rethrowing the exception in flight lets the catch clauses below sort it by type.
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

}  // namespace orbel
