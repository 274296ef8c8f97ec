#include "convert/ConversionRun.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <vector>

#include "convert/ConversionTables.h"
#include "convert/ConvertTexts.h"
#include "convert/LineConverter.h"
#include "platform/FileErrors.h"
#include "platform/FileIO.h"
#include "platform/FileSystem.h"
#include "platform/FolderHandle.h"
#include "platform/LineFiles.h"
#include "platform/Paths.h"
#include "platform/PlatformTexts.h"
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
    std::optional<TLineReader> input;   // opened before anything is written
    std::optional<TAtomicFile> output;  // converted, waiting for the author's confirmation
};

struct TRunState {
    TAnsiText name;
    std::u16string dataFolder;
    TAnsiText dataFolderAnsi;  // as the basic file holds it, for the control file
    TAnsiText defaultBitmap;
    bool balloon = false;
    std::array<TSlot, kSlotCount> slots;
};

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
    throw EConversionRefused(FillText(kInputHasNulText, {DisplayPath(path)}));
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
    throw EConversionRefused(FillText(kOutputOutsideText, {shown}));
}

// Output names must stay inside the program folder.
void RefuseEscapingName(std::u16string_view name) {
    if (EscapesFolder(name)) RefuseOutside(VisibleText(Utf16ToUtf8(name)));
}

