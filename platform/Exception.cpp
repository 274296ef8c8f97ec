/*
 * Builds the messages of the platform's exceptions from text templates, with paths and other
 * inputs made visible first: control bytes become escapes, and a size limit is shown in GiB when
 * it is a whole number of them.
 */
#include "Exception.h"

#include <cstdio>

#include "FillText.h"
#include "NativePath.h"
#include "PlatformTexts.h"
#include "Unicode.h"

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

std::string DisplayPath(const std::filesystem::path& path) {
    return VisibleText(PathToUtf8(path));
}

EFOpenError::EFOpenError(const std::filesystem::path& path)
    : Exception(FillText(kCannotOpenText, {DisplayPath(path)})) {}

EFCreateError::EFCreateError(const std::filesystem::path& path)
    : Exception(FillText(kCannotCreateText, {DisplayPath(path)})) {}

EFCreateError::EFCreateError(const std::filesystem::path& path, std::string_view reason)
    : Exception(FillText(kCannotCreateBecauseText, {DisplayPath(path), reason})) {}

EWriteError::EWriteError(const std::filesystem::path& path)
    : Exception(FillText(kWriteErrorText, {DisplayPath(path)})) {}

ETooLarge::ETooLarge(const std::string& what, std::uintmax_t limit)
    : Exception(FillText(kTooLargeText, {what, PassesLimitText(limit)})) {}

std::string PassesLimitText(std::uintmax_t bytes) {
    constexpr std::uintmax_t kGiB = std::uintmax_t{1} << 30;
    // Zero and limits that are not a whole number of GiB show in bytes: 1073741824 gives the GiB
    // text with 1, while 1610612736 gives the byte text.
    if (bytes != 0 && bytes % kGiB == 0) return FillText(kPassesGiBText, {std::to_string(bytes / kGiB)});
    return FillText(kPassesBytesText, {std::to_string(bytes)});
}

EEncodingError::EEncodingError(char32_t character)
    : Exception(FillText(kUnencodableText, {CodePointName(character)})) {}

}  // namespace orbel
