#include "convert/ConversionRun.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <vector>

#include "convert/ConversionRules.h"
#include "convert/ConversionTables.h"
#include "convert/ConvertTexts.h"
#include "convert/LineConverter.h"
#include "convert/OutputSet.h"
#include "platform/FileErrors.h"
#include "platform/FileIO.h"
#include "platform/FileSystem.h"
#include "platform/LineFiles.h"
#include "platform/NativePath.h"
#include "platform/Paths.h"
#include "platform/PlatformTexts.h"
#include "platform/SameName.h"
#include "text/Blanks.h"
#include "text/CodePage932.h"
#include "text/FillText.h"
#include "text/Unicode.h"

namespace fs = std::filesystem;

namespace orbel {

namespace {

using conversion::kSlotKeys;
constexpr size_t kSlotCount = kSlotKeys.size();

// The basic file's lines by index; line 0 is not read.
constexpr size_t kNameLine = 1;
constexpr size_t kDataFolderLine = 2;
constexpr size_t kFirstSlotLine = 3;  // one data file name per slot, in slot order
constexpr size_t kDefaultBitmapLine = kFirstSlotLine + kSlotCount;
constexpr size_t kMinimumLines = kDefaultBitmapLine + 1;
// The balloon settings, which may be missing, are only looked at for being
// there: all of them given, none empty.
constexpr size_t kFirstBalloonLine = kDefaultBitmapLine + 1;
constexpr size_t kBalloonLineCount = 3;

struct TSlot {
    std::u16string fileName;    // as the basic file names it
    std::u16string outputName;  // with the extension ".obd"
    TAnsiText outputAnsi;       // the same in the basic file's own bytes
    fs::path inputPath;         // the file read, or the path found missing
    bool found = false;
    std::optional<TLineReader> input;  // opened before anything is written
};

struct TRunState {
    TAnsiText name;
    std::u16string dataFolder;
    TAnsiText dataFolderAnsi;  // as the basic file holds it, for the control file
    TAnsiText defaultBitmap;
    bool balloon = false;
    std::array<TSlot, kSlotCount> slots;
};

// The control file comes after the seven data files in the list of outputs.
constexpr size_t kControlOutput = kSlotCount;

// The blanks are single bytes, never the second byte of a character.
TAnsiView TrimBlanksAndNuls(TAnsiView text) {
    const std::string_view bytes = text.Bytes();
    size_t begin = 0;
    size_t end = bytes.size();
    while (begin < end && IsBlankOrNul(bytes[begin])) ++begin;
    while (end > begin && IsBlankOrNul(bytes[end - 1])) --end;
    return TAnsiView::FromBytes(bytes.substr(begin, end - begin));
}

[[noreturn]] void RefuseNul(const fs::path& path) {
    throw EConversionRefused(TConversionRefusal::InputHasNul, FillText(kInputHasNulText, {DisplayPath(path)}));
}

TLineList LoadWhole(const fs::path& path) {
    TLineText text = LoadLines(path);
    if (text.cutAtNul) RefuseNul(path);
    return std::move(text.lines);
}

// The outputs are files the run names itself: never written through a link.
TWriteRules OutputRules() {
    TWriteRules rules;
    rules.followLink = false;
    return rules;
}

[[noreturn]] void RefuseOutside(const std::string& shown) {
    throw EConversionRefused(TConversionRefusal::OutputOutside, FillText(kOutputOutsideText, {shown}));
}

// Output names must stay inside the program folder.
void RefuseEscapingName(std::u16string_view name) {
    if (EscapesFolder(name)) RefuseOutside(VisibleText(Utf16ToUtf8(name)));
}

std::string Shown(std::u16string_view name) {
    return VisibleText(Utf16ToUtf8(name));
}

std::string NameFaultReason(const TWindowsNameCheck& check) {
    switch (check.fault) {
        case TWindowsNameFault::Character:
            return FillText(kNameCharacterReason, {Shown(check.part)});
        case TWindowsNameFault::ControlCharacter:
            return FillText(kNameControlReason, {Shown(check.part)});
        case TWindowsNameFault::DeviceName:
            return FillText(kNameDeviceReason, {Shown(check.part)});
        case TWindowsNameFault::TrailingDotOrSpace:
        case TWindowsNameFault::None:
            break;
    }
    return std::string(kNameTrailingReason);
}

// The output as a refusal names it: its slot's key and the name the slot
// gives, or the control file.
std::string OutputSubject(const TRunState& run, size_t k) {
    if (k == kControlOutput) return std::string(kControlOutputText);
    return FillText(kSlotOutputText, {AnsiToUtf8(kSlotKeys[k]), Shown(run.slots[k].fileName)});
}

// Every name the run makes must be one Windows can create, where the engine
// reads them: the data folder's, each slot's output name with its folder
// part, and the control file's.
void RefuseNamesWindowsCannotHave(const TRunState& run, const std::u16string& controlName) {
    if (const TWindowsNameCheck check = CheckWindowsName(run.dataFolder); check.fault != TWindowsNameFault::None)
        throw EConversionRefused(TConversionRefusal::DataFolderName,
                                 FillText(kDataFolderNameRefusedText, {Shown(run.dataFolder), NameFaultReason(check)}));
    for (size_t k = 0; k < kSlotCount; ++k) {
        const std::u16string& name = run.slots[k].outputName;
        if (const TWindowsNameCheck check = CheckWindowsName(name); check.fault != TWindowsNameFault::None)
            throw EConversionRefused(
                TConversionRefusal::SlotName,
                FillText(kSlotNameRefusedText, {OutputSubject(run, k), Shown(name), NameFaultReason(check)}));
    }
    if (const TWindowsNameCheck check = CheckWindowsComponent(controlName); check.fault != TWindowsNameFault::None)
        throw EConversionRefused(TConversionRefusal::ControlName,
                                 FillText(kControlNameRefusedText, {Shown(controlName), NameFaultReason(check)}));
}

bool IsInside(const fs::path& path, const fs::path& folder) {
    const auto [end, at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

fs::path RealPath(const fs::path& path) {
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? fs::path() : real;
}

// An output is written under its own name, inside the program folder: a
// link in its place or a linked folder that leads outside would take the
// write elsewhere.
void RefuseLinkedOutput(const fs::path& output, const fs::path& programFolder) {
    if (const auto link = LinkRefusalAt(output))
        throw EConversionRefused(
            link->loop ? TConversionRefusal::OutputLinkLoop : TConversionRefusal::OutputLink,
            FillText(link->loop ? kOutputLinkLoopText : kOutputLinkText, {DisplayPath(output), link->reason}));
    const fs::path folder = RealPath(output.parent_path());
    // NOLINTNEXTLINE(readability-suspicious-call-argument): the output's folder is the path asked about
    if (folder.empty() || !IsInside(folder, programFolder)) RefuseOutside(DisplayPath(output));
}

// The folders that are names and not "." or a final empty one.
size_t NamedFolders(const fs::path& relative) {
    return static_cast<size_t>(
        std::ranges::count_if(relative, [](const fs::path& name) { return !name.empty() && name != "."; }));
}

// Two outputs collide when they are one file here (SameName.h) or would be
// one file on Windows, where the engine reads them: one of them would be
// left unwritten and the control file would list it all the same.
void RefuseCollidingOutputs(const TRunState& run, const std::vector<TPlannedOutput>& outputs) {
    for (size_t k = 0; k < outputs.size(); ++k)
        for (size_t j = 0; j < k; ++j)
            if (SameFile(outputs[j].path, outputs[k].path) ||
                WindowsNameKey(outputs[j].name) == WindowsNameKey(outputs[k].name))
                throw EConversionRefused(TConversionRefusal::OutputsCollide,
                                         FillText(kOutputsCollideText, {OutputSubject(run, j), OutputSubject(run, k),
                                                                        DisplayPath(outputs[k].path)}));
}

// Locks the folders the run writes into, so that no other run changes them
// meanwhile.
// Locked, a folder is then cleared of what a run cut short left there: an old
// output kept aside is put back where its name is free, and one whose name
// holds an output again is named to the author, who alone can tell which
// of the two to keep.
void LockFolder(TFolderLocks& locks, const fs::path& folder) {
    if (!locks.Lock(folder))
        throw EConversionRefused(TConversionRefusal::FolderBusy, FillText(kFolderBusyText, {DisplayPath(folder)}));
    for (const TKeptLeftover& left : RecoverKeptFiles(folder)) {
        if (left.from.empty())
            throw EConversionRefused(TConversionRefusal::KeptFileLeft,
                                     FillText(kKeptOldFileLeftText, {DisplayPath(left.kept)}));
        throw EConversionRefused(TConversionRefusal::KeptFileLeft,
                                 FillText(kKeptOutputLeftText, {DisplayPath(left.kept), DisplayPath(left.from)}));
    }
}

// A name longer than its file system takes is told as such wherever it
// stands in the output's path (the data folder's name included), before the
// checks that resolve the path would take it for one that leads elsewhere.
// The names below the program folder are measured by its file system's limit.
void RefuseLongNames(const fs::path& programFolder, const fs::path& relative, const fs::path& output) {
    for (const fs::path& name : relative)
        if (!NameFits(programFolder / name)) throw EFCreateError(output, kNameTooLongReason);
}

// Outputs go into the program folder: one that is missing or is no folder
// is named as such, not through the first output that cannot be made in it.
void RefuseMissingProgramFolder(const fs::path& programFolder) {
    std::error_code ec;
    const fs::file_status status = fs::status(programFolder, ec);
    if (!fs::exists(status))
        throw EConversionRefused(TConversionRefusal::NoProgramFolder,
                                 FillText(kNoProgramFolderText, {DisplayPath(programFolder)}));
    if (!fs::is_directory(status))
        throw EConversionRefused(TConversionRefusal::ProgramFolderNotFolder,
                                 FillText(kProgramFolderNotFolderText, {DisplayPath(programFolder)}));
}

bool HasBalloonSettings(const TLineList& lines) {
    if (lines.size() < kFirstBalloonLine + kBalloonLineCount) return false;
    for (size_t i = kFirstBalloonLine; i < kFirstBalloonLine + kBalloonLineCount; ++i)
        if (lines[i].empty()) return false;
    return true;
}

void TakeBasicFields(const TLineList& lines, TRunState& run) {
    run.name = TrimBlanksAndNuls(lines[kNameLine]);
    run.dataFolderAnsi = ExcludeAnsiTrailingDelimiter(lines[kDataFolderLine]);
    run.dataFolder = Cp932ToUnicode(run.dataFolderAnsi);
    for (size_t k = 0; k < kSlotCount; ++k) {
        const TAnsiView fileName = lines[kFirstSlotLine + k];
        run.slots[k].fileName = Cp932ToUnicode(fileName);
        run.slots[k].outputName = ChangeFileExt(run.slots[k].fileName, u".obd");
        run.slots[k].outputAnsi = ChangeAnsiFileExt(fileName, ".obd");
    }
    run.defaultBitmap = lines[kDefaultBitmapLine];
    run.balloon = HasBalloonSettings(lines);
}

// In place: ".bmp" takes as many bytes as ".gif".
void ReplaceGifWithBmp(std::span<char> line) {
    const std::string_view bytes(line.data(), line.size());
    for (size_t i = FindGifExtension(bytes); i != std::string_view::npos; i = FindGifExtension(bytes, i + 1))
        std::ranges::copy(kBmpExtension, line.begin() + static_cast<std::ptrdiff_t>(i));
}

void FindInput(const fs::path& inputFolder, const std::u16string& dataFolder, TSlot& slot) {
    const fs::path relative = AppendWindowsName({}, dataFolder + u"\\" + slot.fileName);
    slot.inputPath = ResolveLetterCase(inputFolder, relative);
    slot.found = FileExists(slot.inputPath);
    if (slot.found) slot.input.emplace(slot.inputPath, kInputLimit);
}

// Each line is written as it is converted, so the run holds one line at a
// time, however long the file.
void ConvertSlot(TConversionHost& host, bool replaceGif, TSlot& slot, TAtomicFile& output) {
    if (!slot.found) {
        host.Log(FillText(kLogNotFoundText, {DisplayPath(slot.inputPath)}));
        return;
    }
    host.Log(FillText(kLogOpenText, {DisplayPath(slot.inputPath)}));
    TLineConverter converter;
    TAnsiText line;
    TConvertedLine result;
    for (size_t i = 0; slot.input->Next(line); ++i) {
        converter.ConvertLine(line, result);
        if (replaceGif) ReplaceGifWithBmp(result.line.MutableBytes());
        output.WriteLine(result.line);
        if (!result.warnings.empty())
            host.Log(FillText(kLogLineText, {std::to_string(i), AnsiToUtf8(result.warnings)}));
    }
    if (slot.input->CutAtNul()) RefuseNul(slot.inputPath);
    slot.input.reset();
    // Written whole, the output holds no memory while the others are written.
    output.Flush();
}

// The run must never write over one of the files it read.
void RefuseOverwritingInput(const fs::path& output, const std::vector<fs::path>& inputs) {
    for (const fs::path& input : inputs)
        if (SameFile(output, input))
            throw EConversionRefused(TConversionRefusal::OutputIsInput,
                                     FillText(kOutputIsInputText, {DisplayPath(output)}));
}

// Each key on a line of its own, then its value.
TLineList ControlFile(const TRunState& run) {
    TLineList lines;
    const auto add = [&lines](TAnsiView key, TAnsiView value) {
        lines.push_back(key);
        lines.push_back(value);
    };
    add("version", "211");
    add("name", run.name);
    add("folder", run.dataFolderAnsi);
    add("defaultbitmap", run.defaultBitmap);
    add("transparentbitmap", "false");
    for (size_t k = 0; k < kSlotCount; ++k) add(kSlotKeys[k], run.slots[k].outputAnsi);
    return lines;
}

// The one list of outputs, in commit order: each slot's output where the
// control file leads to it (the data folder and the output name, folder
// part included), then the control file in the program folder.
std::vector<TPlannedOutput> PlanOutputs(const TRunState& run, const TConversionRequest& request) {
    std::vector<TPlannedOutput> outputs(kSlotCount + 1);
    for (size_t k = 0; k < kSlotCount; ++k) {
        outputs[k].name = run.dataFolder + u"\\" + run.slots[k].outputName;
        outputs[k].path = AppendWindowsName(request.programFolder, outputs[k].name);
    }
    outputs[kControlOutput].path = ControlFilePath(request);
    outputs[kControlOutput].name = PathToText(outputs[kControlOutput].path.filename());
    return outputs;
}

// Each output passes the same checks, and learns its folder's real path
// under the program folder and which of its folders may be made: from the
// data folder's last name on.
void CheckOutputs(const TRunState& run, const TConversionRequest& request, const fs::path& realProgramFolder,
                  std::vector<TPlannedOutput>& outputs) {
    std::vector<fs::path> inputs = {request.basicFile};
    for (const TSlot& slot : run.slots)
        if (slot.found) inputs.push_back(slot.inputPath);
    const fs::path dataFolder = RealPath(AppendWindowsName(request.programFolder, run.dataFolder));
    const size_t dataNames = NamedFolders(dataFolder.lexically_relative(realProgramFolder));
    for (size_t k = 0; k < outputs.size(); ++k) {
        TPlannedOutput& output = outputs[k];
        const fs::path relative = k == kControlOutput ? output.path.filename() : AppendWindowsName({}, output.name);
        RefuseLongNames(request.programFolder, relative, output.path);
        RefuseLinkedOutput(output.path, realProgramFolder);
        RefuseOverwritingInput(output.path, inputs);
        output.folder = RealPath(output.path.parent_path()).lexically_relative(realProgramFolder);
        output.makeableFrom = k == kControlOutput ? NamedFolders(output.folder) : std::max<size_t>(dataNames, 1) - 1;
    }
    RefuseCollidingOutputs(run, outputs);
}

// The data folder as the control file names it.
fs::path WrittenDataFolder(const fs::path& programFolder, const std::u16string& dataFolder) {
    const fs::path folder = AppendWindowsName(programFolder, dataFolder);
    return folder.has_filename() ? folder : folder.parent_path();
}

}  // namespace

namespace {

TConversionOutcome RunConversion(const TConversionRequest& request, TConversionHost& host, const TCommitProbe& probe) {
    TRunState run;
    const TLineList basic = LoadWhole(request.basicFile);
    if (basic.size() < kMinimumLines) {
        host.Log(std::string(kTooShortText));
        return TConversionOutcome::Stopped;
    }
    TakeBasicFields(basic, run);
    RefuseEscapingName(run.dataFolder);
    for (const TSlot& slot : run.slots) RefuseEscapingName(slot.outputName);
    std::vector<TPlannedOutput> outputs = PlanOutputs(run, request);
    RefuseNamesWindowsCannotHave(run, outputs[kControlOutput].name);

    const fs::path inputFolder = request.basicFile.parent_path();
    for (TSlot& slot : run.slots) FindInput(inputFolder, run.dataFolder, slot);

    const fs::path& programFolder = request.programFolder;
    RefuseMissingProgramFolder(programFolder);
    const fs::path realProgramFolder = RealPath(programFolder);
    CheckOutputs(run, request, realProgramFolder, outputs);

    // The converted files wait as temporaries beside their targets, or in the
    // nearest folder on the way while theirs is still to be made; a refusal,
    // an error or Cancel removes them, and OK renames them into place.
    TFolderLocks locks;
    for (const TPlannedOutput& output : outputs) LockFolder(locks, output.path.parent_path());
    TOutputFolders folders(realProgramFolder, outputs[0].path);
    for (TPlannedOutput& output : outputs) output.file.emplace(output.path, OutputRules(), &folders.Waiting(output));
    for (size_t k = 0; k < kSlotCount; ++k)
        ConvertSlot(host, request.replaceGifWithBmp, run.slots[k], *outputs[k].file);
    for (const TAnsiView line : ControlFile(run)) outputs[kControlOutput].file->WriteLine(line);
    outputs[kControlOutput].file->Flush();
    if (run.balloon) {
        host.Log(std::string(kBalloonAttention1Text));
        host.Log(std::string(kBalloonAttention2Text));
    }

    host.FlushLog();
    if (!host.Confirm(std::string(kConfirmationText))) return TConversionOutcome::Cancelled;

    for (const TPlannedOutput& output : outputs) {
        folders.Made(output);
        LockFolder(locks, output.path.parent_path());
    }
    CommitOutputs(outputs, folders, probe);
    host.Log(FillText(kLogWrittenText, {DisplayPath(outputs[kControlOutput].path),
                                        DisplayPath(WrittenDataFolder(programFolder, run.dataFolder))}));
    host.FlushLog();
    host.ShowMessage(std::string(kWrittenText));
    return TConversionOutcome::Written;
}

// The error that ends the run is what the caller reports: a failure to show
// the log meanwhile must not take its place.
void FlushLogBeforeError(TConversionHost& host) noexcept {
    try {
        host.FlushLog();
    } catch (...) {  // NOLINT(bugprone-empty-catch): the run's own error is on its way
    }
}

}  // namespace

fs::path ControlFilePath(const TConversionRequest& request) {
    return request.programFolder / ChangeFileExt(request.basicFile.filename(), ".obc");
}

TConversionOutcome ConversionRun(const TConversionRequest& request, TConversionHost& host, const TCommitProbe& probe) {
    try {
        const TConversionOutcome outcome = RunConversion(request, host, probe);
        host.FlushLog();
        return outcome;
    } catch (...) {
        FlushLogBeforeError(host);
        throw;
    }
}

}  // namespace orbel
