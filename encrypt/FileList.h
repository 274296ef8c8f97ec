#pragma once
// The Encrypt page's file list as it is saved: a line list of paths, one an
// entry, in code page 932 on every system, read by the window and by the
// command line alike. Its lines turn into paths and back only here.
#include <filesystem>
#include <vector>

#include "core/OrbelErrors.h"
#include "platform/LineFiles.h"

namespace orbel {

// A list file whose entries cannot be trusted as the names it lists.
class EFileListRefused : public EOrbelError {
public:
    using EOrbelError::EOrbelError;
};

// The entries of the list file in order (an empty line is an empty path).
// A NUL byte would end the list there and drop the entries after it
// unnoticed, and a control byte is no part of a name someone meant: either
// refuses the whole list with EFileListRefused, naming the line, before any
// entry is used. Throws the file errors of LoadLines.
std::vector<std::filesystem::path> LoadFileList(const std::filesystem::path& path);

// Writes nothing and throws EFileListRefused, naming the entry, when a name
// would not load back as itself: a character code page 932 lacks, bytes of
// a POSIX name that are no UTF-8, a line break or another control byte.
// Throws the file errors of SaveLines.
void SaveFileList(const std::filesystem::path& path, const std::vector<std::filesystem::path>& files);

}  // namespace orbel
