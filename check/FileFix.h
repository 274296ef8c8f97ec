#pragma once
// The check's mechanical fixes applied in place: each file's edits made as
// its lines stream through the batch that enciphers files (encrypt/CryptBatch.h),
// so that a fixed file gets the same backup, refusals and commit.
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "check/Finding.h"
#include "text/AnsiText.h"

namespace orbel::check {

struct TFixOptions {
    std::optional<TAnsiText> key;  // enciphered files are fixed only with their key
    bool gif = false;              // ".gif" names become ".bmp" only when asked
};

// Whether `finding`'s fix is one that --fix makes.
bool FixApplies(const TFinding& finding, const TFixOptions& options);

// Whether a file with `finding` is one --fix leaves alone whatever its other
// findings: saved in another encoding, or holding a NUL (its end is not read).
bool FixBlocks(const TFinding& finding);

// The line's bytes with the edits made (columns count as the check counts
// them; a byte-order mark at the start of line 1 is one character when
// `markFirst`). Edits are in the order of their columns and do not overlap.
TAnsiText ApplyLineEdits(TAnsiView line, const std::vector<TEdit>& edits, bool markFirst);

// Makes the fixes of each file in `files` (control files by their
// extension, the others as data files), each file's fixes found by the
// check's own read of it, then written by the batch (RunFileBatch), `fixed`
// told of each file once it is done with the number of fixes made. The
// first refusal or error ends it as it ends the batch.
void FixFiles(const std::vector<std::filesystem::path>& files, const TFixOptions& options,
              const std::function<void(const std::filesystem::path&, size_t)>& fixed);

}  // namespace orbel::check
