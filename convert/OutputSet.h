#pragma once
// The files a conversion writes, as one list: the seven data files and the
// control file, each with the folder it goes to, checked once and committed
// in this order as one step.
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "convert/ConversionRun.h"
#include "platform/FileIO.h"
#include "platform/FolderHandle.h"

namespace orbel {

struct TPlannedOutput {
    std::u16string name;           // as the control file leads to it, under the program folder
    std::filesystem::path path;    // the program folder and that name
    std::filesystem::path folder;  // its folder's real path, relative to the program folder
    // The components of `folder` from this one on may be made once the
    // author confirms: the data folder's last and those of a slot's name.
    size_t makeableFrom = 0;
    std::optional<TAtomicFile> file;  // the converted file, waiting for its commit
};

// The folders the outputs go to, held from the checks to the last rename:
// every temporary is made, and every output takes its name, in these very
// folders, so that a folder swapped for a link meanwhile leads nothing
// outside the program folder. Each is reached from the program folder
// name by name along its real path, never through a link.
class TOutputFolders {
public:
    // Throws EFCreateError naming `firstOutput` when the program folder
    // cannot be held.
    TOutputFolders(const std::filesystem::path& realProgramFolder, const std::filesystem::path& firstOutput);

    const TFolderHandle& Program() const { return program_; }
    // Where an output's temporary waits: its folder, or, while that is still
    // to be made, the nearest folder on the way to it. Throws EFCreateError
    // when something that is no folder of ours stands in the way.
    const TFolderHandle& Waiting(const TPlannedOutput& output);
    // The output's folder, the missing ones made now (only those the
    // output may make). Throws EFCreateError when it cannot be had.
    const TFolderHandle& Made(const TPlannedOutput& output);

private:
    const TFolderHandle& Hold(const TPlannedOutput& output, bool make);

    TFolderHandle program_;
    std::map<std::filesystem::path, TFolderHandle> held_;  // by their path relative to the program folder
};

// Renames every output's temporary into its folder, in list order. Every
// check the renames meet is made first (every output synced, their syncs
// waiting for the disk together; the folders made, every commit checked);
// then, as one step with interrupts held back, each old output
// is moved aside, the new one takes its name, and only when all have, the
// old ones go. A failure in that step puts every old output back and
// removes the new ones, so the set is the old one or the new one whole.
void CommitOutputs(std::vector<TPlannedOutput>& outputs, TOutputFolders& folders, const TCommitProbe& probe);

}  // namespace orbel
