#include "Exception.h"

#include <cstdio>

#include "NativePath.h"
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
    : Exception("ファイル " + DisplayPath(path) + " は開けません") {}

EFCreateError::EFCreateError(const std::filesystem::path& path)
    : Exception("ファイル " + DisplayPath(path) + " を作成できません") {}

EFCreateError::EFCreateError(const std::filesystem::path& path, std::string_view reason)
    : Exception("ファイル " + DisplayPath(path) + " は" + std::string(reason) + "作成できません") {}

EWriteError::EWriteError(const std::filesystem::path& path)
    : Exception("ストリームへの書き込みエラー: " + DisplayPath(path)) {}

ETooLarge::ETooLarge(const std::string& what, std::uintmax_t limit)
    : Exception(what + "が大きすぎます (" + PassesLimitText(limit) + ")") {}

std::string PassesLimitText(std::uintmax_t bytes) {
    constexpr std::uintmax_t kGiB = std::uintmax_t{1} << 30;
    if (bytes != 0 && bytes % kGiB == 0) return std::to_string(bytes / kGiB) + " GiB を超えます";
    return std::to_string(bytes) + " バイトを超えます";
}

EEncodingError::EEncodingError(char32_t character)
    : Exception("文字 " + CodePointName(character) + " は Shift_JIS で表せません") {}

}  // namespace orbel
