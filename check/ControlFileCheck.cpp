#include "check/ControlFileCheck.h"

#include <array>
#include <optional>

#include "check/FindingKinds.h"
#include "convert/ConversionTables.h"
#include "platform/FileErrors.h"
#include "platform/FileIO.h"
#include "platform/LineFiles.h"
#include "platform/NativePath.h"
#include "platform/Paths.h"
#include "text/CodePage932.h"
#include "text/FillText.h"

namespace fs = std::filesystem;

namespace orbel::check {

namespace {

using conversion::kLeadingControlKeys;
using conversion::kSlotKeys;

constexpr size_t kKeyCount = kLeadingControlKeys.size() + kSlotKeys.size();
constexpr size_t kVersion = 0, kFolder = 2, kTransparent = 4, kFirstSlot = kLeadingControlKeys.size();

// Every key in the order a conversion writes them.
constexpr std::array<TAnsiView, kKeyCount> kControlKeys = [] {
    std::array<TAnsiView, kKeyCount> keys{};
    size_t k = 0;
    for (const TAnsiView key : kLeadingControlKeys) keys[k++] = key;
    for (const TAnsiView key : kSlotKeys) keys[k++] = key;
    return keys;
}();

struct TValue {
    TAnsiText text;
    size_t line = 0;  // of the value, or of the key when it has none; 0 while the key has not been read
    bool given = false;
};

std::string Shown(TAnsiView text) {
    return VisibleText(AnsiToUtf8(text));
}

class TControlFileCheck {
public:
    TControlFileCheck(const fs::path& path, const std::string& shown, TFindingSink& sink)
        : folder_(path.parent_path()), shown_(shown), sink_(sink) {
        ReadKeys(path);
    }

    std::vector<fs::path> Run() {
        for (size_t k = 0; k < kKeyCount; ++k)
            if (values_[k].line == 0) Report(0, kControlKeyMissing, {Shown(kControlKeys[k])});
        return DataFiles();
    }

private:
    // Key and value lines in pairs. A key out of order is one that a key
    // written before it should follow.
    void ReadKeys(const fs::path& path) {
        TLineReader reader(path, kInputLimit);
        TAnsiText key;
        TAnsiText value;
        size_t line = 0;
        std::optional<size_t> latest;  // the key furthest on in the order, of those read
        while (reader.Next(key)) {
            const size_t keyLine = ++line;
            const bool hasValue = reader.Next(value);
            line += hasValue;
            if (!hasValue) Report(keyLine, kControlValueMissing, {Shown(key)});
            const auto found =
                std::ranges::find_if(kControlKeys, [&](TAnsiView k) { return k.Bytes() == key.Bytes(); });
            if (found == kControlKeys.end()) {
                Report(keyLine, kControlKeyUnknown, {Shown(key)});
                continue;
            }
            const auto k = static_cast<size_t>(found - kControlKeys.begin());
            if (values_[k].line != 0) {
                Report(keyLine, kControlKeyRepeated, {Shown(key)});
                continue;
            }
            if (latest && k < *latest) Report(keyLine, kControlKeyOrder, {Shown(key), Shown(kControlKeys[*latest])});
            if (!latest || k > *latest) latest = k;
            values_[k] = {hasValue ? value : TAnsiText(), line, hasValue};
            if (hasValue) CheckValue(k);
        }
    }

    // The two values a conversion writes the same for every personality.
    void CheckValue(size_t k) {
        const std::string_view value = values_[k].text.Bytes();
        if (k == kVersion && value != "211") Report(values_[k].line, kControlVersion, {Shown(values_[k].text)});
        if (k == kTransparent && value != "true" && value != "false")
            Report(values_[k].line, kControlTransparent, {Shown(values_[k].text)});
    }

    // The data folder relative to the control file, and each data file in
    // it, found as Windows finds them: a name that exists only in another
    // letter case is a note.
    std::vector<fs::path> DataFiles() {
        std::vector<fs::path> files;
        if (!values_[kFolder].given) return files;
        const std::u16string folderName = Cp932ToUnicode(values_[kFolder].text);
        if (!Exists(AppendWindowsName({}, folderName), values_[kFolder], kFolderMissing, TEntry::Folder)) return files;
        for (size_t k = kFirstSlot; k < kKeyCount; ++k) {
            if (!values_[k].given) continue;
            const fs::path relative = AppendWindowsName({}, folderName + u"\\" + Cp932ToUnicode(values_[k].text));
            if (auto found = Exists(relative, values_[k], kDataFileMissing, TEntry::File)) files.push_back(*found);
        }
        return files;
    }

    enum class TEntry { File, Folder };

    std::optional<fs::path> Exists(const fs::path& relative, const TValue& value, const TFindingKind& missing,
                                   TEntry entry) {
        const fs::path exact = folder_ / relative;
        const fs::path found = ResolveLetterCase(folder_, relative);
        std::error_code ec;
        if (entry == TEntry::Folder ? !fs::is_directory(found, ec) : !FileExists(found)) {
            Report(value.line, missing, {DisplayPath(exact)});
            return std::nullopt;
        }
        if (found != exact) Report(value.line, kNameCase, {DisplayPath(exact), DisplayPath(found)});
        return found;
    }

    void Report(size_t line, const TFindingKind& kind, std::vector<std::string> values) {
        const std::vector<std::string_view> views(values.begin(), values.end());
        sink_.Report({shown_, line, line == 0 ? 0u : 1u, &kind, FillText(kind.text, views)});
    }

    fs::path folder_;
    const std::string& shown_;
    TFindingSink& sink_;
    std::array<TValue, kKeyCount> values_{};
};

}  // namespace

std::vector<fs::path> CheckControlFile(const fs::path& path, const std::string& shown, TFindingSink& sink) {
    return TControlFileCheck(path, shown, sink).Run();
}

}  // namespace orbel::check
