#pragma once
// A name for a held folder (FolderHandle.h) that leads to that very folder,
// for the path-based file services (TKeptAside) to work in it. Each system
// has its own implementation file.
#include <filesystem>

#include "platform/FolderHandle.h"

namespace orbel {

// A name that leads to the held folder itself, whatever its own name leads
// to by now: on Linux the process's own entry for the open folder
// (/proc/self/fd/N), else its name while that still leads to it; on Windows
// its name, which no process can change while it is held. Empty when no name
// leads to it.
std::filesystem::path NameOfHeldFolder(const TFolderHandle& folder);

}  // namespace orbel
