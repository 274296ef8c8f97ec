/*
 * Walks a personality from one path. A folder leads to its ".obc" control files in name order; a
 * control file is checked, and then each data file its check returns is checked; any other path is
 * checked as a data file. FirstVisit keeps a set of resolved paths, so a file named by several
 * control files is checked once. Guarded runs each file's check, turns an Exception into an
 * Unreadable status and sink message, and sends FileDone once the work returns or throws that
 * Exception. StopRequested is asked before each file.
 */
#include "check/PersonalityCheck.h"

#include <algorithm>
#include <vector>

#include "check/CheckTexts.h"
#include "check/ControlFileCheck.h"
#include "check/DataFileCheck.h"
#include "check/ShownText.h"
#include "text/Exception.h"
#include "text/FillText.h"

namespace fs = std::filesystem;

namespace orbel::check {

bool IsControlFile(const fs::path& path) {
    std::string extension = path.extension().string();
    // Only ASCII letters are lowered, by adding 32, so ".OBC" and ".Obc" match while other bytes
    // pass unchanged.
    std::ranges::transform(extension, extension.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return extension == ".obc";
}

TPersonalityCheck::TPersonalityCheck(TFindingSink& sink, std::optional<TAnsiText> key)
    : sink_(sink), key_(std::move(key)) {}

void TPersonalityCheck::CheckPath(const fs::path& path) {
    if (sink_.StopRequested()) return;
    std::error_code ec;
    // The error code is not read: a path that cannot be examined counts as no directory and goes
    // to the file branches rather than throwing here.
    if (fs::is_directory(path, ec))
        CheckFolder(path);
    else if (IsControlFile(path))
        CheckControlFile(path);
    else
        CheckDataFile(path);
}

// An error that stops one file is reported, and the others are checked.
// The file's outcome goes to the sink after its findings.
template <class Work>
void TPersonalityCheck::Guarded(const fs::path& path, Work&& work) {
    TFileOutcome outcome{ShownPath(path), path, TFileStatus::Checked, {}};
    try {
        outcome.status = work();
    } catch (const Exception& e) {
        outcome.status = TFileStatus::Unreadable;
        outcome.message = e.Message();
        sink_.Unreadable(e.Message());
    }
    sink_.FileDone(outcome);
}

bool TPersonalityCheck::FirstVisit(const fs::path& path) {
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(path, ec);
    // weakly_canonical resolves "." and ".." and links for the parts that exist, so two spellings
    // of one file share a key; on error the path as given is the key.
    return visited_.insert(ec ? path : canonical).second;
}

// Its control files in the order of their names.
void TPersonalityCheck::CheckFolder(const fs::path& folder) {
    std::vector<fs::path> controls;
    std::error_code ec;
    // Incrementing with an error code ends the loop at the first failure instead of throwing; a
    // set `ec` then gives the no-control-file message below.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (IsControlFile(it->path()) && !it->is_directory(ec)) controls.push_back(it->path());
    // An unreadable folder and one without control files get the same message and one Unreadable
    // outcome.
    if (ec || controls.empty()) {
        const std::string message = FillText(kNoControlFileText, {ShownPath(folder)});
        sink_.Unreadable(message);
        sink_.FileDone({ShownPath(folder), folder, TFileStatus::Unreadable, message});
        return;
    }
    std::ranges::sort(controls);
    for (const fs::path& control : controls)
        if (!sink_.StopRequested()) CheckControlFile(control);
}

void TPersonalityCheck::CheckControlFile(const fs::path& path) {
    // Asked before Guarded, so a repeated control file sends no second FileDone.
    if (!FirstVisit(path)) return;
    std::vector<fs::path> dataFiles;
    Guarded(path, [&] {
        dataFiles = check::CheckControlFile(path, ShownPath(path), sink_);
        return TFileStatus::Checked;
    });
    // These are checked after the control file's FileDone; when its check threw, `dataFiles` stays
    // empty.
    for (const fs::path& file : dataFiles)
        if (!sink_.StopRequested()) CheckDataFile(file);
}

void TPersonalityCheck::CheckDataFile(const fs::path& path) {
    if (!FirstVisit(path)) return;
    Guarded(path, [&] { return check::CheckDataFile(path, ShownPath(path), key_, sink_); });
}

}  // namespace orbel::check
