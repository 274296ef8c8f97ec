// Stands for another Windows program working on the files a test gives
// orbel.exe:
//   other-program hold FILE READY RELEASE
//     holds FILE open for writing, letting others read it but not delete or
//     rename it (as an editor or the engine does), writes READY once it
//     holds it, and lets go once RELEASE exists (or after a minute);
//   other-program hold-sharing FILE READY RELEASE
//     the same, holding FILE open for reading and letting others read,
//     write, delete and rename it (as a viewer, a sync client or a virus
//     scanner does);
//   other-program link EXISTING NEW
//     gives the data of EXISTING the second name NEW (CreateHardLinkW).
#include <windows.h>

#include <cwchar>

namespace {

bool Exists(const wchar_t* path) {
    return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

int Hold(const wchar_t* file, const wchar_t* ready, const wchar_t* release, bool sharing) {
    const HANDLE held =
        ::CreateFileW(file, sharing ? GENERIC_READ : GENERIC_WRITE,
                      sharing ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : FILE_SHARE_READ, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) return 1;
    const HANDLE marker =
        ::CreateFileW(ready, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (marker == INVALID_HANDLE_VALUE) return 1;
    ::CloseHandle(marker);
    for (int waited = 0; waited < 600 && !Exists(release); ++waited) ::Sleep(100);
    ::CloseHandle(held);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 5 && std::wcscmp(argv[1], L"hold") == 0) return Hold(argv[2], argv[3], argv[4], false);
    if (argc == 5 && std::wcscmp(argv[1], L"hold-sharing") == 0) return Hold(argv[2], argv[3], argv[4], true);
    if (argc == 4 && std::wcscmp(argv[1], L"link") == 0) return ::CreateHardLinkW(argv[3], argv[2], nullptr) ? 0 : 1;
    return 2;
}
