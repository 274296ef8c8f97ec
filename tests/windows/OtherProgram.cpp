// Stands for another Windows program working on the files a test gives
// orbel.exe:
//   other-program hold FILE READY RELEASE [SHARING]
//     holds FILE open, writes READY once it holds it, and lets go once
//     RELEASE exists (or after a minute). Without SHARING it holds the file
//     for writing, letting others read it but not delete or rename it (as an
//     editor or the engine does); with SHARING (letters r, w and d for
//     sharing reading, writing and deleting, "-" for none) it holds it for
//     reading with that sharing (as a viewer or a sync client does);
//   other-program scan FOLDER READY RELEASE SHARING
//     opens for reading, with that sharing, every temporary of orbel's that
//     appears in FOLDER, as a virus scanner does, and holds each until
//     RELEASE exists; writes READY once it has begun;
//   other-program link EXISTING NEW
//     gives the data of EXISTING the second name NEW (CreateHardLinkW).
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

bool Exists(const wchar_t* path) {
    return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

DWORD Sharing(const wchar_t* letters) {
    DWORD sharing = 0;
    for (const wchar_t* letter = letters; *letter; ++letter) {
        if (*letter == L'r') sharing |= FILE_SHARE_READ;
        if (*letter == L'w') sharing |= FILE_SHARE_WRITE;
        if (*letter == L'd') sharing |= FILE_SHARE_DELETE;
    }
    return sharing;
}

bool MarkReady(const wchar_t* ready) {
    const HANDLE marker =
        ::CreateFileW(ready, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (marker == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(marker);
    return true;
}

int Hold(const wchar_t* file, const wchar_t* ready, const wchar_t* release, const wchar_t* sharing) {
    const HANDLE held = sharing ? ::CreateFileW(file, GENERIC_READ, Sharing(sharing), nullptr, OPEN_EXISTING,
                                                FILE_ATTRIBUTE_NORMAL, nullptr)
                                : ::CreateFileW(file, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE || !MarkReady(ready)) return 1;
    for (int waited = 0; waited < 600 && !Exists(release); ++waited) ::Sleep(100);
    ::CloseHandle(held);
    return 0;
}

int Scan(const std::wstring& folder, const wchar_t* ready, const wchar_t* release, const wchar_t* sharing) {
    if (!MarkReady(ready)) return 1;
    std::vector<std::wstring> seen;
    std::vector<HANDLE> held;
    for (int waited = 0; waited < 12000 && !Exists(release); ++waited, ::Sleep(5)) {
        WIN32_FIND_DATAW found{};
        const HANDLE search = ::FindFirstFileW((folder + L"\\.orbel-*.tmp").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) continue;
        do {
            const std::wstring path = folder + L"\\" + found.cFileName;
            bool known = false;
            for (const std::wstring& name : seen) known = known || name == path;
            if (known) continue;
            const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, Sharing(sharing), nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file == INVALID_HANDLE_VALUE) continue;
            seen.push_back(path);
            held.push_back(file);
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    for (const HANDLE file : held) ::CloseHandle(file);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if ((argc == 5 || argc == 6) && std::wcscmp(argv[1], L"hold") == 0)
        return Hold(argv[2], argv[3], argv[4], argc == 6 ? argv[5] : nullptr);
    if (argc == 6 && std::wcscmp(argv[1], L"scan") == 0) return Scan(argv[2], argv[3], argv[4], argv[5]);
    if (argc == 4 && std::wcscmp(argv[1], L"link") == 0) return ::CreateHardLinkW(argv[3], argv[2], nullptr) ? 0 : 1;
    return 2;
}
