#pragma once
// What a file carries besides its bytes and permissions, and what keeps it
// from being replaced: extended attributes (an access control list among
// them) and the marks of the file system or of another program that refuse
// a new file in its place. Each system has its own implementation file.
#include <cstdint>
#include <filesystem>

namespace orbel {

// Gives the open file `handle` every extended attribute of `model`, the
// access control list included. True when all were set or the file system
// keeps none; false when one could not be read or set, so that a copy
// never silently opens up, or shuts out, what the original did not.
bool CopyExtendedAttributes(const std::filesystem::path& model, std::intptr_t handle);

enum class TReplaceBlocker {
    None,
    Protected,  // marked append-only or immutable: no rename may replace it
    InUse,      // another program holds it open (on Windows, with any sharing)
};

// What would make replacing the existing file fail, asked before anything
// is written in its place.
TReplaceBlocker ReplaceBlockerOf(const std::filesystem::path& path);

}  // namespace orbel
