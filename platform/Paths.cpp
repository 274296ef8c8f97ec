#include "platform/Paths.h"

#include <algorithm>
#include <iterator>

#include "platform/NativePath.h"
#include "text/CodePage932.h"
#include "text/Unicode.h"

namespace fs = std::filesystem;

namespace orbel {

namespace {

// The index just past the folder part of a Windows name.
size_t FileNameStart(std::u16string_view name) {
    const size_t last = name.find_last_of(u"\\/:");
    return last == std::u16string_view::npos ? 0 : last + 1;
}

// The length of the name without its extension.
size_t StemLength(std::u16string_view name) {
    const size_t start = FileNameStart(name);
    const size_t dot = name.find_last_of(u'.');
    return dot != std::u16string_view::npos && dot >= start ? dot : name.size();
}

// The bytes that the decoded prefix came from. A character with two codes
// has two bytes under either, so the prefix's encoding has the same length.
TAnsiText AnsiPrefix(TAnsiView name, std::u16string_view decodedPrefix) {
    return TAnsiView::FromBytes(name.Bytes().substr(0, UnicodeToCp932(decodedPrefix).size()));
}

// Letter case as file systems that ignore it see it, for the letters code
// page 932 holds: ASCII, full-width Latin, Greek, Cyrillic and the Roman
// numerals.
char16_t CaseFold(char16_t c) {
    if (c >= u'A' && c <= u'Z') return c + (u'a' - u'A');
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;
    if (c >= 0x0391 && c <= 0x03A9) return c + 0x20;
    if (c >= 0x0410 && c <= 0x042F) return c + 0x20;
    if (c == 0x0401) return 0x0451;
    if (c >= 0x2160 && c <= 0x216F) return c + 0x10;
    return c;
}

// The components of a Windows name that are names: not empty, not ".".
template <typename Visit>
void ForEachComponent(std::u16string_view name, Visit visit) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !IsWindowsDelimiter(name[end])) ++end;
        const std::u16string_view component = name.substr(start, end - start);
        if (!component.empty() && component != u"." && !visit(component)) return;
        start = end + 1;
    }
}

char16_t AsciiUpper(char16_t c) {
    return c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c;
}

// The device a name stands for: its part before the first full stop, its
// final spaces dropped, in any letter case.
bool IsDeviceName(std::u16string_view component, std::u16string& device) {
    std::u16string_view base = component.substr(0, std::min(component.find(u'.'), component.size()));
    while (!base.empty() && base.back() == u' ') base.remove_suffix(1);
    std::u16string upper(base);
    std::ranges::transform(upper, upper.begin(), AsciiUpper);
    static constexpr std::u16string_view kDevices[] = {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"};
    const bool numbered = upper.size() == 4 && (upper.starts_with(u"COM") || upper.starts_with(u"LPT")) &&
                          ((upper[3] >= u'1' && upper[3] <= u'9') || upper[3] == u'\u00B9' || upper[3] == u'\u00B2' ||
                           upper[3] == u'\u00B3');
    if (!numbered && std::ranges::find(kDevices, std::u16string_view(upper)) == std::end(kDevices)) return false;
    device = base;
    return true;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return CaseFold(x) == CaseFold(y); });
}

// The single entry of `folder` whose name matches `wanted` ignoring case.
bool FindUniqueMatch(const fs::path& folder, const fs::path& wanted, fs::path& match) {
    std::error_code ec;
    const std::u16string name = PathToText(wanted);
    int found = 0;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (EqualIgnoringCase(PathToText(it->path().filename()), name)) {
            match = it->path().filename();
            ++found;
        }
    }
    return found == 1;
}

}  // namespace

bool IsWindowsDelimiter(char16_t c) {
    return c == u'\\' || c == u'/';
}

std::u16string ChangeFileExt(std::u16string_view name, std::u16string_view extension) {
    std::u16string result(name.substr(0, StemLength(name)));
    result += extension;
    return result;
}

