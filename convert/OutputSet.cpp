#include "convert/OutputSet.h"

#include <exception>
#include <memory>
#include <system_error>
#include <thread>

#include "convert/ConvertTexts.h"
#include "platform/FileErrors.h"
#include "platform/HeldFolderName.h"
#include "platform/Signals.h"
#include "text/Exception.h"
#include "text/FillText.h"

namespace fs = std::filesystem;

namespace orbel {

namespace {

TFolderHandle HoldProgramFolder(const fs::path& realProgramFolder, const fs::path& firstOutput) {
    std::optional<TFolderHandle> held = TFolderHandle::Open(realProgramFolder);
    if (!held) throw EFCreateError(firstOutput);
    return std::move(*held);
}

}  // namespace

TOutputFolders::TOutputFolders(const fs::path& realProgramFolder, const fs::path& firstOutput)
    : program_(HoldProgramFolder(realProgramFolder, firstOutput)) {}

const TFolderHandle& TOutputFolders::Waiting(const TPlannedOutput& output) {
    return Hold(output, false);
}

const TFolderHandle& TOutputFolders::Made(const TPlannedOutput& output) {
    return Hold(output, true);
}

// Walks the output's folder a name at a time from the program folder. A
// missing folder ends the walk at the one before it, or is made; something
// else in a folder's place (a file, a link put there since the checks) is
// never written into.
const TFolderHandle& TOutputFolders::Hold(const TPlannedOutput& output, bool make) {
    const TFolderHandle* folder = &program_;
    fs::path relative;
    size_t index = 0;
    for (const fs::path& name : output.folder) {
        if (name.empty() || name == ".") continue;
        relative /= name;
        const bool makeable = make && index >= output.makeableFrom;
        ++index;
        if (const auto held = held_.find(relative); held != held_.end()) {
            folder = &held->second;
            continue;
        }
        std::optional<TFolderHandle> next = folder->Sub(name, makeable ? TIfMissing::Make : TIfMissing::Fail);
        if (!next) {
            std::error_code ec;
            if (make || fs::exists(fs::symlink_status(program_.Path() / relative, ec)))
                throw EFCreateError(output.path);
            return *folder;
        }
        folder = &held_.emplace(relative, std::move(*next)).first->second;
    }
    return *folder;
}

namespace {

// The old output at the name, moved aside through the held folder; its
// errors name the output as the user knows it.
std::unique_ptr<TKeptAside> KeepAside(const TPlannedOutput& output, const TFolderHandle& folder) {
    const fs::path held = NameOfHeldFolder(folder);
    if (held.empty()) throw EFCreateError(output.path);
    try {
        return std::make_unique<TKeptAside>(held / output.path.filename());
    } catch (const EFCreateError&) {
        throw EFCreateError(output.path);
    }
}

void Probe(const TCommitProbe& probe, size_t step) {
    if (probe) probe(step);
}

// Every output's bytes put on the disk, each synced on a thread of its own,
// so that the disk takes them together rather than one after the other;
// every thread is joined before this returns or throws. A thread that
// cannot be started leaves its output to be synced here. The first failure
// in list order is raised. The threads take no interrupt, which the run's
// own thread handles.
void SyncOutputs(std::vector<TPlannedOutput>& outputs) {
    std::vector<std::exception_ptr> failures(outputs.size());
    const std::thread::id caller = std::this_thread::get_id();
    const auto sync = [&outputs, &failures, caller](size_t k) {
        try {
            if (std::this_thread::get_id() != caller) BlockInterruptsOnThisThread();
            outputs[k].file->Sync();
        } catch (...) {
            failures[k] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> syncs;
        syncs.reserve(outputs.size());
        for (size_t k = 0; k < outputs.size(); ++k) {
            try {
                syncs.emplace_back(sync, k);
            } catch (const std::system_error&) {
                sync(k);
            }
        }
    }
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

}  // namespace

void CommitOutputs(std::vector<TPlannedOutput>& outputs, TOutputFolders& folders, const TCommitProbe& probe) {
    SyncOutputs(outputs);
    std::vector<const TFolderHandle*> targets;
    for (TPlannedOutput& output : outputs) {
        targets.push_back(&folders.Made(output));
        output.file->CheckCommit();
    }
    // Nothing in here may throw past the step: the interrupts held back are
    // let through when it returns, and the failure is raised after.
    std::exception_ptr failure;
    std::string failureMessage;
    std::vector<fs::path> stillKept;  // old outputs that could not take their names again
    WithInterruptsDeferred([&] {
        std::vector<std::unique_ptr<TKeptAside>> kept;
        size_t taken = 0;  // outputs that have taken their names
        try {
            for (size_t k = 0; k < outputs.size(); ++k) {
                kept.push_back(KeepAside(outputs[k], *targets[k]));
                Probe(probe, 2 * k);
                outputs[k].file->Commit(*targets[k]);
                ++taken;
                Probe(probe, 2 * k + 1);
            }
            for (const std::unique_ptr<TKeptAside>& old : kept) old->Release();
        } catch (...) {
            failure = std::current_exception();
            failureMessage = CurrentErrorMessage();
            // The last first, so that each name goes back to what it held.
            for (size_t k = kept.size(); k-- > 0;)
                if (!kept[k]->PutBack(k < taken)) stillKept.push_back(kept[k]->KeptName());
        }
    });
    if (!stillKept.empty()) {
        std::string names;
        for (const fs::path& name : stillKept) names += (names.empty() ? "" : "、") + DisplayPath(name);
        throw EConversionRefused(TConversionRefusal::OldOutputsKept,
                                 FillText(kOldOutputsKeptText, {failureMessage, names}));
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace orbel
