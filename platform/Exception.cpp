#include "Exception.h"

#include "Unicode.h"

namespace orbel {

std::string DisplayPath(const std::filesystem::path& path) {
    return path.string();
}

EFOpenError::EFOpenError(const std::filesystem::path& path)
    : Exception("ファイル " + DisplayPath(path) + " は開けません") {}

EFCreateError::EFCreateError(const std::filesystem::path& path)
    : Exception("ファイル " + DisplayPath(path) + " を作成できません") {}

EWriteError::EWriteError(const std::filesystem::path& path)
    : Exception("ストリームへの書き込みエラー: " + DisplayPath(path)) {}

EEncodingError::EEncodingError(char32_t character)
    : Exception("文字 " + CodePointName(character) + " は Shift_JIS で表せません") {}

}  // namespace orbel
