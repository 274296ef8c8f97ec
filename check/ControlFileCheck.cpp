#include "check/ControlFileCheck.h"

#include <array>
#include <optional>

#include "check/FileEncoding.h"
#include "check/FindingKinds.h"
#include "check/ShownText.h"
#include "convert/ConversionTables.h"
#include "platform/FileErrors.h"
#include "platform/FileIO.h"
#include "platform/LineFiles.h"
#include "platform/NativePath.h"
#include "platform/Paths.h"
#include "text/CodePage932.h"
#include "text/FillText.h"
#include "text/Unicode.h"

namespace fs = std::filesystem;

namespace orbel::check {

namespace {

using conversion::kLeadingControlKeys;
using conversion::kSlotKeys;

constexpr size_t kKeyCount = kLeadingControlKeys.size() + kSlotKeys.size();
constexpr size_t kVersion = 0, kFolder = 2, kDefaultBitmap = 3, kTransparent = 4,
                 kFirstSlot = kLeadingControlKeys.size();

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

class TControlFileCheck {
public:
    TControlFileCheck(const fs::path& path, const std::string& shown, TFindingSink& sink)
        : path_(path), folder_(path.parent_path()), shown_(shown), sink_(sink) {}

    std::vector<fs::path> Run() {
        // UTF-16 cannot be read as lines at all; UTF-8 is read as such.
        encoding_ = GuessFileEncoding(path_);
        if (encoding_ != TFileEncoding::Cp932) {
            const TLineReader opened(path_, kInputLimit);  // a file that cannot be read says so first
            Report(0, kWrongEncoding, {std::string(EncodingName(encoding_))});
            if (encoding_ != TFileEncoding::Utf8) return {};
        }
        ReadKeys();
        for (size_t k = 0; k < kKeyCount; ++k)
            if (values_[k].line == 0) Report(0, kControlKeyMissing, {Shown(kControlKeys[k])});
        return DataFiles();
    }

private:
    std::u16string Decoded(TAnsiView text) const {
        return encoding_ == TFileEncoding::Utf8 ? Utf8ToUtf16(text.Bytes()) : Cp932ToUnicode(text);
    }

    std::string Shown(TAnsiView text) const { return ShownText(Decoded(text)); }

    // Key and value lines in pairs. A key out of order is one that a key
    // written before it should follow. A byte-order mark is said, and the
    // keys after it are read.
    void ReadKeys() {
        TLineReader reader(path_, kInputLimit);
        TAnsiText key;
        TAnsiText value;
        size_t line = 0;
        std::optional<size_t> latest;  // the key furthest on in the order, of those read
        while (reader.Next(key)) {
            const size_t keyLine = ++line;
            if (keyLine == 1) ByteOrderMark(key);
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

    // The mark is line 1's first character, so the key starts at column 2.
    void ByteOrderMark(TAnsiText& key) {
        if (!key.Bytes().starts_with(kUtf8ByteOrderMark)) return;
        if (encoding_ == TFileEncoding::Cp932)
            Report(1, kByteOrderMark, {}, {.edits = {{1, 1, 1, ""}}, .lineBreaksToCrLf = false});
        key = TAnsiText::FromBytes(std::string(key.Bytes().substr(kUtf8ByteOrderMark.size())));
        keyColumn_ = 2;
    }

    // The two values a conversion writes the same for every personality,
    // and a default bitmap the conversion left a ".gif" (it changes only
    // the data lines).
    void CheckValue(size_t k) {
        const std::string_view value = values_[k].text.Bytes();
        if (k == kVersion && value != "211") Report(values_[k].line, kControlVersion, {Shown(values_[k].text)});
        if (k == kTransparent && value != "true" && value != "false")
            Report(values_[k].line, kControlTransparent, {Shown(values_[k].text)});
        if (k == kDefaultBitmap) DefaultBitmap(values_[k]);
    }

    void DefaultBitmap(const TValue& value) {
        const std::u16string name = Decoded(value.text);
        if (name.size() < 4) return;
        std::u16string extension = name.substr(name.size() - 4);
        for (char16_t& c : extension) c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
        if (extension != u".gif") return;
        const size_t column = name.size() - 3;
        Report(value.line, kGifImage, {}, {.edits = {{value.line, column, 4, ".bmp"}}, .lineBreaksToCrLf = false},
               column);
    }

    // The data folder relative to the control file, and each data file in
    // it, found as Windows finds them: a name that exists only in another
    // letter case is a note, given once for the folder and not again for
    // each file in it. A file named outside the folder is a warning, and
    // checked all the same.
    std::vector<fs::path> DataFiles() {
        std::vector<fs::path> files;
        if (!values_[kFolder].given) return files;
        const std::u16string folderName = Decoded(values_[kFolder].text);
        const fs::path folderRelative = AppendWindowsName({}, folderName);
        const std::optional<fs::path> folder =
            Exists(folder_ / folderRelative, folderRelative, values_[kFolder], kFolderMissing, TEntry::Folder);
        if (!folder) return files;
        for (size_t k = kFirstSlot; k < kKeyCount; ++k) {
            if (!values_[k].given) continue;
            const std::u16string name = Decoded(values_[k].text);
            std::u16string inFolder = folderName;
            inFolder.append(u"\\").append(name);
            const fs::path relative = AppendWindowsName({}, inFolder);
            if (EscapesFolder(name))
                Report(values_[k].line, kDataFileOutside,
                       {Shown(values_[k].text), ShownPath(folder_ / folderRelative)});
            if (auto found =
                    Exists(AppendWindowsName(*folder, name), relative, values_[k], kDataFileMissing, TEntry::File))
                files.push_back(*found);
        }
        return files;
    }

    enum class TEntry { File, Folder };

    // `expected` is where the name leads with the folders before it as
    // found; `relative` is the name from the control file's folder.
    std::optional<fs::path> Exists(const fs::path& expected, const fs::path& relative, const TValue& value,
                                   const TFindingKind& missing, TEntry entry) {
        const fs::path found = ResolveLetterCase(folder_, relative);
        std::error_code ec;
        if (entry == TEntry::Folder ? !fs::is_directory(found, ec) : !FileExists(found)) {
            Report(value.line, missing, {ShownPath(folder_ / relative)});
            return std::nullopt;
        }
        if (found != expected) Report(value.line, kNameCase, {ShownPath(expected), ShownPath(found)});
        return found;
    }

    void Report(size_t line, const TFindingKind& kind, std::vector<std::string> values, TFix fix = {},
                size_t column = 0) {
        const std::vector<std::string_view> views(values.begin(), values.end());
        if (column == 0) column = line == 0 ? 0 : line == 1 ? keyColumn_ : 1;
        sink_.Report({shown_, line, column, &kind, FillText(kind.text, views), path_, std::move(fix)});
    }

    const fs::path& path_;
    fs::path folder_;
    const std::string& shown_;
    TFindingSink& sink_;
    TFileEncoding encoding_ = TFileEncoding::Cp932;
    size_t keyColumn_ = 1;  // where line 1's key starts
    std::array<TValue, kKeyCount> values_{};
};

}  // namespace

std::vector<fs::path> CheckControlFile(const fs::path& path, const std::string& shown, TFindingSink& sink) {
    return TControlFileCheck(path, shown, sink).Run();
}

}  // namespace orbel::check
