/*
 * Builds each file error's message by filling its template with the path as DisplayPath shows it,
 * made visible by VisibleText; ETooLarge fills in the input's subject and the limit text from
 * PassesLimitText.
 */
#include "platform/FileErrors.h"

#include "platform/NativePath.h"
#include "platform/PlatformTexts.h"
#include "text/FillText.h"
#include "text/LimitText.h"
#include "text/Unicode.h"

namespace orbel {

// The path is turned into UTF-8 text before VisibleText escapes its control characters.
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

}  // namespace orbel
