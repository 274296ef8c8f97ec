#include "Exception.h"

#include <cstdio>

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
    : Exception([character] {
          char code[16];
          std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
          return std::string("文字 ") + code + " は Shift_JIS で表せません";
      }()) {}

}  // namespace orbel
