/*
 * Gives tests a uniquely named folder under the system's temporary directory that is removed with
 * everything in it when the object is destroyed. It also provides helpers that write and read
 * files byte for byte, reporting failures through GoogleTest, count a folder's direct entries, and
 * convert UTF-8 text to code page 932.
 */
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "text/CodePage932.h"
#include "text/Unicode.h"

namespace fs = std::filesystem;

namespace orbel::test {

TempFolder::TempFolder() {
    std::random_device random;
    // Two random_device draws side by side, so draws of 12 and 345 give "orbel-test-12345".
    path_ = fs::temp_directory_path() / ("orbel-test-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(path_);
}

TempFolder::~TempFolder() {
    // Every step takes an error_code, so a failure is ignored and the destructor never throws.
    std::error_code ec;
    // Tests may leave read-only entries behind; make them removable first.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A fatal assertion here returns only from WriteBytes; the calling test goes on.
    ASSERT_TRUE(out.good()) << "cannot write test file " << path;
}

size_t EntriesIn(const fs::path& folder) {
    // Counts only direct entries, not those in subfolders.
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A failed open is recorded as a test failure, and the function returns an empty string.
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Sjis(std::string_view utf8) {
    return std::string(UnicodeToCp932(Utf8ToUtf16(utf8)).Bytes());
}

}  // namespace orbel::test
