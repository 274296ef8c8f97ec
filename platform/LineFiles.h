#pragma once
// Line lists read from files and written to them: a file a line at a time
// (TLineReader), or whole (LoadLines, SaveLines). Lines split as SplitLines
// splits (text/LineList.h).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/FileIdentity.h"
#include "text/AnsiText.h"
#include "text/LineBreaks.h"
#include "text/LineList.h"

namespace orbel {

// Reads a file line by line, split as SplitLines splits, holding no more
// than the line and one block of the file.
class TLineReader {
public:
    // Throws EFOpenError when the file is missing, is a folder or cannot be
    // opened, and ETooLarge when its size is known and passes the limit.
    TLineReader(const std::filesystem::path& path, std::uintmax_t limit);
    ~TLineReader();
    TLineReader(const TLineReader&) = delete;
    TLineReader& operator=(const TLineReader&) = delete;

    // The next line into `line`; false at the end of the text, its end or a
    // NUL. Throws EFOpenError when reading fails and ETooLarge for a line
    // longer than the limit.
    bool Next(TAnsiText& line);
    // The same, with the line handed to `take` in the pieces it is read in
    // (each within one block, some perhaps empty), so that a reader need
    // not hold its bytes whole.
    bool NextInPieces(const std::function<void(TAnsiView)>& take);
    // Whether a NUL ended the text, once Next has returned false.
    bool CutAtNul() const { return cutAtNul_; }
    // Whether every line read so far was followed by CR LF, so that the
    // bytes read are those a line list writes for the lines.
    bool BreaksAreCrLf() const { return breaksAreCrLf_; }
    // The file being read, whatever name it has now.
    std::optional<TFileIdentity> Identity() const { return IdentityOf(file_); }
    // What ended the line Next gave last: the end of the text when it had
    // no break.
    TLineBreak LastBreak() const { return lastBreak_; }

private:
    bool Fill();
    template <class Take>
    bool ReadLine(Take&& take);

    std::filesystem::path path_;
    std::uintmax_t limit_;
    std::FILE* file_ = nullptr;
    std::string block_;
    size_t at_ = 0;
    TCrAtBlockEnd crAtBlockEnd_;  // a CR that ended a block, whose LF may begin the next
    bool ended_ = false;
    bool cutAtNul_ = false;
    bool breaksAreCrLf_ = true;
    TLineBreak lastBreak_ = TLineBreak::End;
};

// Reads no further than a NUL. Throws EFOpenError or ETooLarge (see
// ReadFileBytes).
TLineText LoadLines(const std::filesystem::path& path);

// Atomic; throws EFCreateError or EWriteError (see WriteFileAtomically).
void SaveLines(const std::filesystem::path& path, const TLineList& lines);

}  // namespace orbel
