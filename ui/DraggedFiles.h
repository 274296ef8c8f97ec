#pragma once
// The files among what a drag offers, read from its `file:` URLs.
#include <filesystem>
#include <vector>

class QMimeData;

namespace orbel {

// The files among what is dragged, in the order given; folders and anything
// that is not an existing local file are left out.
std::vector<std::filesystem::path> DraggedFiles(const QMimeData* data);

}  // namespace orbel
