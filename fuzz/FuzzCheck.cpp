// The check of a personality: any bytes, read as a data file and as a
// control file, give findings without an exception escaping, a bounded
// number of them, each at a place inside the text.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "check/PersonalityCheck.h"
#include "fuzz/FuzzCheck.h"

using namespace orbel;
namespace fs = std::filesystem;

namespace {

class TBoundsSink : public check::TFindingSink {
public:
    explicit TBoundsSink(size_t size) : size_(size) {}
    void Report(const check::TFinding& f) override {
        ++count;
        fuzz::Require(f.kind != nullptr && !f.message.empty(), "a finding has a kind and a message");
        fuzz::Require(f.line <= size_ + 1 && f.column <= size_ + 1, "a finding lies inside the text");
        fuzz::Require((f.line == 0) == (f.column == 0), "a finding about the whole file has no column");
        for (const check::TEdit& e : f.fix.edits)
            fuzz::Require(e.line >= 1 && e.line <= size_ + 1 && e.column >= 1 && e.column + e.length <= size_ + 2,
                          "a fix's edit lies inside the text");
    }
    void Unreadable(const std::string&) override {}
    size_t count = 0;

private:
    size_t size_;
};

// The files of the inputs, in a folder of this process removed at its end.
class TFolder {
public:
    TFolder() : path_(fs::temp_directory_path() / ("orbel-fuzz-check-" + std::to_string(getpid()))) {
        fs::create_directories(path_);
    }
    ~TFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

const fs::path& Folder() {
    static const TFolder folder;
    return folder.Path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    for (const char* name : {"data.obd", "control.obc"}) {
        std::ofstream(Folder() / name, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(size));
        TBoundsSink sink(size);
        check::TPersonalityCheck check(sink, std::nullopt);
        check.CheckPath(Folder() / name);
        // Each character starts a few findings at most; a control file adds
        // its missing keys, and may name the data file beside it.
        fuzz::Require(sink.count <= 16 * (size + 1) + 16, "the findings grow no faster than the text");
    }
    return 0;
}
