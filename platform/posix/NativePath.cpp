// POSIX names are bytes, kept as they are; text is UTF-8 with the lossless
// escape for bytes that are not.
#include "platform/NativePath.h"
#include "platform/SameName.h"

#include "platform/NativeFile.h"
#include "text/Unicode.h"

namespace fs = std::filesystem;

namespace orbel {

fs::path PathFromUtf8(std::string_view utf8) {
    return fs::path(std::string(utf8));
}

std::string PathToUtf8(const fs::path& path) {
    return path.native();
}

fs::path PathFromText(std::u16string_view text) {
    return fs::path(Utf16ToUtf8(text));
}

std::u16string PathToText(const fs::path& path) {
    return Utf8ToUtf16(path.native());
}

fs::path PathFromFileUrl(std::string_view bytes) {
    return PathFromUtf8(bytes);
}

// Linux names the running executable in /proc.
fs::path ExecutableFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : self.parent_path();
}

// POSIX names are bytes, and two spellings are two names.
fs::path FoldNameCase(const fs::path& path) {
    return path;
}

std::FILE* OpenForReading(const fs::path& path) {
    return std::fopen(path.c_str(), "rb");
}

}  // namespace orbel
