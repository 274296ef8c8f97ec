#pragma once
// How `orbel check` prints what it finds: text lines as a compiler writes
// them, or one JSON document; both count the findings and the files.
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "check/Finding.h"

namespace orbel::cli {

class TCheckOutput : public check::TFindingSink {
public:
    void Report(const check::TFinding& finding) override;
    void Unreadable(const std::string& message) override;
    void FileDone(const check::TFileOutcome& outcome) override;
    // After the last file: the counts, and the end of the document.
    virtual void Finish(size_t files) = 0;

    size_t Count(check::TSeverity severity) const { return severities_[static_cast<size_t>(severity)]; }
    size_t Files(check::TFileStatus status) const { return statuses_[static_cast<size_t>(status)]; }

protected:
    virtual void Print(const check::TFinding& finding) = 0;
    virtual void PrintFile(const check::TFileOutcome& /*outcome*/) {}

private:
    std::array<size_t, 3> severities_{};
    std::array<size_t, 3> statuses_{};
};

std::unique_ptr<TCheckOutput> MakeTextOutput();
std::unique_ptr<TCheckOutput> MakeJsonOutput();

// A path as JSON text that turns back into the name: "\" stands as "\\",
// a byte of a POSIX name that is no UTF-8 as "\xNN" and a lone surrogate
// of a Windows name as "\uDCNN" (lower-case hex digits); Windows' own
// delimiter is written "/".
std::string JsonPathText(const std::filesystem::path& path);

}  // namespace orbel::cli
