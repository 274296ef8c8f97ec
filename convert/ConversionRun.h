#pragma once
// The conversion of a whole 2.00 personality: reads its basic file and seven
// data files, logs what needs the author's attention, and after confirmation
// writes the 2.11 control file and data files into the program folder.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "core/OrbelErrors.h"

namespace orbel {

// What one run converts and where it writes: chosen by whoever drives the
// run (the window, a command line, a test) before it starts.
struct TConversionRequest {
    std::filesystem::path basicFile;
    // Every ".gif" in the converted lines becomes ".bmp".
    bool replaceGifWithBmp = true;
    // Where the control file and the data folder are written.
    std::filesystem::path programFolder;
};

// What the run calls back while it works. Texts are UTF-8; a log entry may
// hold CR LF and then shows as several lines.
class TConversionHost {
public:
    virtual ~TConversionHost() = default;
    // A host may gather the entries (TLogBuffer) until FlushLog.
    virtual void Log(const std::string& entry) = 0;
    // Shows every entry logged so far. The run calls it before Confirm and
    // ShowMessage, when it returns and when an error leaves it, so that the
    // author reads the whole log before each question and each message.
    virtual void FlushLog() {}
    virtual bool Confirm(const std::string& text) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
};

enum class TConversionOutcome {
    Written,    // every output file was written
    Cancelled,  // the author did not confirm
    Stopped,    // the basic file was too short; nothing written
};

// What a refusal of the run refuses, one kind for each of its sentences, so
// that a caller or a test tells refusals apart without reading their text.
enum class TConversionRefusal {
    InputHasNul,             // an input file holds a NUL byte
    OutputOutside,           // an output name leads out of the program folder
    DataFolderName,          // Windows refuses the data folder's name
    SlotName,                // Windows refuses a data file's output name
    ControlName,             // Windows refuses the control file's name
    OutputLink,              // an output name is a link
    OutputLinkLoop,          // an output name lies in a link loop
    OutputsCollide,          // two outputs would be one file
    FolderBusy,              // another process holds a folder the run writes into
    KeptFileLeft,            // an old file a run cut short left aside
    NoProgramFolder,         // the program folder does not exist
    ProgramFolderNotFolder,  // the program folder is no folder
    OutputIsInput,           // an output is one of the files read
    OldOutputsKept,          // a failed commit could not put old outputs back
};

// A personality the run refuses to convert because writing it would lose or
// misplace data; raised before anything is written.
class EConversionRefused : public EOrbelError {
public:
    EConversionRefused(TConversionRefusal kind, std::string message) : EOrbelError(std::move(message)), kind_(kind) {}
    TConversionRefusal Kind() const { return kind_; }

private:
    TConversionRefusal kind_;
};

// Where the run of `request` writes its control file: the basic file's name
// with the extension ".obc", in the program folder.
std::filesystem::path ControlFilePath(const TConversionRequest& request);

// Called inside the commit, where interrupts are held back, at each of its
// steps: 2k once output k's old file is moved aside, 2k + 1 once output k
// has taken its name (outputs in commit order: the slots 0 to 6, then the
// control file). What it throws fails the commit at that step. Tests stop a
// commit there; the window and the command line pass none.
using TCommitProbe = std::function<void(size_t step)>;

// File errors (EFOpenError, EFCreateError, EWriteError) and EConversionRefused
// end the run and propagate to the caller.
TConversionOutcome ConversionRun(const TConversionRequest& request, TConversionHost& host,
                                 const TCommitProbe& probe = {});

}  // namespace orbel
