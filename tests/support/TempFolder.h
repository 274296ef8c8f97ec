#pragma once
// Test helpers: a temporary folder removed afterwards, byte-exact file
// reading and writing, and the count of a folder's entries.
#include <filesystem>
#include <string>
#include <string_view>

namespace orbel::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& path);
// How many entries `folder` holds.
size_t EntriesIn(const std::filesystem::path& folder);

// UTF-8 source text to code page 932 bytes.
std::string Sjis(std::string_view utf8);

}  // namespace orbel::test