TAnsiText ChangeAnsiFileExt(TAnsiView name, TAnsiView extension) {
    const std::u16string decoded = Cp932ToUnicode(name);
    TAnsiText result = AnsiPrefix(name, std::u16string_view(decoded).substr(0, StemLength(decoded)));
    result += extension;
    return result;
}

// On the native name, so that the bytes of a POSIX name stay as they are. A
// name's leading dot starts its extension too, as Windows programs see it.
fs::path ChangeFileExt(const fs::path& path, std::string_view extension) {
    const fs::path::string_type name = path.filename().native();
    const fs::path::string_type stem = name.substr(0, std::min(name.find_last_of('.'), name.size()));
    return path.parent_path() / (stem + PathFromUtf8(extension).native());
}

std::u16string ExcludeTrailingDelimiter(std::u16string_view name) {
    if (!name.empty() && name.back() == u'\\') name.remove_suffix(1);
    return std::u16string(name);
}

TAnsiText ExcludeAnsiTrailingDelimiter(TAnsiView name) {
    return AnsiPrefix(name, ExcludeTrailingDelimiter(Cp932ToUnicode(name)));
}

bool EscapesFolder(std::u16string_view name) {
    if (!name.empty() && IsWindowsDelimiter(name.front())) return true;
    if (name.size() >= 2 && name[1] == u':') return true;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !IsWindowsDelimiter(name[end])) ++end;
        if (name.substr(start, end - start) == u"..") return true;
        start = end + 1;
    }
    return false;
}

TWindowsNameCheck CheckWindowsComponent(std::u16string_view component) {
    constexpr std::u16string_view kRefused = u"\\/:*?\"<>|";
    for (const char16_t c : component) {
        if (c < 0x20) return {TWindowsNameFault::ControlCharacter, std::u16string(1, c)};
        if (kRefused.find(c) != std::u16string_view::npos) return {TWindowsNameFault::Character, std::u16string(1, c)};
    }
    if (std::u16string device; IsDeviceName(component, device)) return {TWindowsNameFault::DeviceName, device};
    if (!component.empty() && (component.back() == u'.' || component.back() == u' '))
        return {TWindowsNameFault::TrailingDotOrSpace, std::u16string(1, component.back())};
    return {};
}

TWindowsNameCheck CheckWindowsName(std::u16string_view name) {
    TWindowsNameCheck check;
    ForEachComponent(name, [&check](std::u16string_view component) {
        check = CheckWindowsComponent(component);
        return check.fault == TWindowsNameFault::None;
    });
    return check;
}

std::u16string WindowsNameKey(std::u16string_view name) {
    std::u16string key;
    ForEachComponent(name, [&key](std::u16string_view component) {
        if (!key.empty()) key += u'\\';
        std::ranges::transform(component, std::back_inserter(key), CaseFold);
        return true;
    });
    return key;
}

fs::path AppendWindowsName(const fs::path& folder, std::u16string_view name) {
    fs::path result = folder;
    size_t start = 0;
    while (start < name.size()) {
        size_t end = start;
        while (end < name.size() && !IsWindowsDelimiter(name[end])) ++end;
        if (end > start) result /= PathFromText(name.substr(start, end - start));
        start = end + 1;
    }
    if (!name.empty() && IsWindowsDelimiter(name.back())) result /= "";
    return result;
}

fs::path ResolveLetterCase(const fs::path& folder, const fs::path& relative) {
    std::error_code ec;
    fs::path exact = folder / relative;
    if (fs::exists(exact, ec)) return exact;
    fs::path current = folder;
    for (const fs::path& component : relative) {
        fs::path match;
        if (component.empty() || fs::exists(current / component, ec)) {
            current /= component;
        } else if (FindUniqueMatch(current, component, match)) {
            current /= match;
        } else {
            return exact;
        }
    }
    return current;
}

}  // namespace orbel