bool IsInside(const fs::path& path, const fs::path& folder) {
    const auto [end, at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

// An output is written under its own name, inside the program folder: a
// link in its place or a linked folder that leads outside would take the
// write elsewhere.
void RefuseLinkedOutput(const fs::path& output, const fs::path& programFolder) {
    if (const auto link = LinkRefusalAt(output))
        throw EConversionRefused(
            FillText(link->loop ? kOutputLinkLoopText : kOutputLinkText, {DisplayPath(output), link->reason}));
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(fs::absolute(output.parent_path(), ec), ec);
    // NOLINTNEXTLINE(readability-suspicious-call-argument): the output's folder is the path asked about
    if (ec || !IsInside(folder, programFolder)) RefuseOutside(DisplayPath(output));
}

// Two slots with the same output name would leave one of them unwritten.
void RefuseCollidingOutputs(const TRunState& run, const std::array<fs::path, kSlotCount>& outputs) {
    for (size_t k = 0; k < kSlotCount; ++k)
        for (size_t j = 0; j < k; ++j)
            if (outputs[j].lexically_normal() == outputs[k].lexically_normal())
                throw EConversionRefused(FillText(
                    kOutputsCollideText, {AnsiToUtf8(kSlotKeys[j]), VisibleText(Utf16ToUtf8(run.slots[j].fileName)),
                                          AnsiToUtf8(kSlotKeys[k]), VisibleText(Utf16ToUtf8(run.slots[k].fileName)),
                                          DisplayPath(outputs[k])}));
}

// Locks the folders the run writes into, so that no other run changes them
// meanwhile.
void LockFolder(TFolderLocks& locks, const fs::path& folder) {
    if (!locks.Lock(folder)) throw EConversionRefused(FillText(kFolderBusyText, {DisplayPath(folder)}));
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
    if (!fs::exists(status)) throw EConversionRefused(FillText(kNoProgramFolderText, {DisplayPath(programFolder)}));
    if (!fs::is_directory(status))
        throw EConversionRefused(FillText(kProgramFolderNotFolderText, {DisplayPath(programFolder)}));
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
    constexpr std::string_view kBmp = ".bmp";
    const std::string_view bytes(line.data(), line.size());
    const auto lower = [&](size_t k) { return static_cast<char>(bytes[k] | 0x20); };
    for (size_t i = bytes.find('.'); i != std::string_view::npos && i + 4 <= bytes.size(); i = bytes.find('.', i + 1))
        if (lower(i + 1) == 'g' && lower(i + 2) == 'i' && lower(i + 3) == 'f')
            std::ranges::copy(kBmp, line.begin() + static_cast<std::ptrdiff_t>(i));
}

void FindInput(const fs::path& inputFolder, const std::u16string& dataFolder, TSlot& slot) {
    const fs::path relative = AppendWindowsName({}, dataFolder + u"\\" + slot.fileName);
    slot.inputPath = ResolveLetterCase(inputFolder, relative);
    slot.found = FileExists(slot.inputPath);
    if (slot.found) slot.input.emplace(slot.inputPath, kInputLimit);
}

// Each line is written as it is converted, so the run holds one line at a
// time, however long the file.
void ConvertSlot(TConversionHost& host, bool replaceGif, const fs::path& output, const TFolderHandle& waitingFolder,
                 TSlot& slot) {
    slot.output.emplace(output, OutputRules(), &waitingFolder);
    if (!slot.found) {
        host.Log(FillText(kLogNotFoundText, {DisplayPath(slot.inputPath)}));
        return;
    }
    host.Log(FillText(kLogOpenText, {DisplayPath(slot.inputPath)}));
    TLineConverter converter;
    TAnsiText line;
    for (size_t i = 0; slot.input->Next(line); ++i) {
        TConvertedLine result = converter.ConvertLine(line);
        if (replaceGif) ReplaceGifWithBmp(result.line.MutableBytes());
        slot.output->WriteLine(result.line);
        if (!result.warnings.empty())
            host.Log(FillText(kLogLineText, {std::to_string(i), AnsiToUtf8(result.warnings)}));
    }
    if (slot.input->CutAtNul()) RefuseNul(slot.inputPath);
    slot.input.reset();
}

// The run must never write over one of the files it read.
void RefuseOverwritingInput(const fs::path& output, const std::vector<fs::path>& inputs) {
    std::error_code ec;
    for (const fs::path& input : inputs) {
        if (fs::equivalent(output, input, ec))
            throw EConversionRefused(FillText(kOutputIsInputText, {DisplayPath(output)}));
    }
}

// The folders the outputs go to, held from the checks to the last rename:
// every temporary is made, and every output takes its name, in these very
// folders, so that a folder swapped for a link meanwhile leads nothing
// outside the program folder. The data folder is reached from the program
// folder name by name, never through a link, along its real path, which
// the checks found inside the program folder.
class TOutputFolders {
public:
    TOutputFolders(const fs::path& realProgramFolder, const fs::path& outputFolder, const fs::path& firstOutput)
        : program_(HoldProgramFolder(realProgramFolder, firstOutput)),
          dataRelative_(DataRelative(realProgramFolder, outputFolder, firstOutput)),
          firstOutput_(firstOutput),
          data_(HoldData(TIfMissing::Fail)) {
        std::error_code ec;
        // Something in the data folder's place that is no folder of ours
        // (a file, or a link put there since the checks) is never written into.
        if (!data_ && fs::exists(fs::symlink_status(program_.Path() / dataRelative_, ec)))
            throw EFCreateError(firstOutput_);
    }

    const TFolderHandle& Program() const { return program_; }
    // Where the converted files wait: the data folder, or the program folder
    // while the data folder is still to be made.
    const TFolderHandle& Waiting() const { return data_ ? *data_ : program_; }

    // The data folder, made now when it is missing (one level).
    const TFolderHandle& Data() {
        if (!data_) data_ = HoldData(TIfMissing::Make);
        if (!data_) throw EFCreateError(firstOutput_);
        return *data_;
    }

private:
    static TFolderHandle HoldProgramFolder(const fs::path& realProgramFolder, const fs::path& firstOutput) {
        std::optional<TFolderHandle> held = TFolderHandle::Open(realProgramFolder);
        if (!held) throw EFCreateError(firstOutput);
        return std::move(*held);
    }

    static fs::path DataRelative(const fs::path& realProgramFolder, const fs::path& outputFolder,
                                 const fs::path& firstOutput) {
        std::error_code ec;
        const fs::path real = fs::weakly_canonical(fs::absolute(outputFolder, ec), ec);
        if (ec || !IsInside(real, realProgramFolder)) RefuseOutside(DisplayPath(firstOutput));
        return real.lexically_relative(realProgramFolder);
    }

    // Only the last name may be made: a data folder whose parent is missing
    // is not made.
    std::optional<TFolderHandle> HoldData(TIfMissing ifMissing) const {
        std::optional<TFolderHandle> folder;
        for (auto name = dataRelative_.begin(); name != dataRelative_.end(); ++name) {
            const bool last = std::next(name) == dataRelative_.end();
            std::optional<TFolderHandle> next =
                (folder ? *folder : program_).Sub(*name, last ? ifMissing : TIfMissing::Fail);
            if (!next) return std::nullopt;
            folder = std::move(next);
        }
        return folder;
    }

    TFolderHandle program_;
    fs::path dataRelative_;  // "." when the data folder is the program folder
    fs::path firstOutput_;   // named when the data folder cannot be had
    std::optional<TFolderHandle> data_;
};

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

}  // namespace

fs::path ControlFilePath(const TConversionRequest& request) {
    return request.programFolder / ChangeFileExt(request.basicFile.filename(), ".obc");
}

TConversionOutcome ConversionRun(const TConversionRequest& request, TConversionHost& host) {
    TRunState run;
    const TLineList basic = LoadWhole(request.basicFile);
    if (basic.size() < kMinimumLines) {
        host.Log(std::string(kTooShortText));
        return TConversionOutcome::Stopped;
    }
    TakeBasicFields(basic, run);
    RefuseEscapingName(run.dataFolder);
    for (const TSlot& slot : run.slots) RefuseEscapingName(slot.outputName);

    const fs::path inputFolder = request.basicFile.parent_path();
    for (TSlot& slot : run.slots) FindInput(inputFolder, run.dataFolder, slot);

    const fs::path& programFolder = request.programFolder;
    RefuseMissingProgramFolder(programFolder);
    const fs::path controlPath = ControlFilePath(request);
    std::vector<fs::path> inputs = {request.basicFile};
    for (const TSlot& slot : run.slots)
        if (slot.found) inputs.push_back(slot.inputPath);
    std::error_code ec;
    const fs::path realProgramFolder = fs::weakly_canonical(fs::absolute(programFolder, ec), ec);
    std::array<fs::path, kSlotCount> outputs;
    for (size_t k = 0; k < kSlotCount; ++k) {
        const fs::path relative = AppendWindowsName({}, run.dataFolder + u"\\" + run.slots[k].outputName);
        outputs[k] = programFolder / relative;
        RefuseLongNames(programFolder, relative, outputs[k]);
        RefuseLinkedOutput(outputs[k], realProgramFolder);
        RefuseOverwritingInput(outputs[k], inputs);
    }
    RefuseCollidingOutputs(run, outputs);
    RefuseLongNames(programFolder, controlPath.filename(), controlPath);
    RefuseLinkedOutput(controlPath, realProgramFolder);
    RefuseOverwritingInput(controlPath, inputs);

    // The converted files wait as temporaries beside their targets, or in the
    // program folder while the data folder is still to be made; a refusal,
    // an error or Cancel removes them, and OK renames them into place.
    TFolderLocks locks;
    LockFolder(locks, programFolder);
    const fs::path outputFolder = AppendWindowsName(programFolder, run.dataFolder);
    LockFolder(locks, outputFolder);
    TOutputFolders folders(realProgramFolder, outputFolder, outputs[0]);
    for (size_t k = 0; k < kSlotCount; ++k)
        ConvertSlot(host, request.replaceGifWithBmp, outputs[k], folders.Waiting(), run.slots[k]);
    TAtomicFile control(controlPath, OutputRules(), &folders.Program());
    for (const TAnsiView line : ControlFile(run)) control.WriteLine(line);
    if (run.balloon) {
        host.Log(std::string(kBalloonAttention1Text));
        host.Log(std::string(kBalloonAttention2Text));
    }

    if (!host.Confirm(std::string(kConfirmationText))) return TConversionOutcome::Cancelled;

    const TFolderHandle& data = folders.Data();
    LockFolder(locks, outputFolder);
    // Every output is checked before the first takes its name, so that one
    // that cannot be replaced (read-only, a folder in its place) leaves all
    // the old ones as they were.
    for (TSlot& slot : run.slots) slot.output->CheckCommit();
    control.CheckCommit();
    for (TSlot& slot : run.slots) slot.output->Commit(data);
    control.Commit(folders.Program());
    host.ShowMessage(std::string(kWrittenText));
    return TConversionOutcome::Written;
}

}  // namespace orbel
