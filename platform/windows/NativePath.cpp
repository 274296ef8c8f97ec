// Windows names are UTF-16, copied unit for unit from and to the program's
// UTF-16 text; UTF-8 goes through the lossless converter, never through the
// ANSI code page.
#include "platform/NativePath.h"
#include "platform/SameName.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/NativeFile.h"
#include "text/Unicode.h"

namespace fs = std::filesystem;

namespace orbel {

fs::path PathFromText(std::u16string_view text) {
    return fs::path(std::wstring(text.begin(), text.end()));
}

std::u16string PathToText(const fs::path& path) {
    const std::wstring& name = path.native();
    return std::u16string(name.begin(), name.end());
}

fs::path PathFromUtf8(std::string_view utf8) {
    return PathFromText(Utf8ToUtf16(utf8));
}

std::string PathToUtf8(const fs::path& path) {
    return Utf16ToUtf8(PathToText(path));
}

fs::path PathFromFileUrl(std::string_view bytes) {
    const bool drive = bytes.size() >= 3 && bytes[0] == '/' && bytes[2] == ':';
    return PathFromUtf8(drive ? bytes.substr(1) : bytes).make_preferred();
}

// The module's full name, in a buffer grown until the name fits.
fs::path ExecutableFolder() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return fs::current_path();
        if (length < name.size()) {
            name.resize(length);
            return fs::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
}

// Upper case by the system's file-name rules (LCMapStringEx's default casing,
// not a language's), so that names NTFS takes for one compare equal.
fs::path FoldNameCase(const fs::path& path) {
    const std::wstring& name = path.native();
    if (name.empty()) return path;
    const int length = static_cast<int>(name.size());
    std::wstring folded(name.size(), L'\0');
    const int made = ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, name.c_str(), length, folded.data(),
                                     length, nullptr, nullptr, 0);
    return made == length ? fs::path(folded) : path;
}

// Opened with every sharing, as POSIX opens a file: while it is read, the
// file may be replaced by a rename (the batch writes its result over the file
// it reads), which the C library's own open would refuse.
std::FILE* OpenForReading(const fs::path& path) {
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    const int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(file);
        return nullptr;
    }
    std::FILE* stream = ::_fdopen(fd, "rb");
    if (!stream) ::_close(fd);
    return stream;
}

}  // namespace orbel
