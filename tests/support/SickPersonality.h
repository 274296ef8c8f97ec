#pragma once
// A converted personality with one planted problem of each kind the check
// finds without a key, and the one finding each must give.
#include <compare>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/Crypt.h"
#include "reference/ProcessListReference.h"
#include "tests/support/Personality.h"
#include "tests/support/TempFolder.h"
#include "text/LineList.h"

namespace orbel::test {

struct TPlanted {
    std::string file;  // under the personality's folder
    size_t line;       // 0 for the whole file
    size_t column;
    std::string code;
    std::string severity;
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 takes the defaulted comparison with 0 for a null pointer
    auto operator<=>(const TPlanted&) const = default;
};

inline void PrintTo(const TPlanted& p, std::ostream* out) {
    *out << p.file << ":" << p.line << ":" << p.column << " " << p.severity << " " << p.code;
}

// The key the enciphered data file is enciphered with.
inline constexpr std::string_view kSickKey = "sickkey";

// The lines of talk.obd, each with the one problem it plants (its line is
// its place in this list, counted from 1); the last ends in a lone LF.
struct TSickLine {
    std::string bytes;
    size_t column;
    std::string code;
    std::string severity;
};

inline const std::vector<TSickLine>& SickTalkLines() {
    static const std::vector<TSickLine> lines = {
        {"x {Face:1", 3, "brace-count", "error"},
        {"}{Face:1", 2, "brace-unclosed", "error"},
        {"{AutoStudy}", 1, "tag-withdrawn", "warning"},
        {"{Like:cat}", 1, "tag-changed", "warning"},
        {"{SSound:a.wav}", 1, "old-spelling", "warning"},
        {"{RandomB::3}", 1, "twice-converted-spelling", "warning"},
        {"\"(abc\",\"reply\"", 2, "pattern-unclosed-paren", "error"},
        {"\"[abc\",\"reply\"", 2, "pattern-unclosed-bracket", "error"},
        {"\"abc)\",\"reply\"", 5, "pattern-stray-paren", "error"},
        {"\"abc\\\",\"reply\"", 5, "pattern-trailing-backslash", "error"},
        {"\"+abc\",\"reply\"", 2, "pattern-nothing-to-repeat", "error"},
        {"\"*abc\",\"reply\"", 2, "pattern-wildcard", "warning"},
        {"{Image:face.gif}", 12, "gif-image", "note"},
        {"abc\x81 def", 4, "not-cp932", "error"},
        {"abc\tdef", 4, "control-byte", "error"},
        {"lf only", 8, "line-break", "warning"},
    };
    return lines;
}

// Writes sick.obc, other.obc and the data folder sick/ under `folder`.
inline void WriteSickPersonality(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    fs::create_directories(folder / "sick");
    WriteBytes(folder / "sick.obc", Crlf({"version",
                                          "210",
                                          "name",
                                          "Sick",
                                          "name",
                                          "Again",
                                          "folder",
                                          "sick",
                                          "colour",
                                          "red",
                                          "transparentbitmap",
                                          "maybe",
                                          "data02",
                                          "talk.obd",
                                          "dataa2",
                                          "a2.obd",
                                          "dataa1",
                                          "a1.obd",
                                          "datab1",
                                          "b1.obd",
                                          "datab2",
                                          "B2.obd",
                                          "datac1",
                                          "gone.obd",
                                          "datac2"}));
    WriteBytes(folder / "other.obc", Crlf({"version",       "211",    "name",
                                           "Other",         "folder", "nowhere",
                                           "defaultbitmap", "o.bmp",  "transparentbitmap",
                                           "true",          "data02", "talk.obd",
                                           "dataa1",        "a1.obd", "dataa2",
                                           "a2.obd",        "datab1", "b1.obd",
                                           "datab2",        "b2.obd", "datac1",
                                           "c1.obd",        "datac2", "c2.obd"}));
    std::string talk;
    for (size_t i = 0; i < SickTalkLines().size(); ++i)
        talk += SickTalkLines()[i].bytes + (i + 1 < SickTalkLines().size() ? "\r\n" : "\n");
    WriteBytes(folder / "sick" / "talk.obd", talk);
    WriteBytes(folder / "sick" / "a1.obd", std::string("fine\r\nbad\0rest\r\n", 16));
    WriteBytes(folder / "sick" / "a2.obd", "\xEF\xBB\xBFhello\r\n");
    TLineList enciphered = {"plain {$:name}", "\"a.*\",\"b\""};
    TCrypt crypt(CryptMode::Encipher);
    crypt.SetKey(TAnsiView::FromBytes(kSickKey));
    ProcessListReference(crypt, enciphered);
    WriteBytes(folder / "sick" / "b1.obd", JoinLines(enciphered));
    WriteBytes(folder / "sick" / "b2.obd", Crlf({"{$::a}", "{$::b}", "plain"}));
}

// Every finding the check of `folder` must give without a key; paths are
// relative to `folder`.
inline std::vector<TPlanted> SickFindings() {
    std::vector<TPlanted> planted = {
        {"sick.obc", 2, 1, "control-version", "error"},        {"sick.obc", 5, 1, "control-key-repeated", "error"},
        {"sick.obc", 9, 1, "control-key-unknown", "error"},    {"sick.obc", 12, 1, "control-transparent", "error"},
        {"sick.obc", 17, 1, "control-key-order", "warning"},   {"sick.obc", 24, 1, "data-file-missing", "error"},
        {"sick.obc", 25, 1, "control-value-missing", "error"}, {"sick.obc", 0, 0, "control-key-missing", "error"},
        {"other.obc", 6, 1, "folder-missing", "error"},        {"sick/a1.obd", 2, 4, "nul-byte", "error"},
        {"sick/a2.obd", 1, 1, "byte-order-mark", "warning"},   {"sick/b1.obd", 1, 1, "enciphered", "note"},
    };
#ifdef _WIN32
    // Windows opens the name as the control file writes it, in any letter case.
    planted.push_back({"sick/B2.obd", 0, 0, "converted-twice", "warning"});
#else
    planted.push_back({"sick/b2.obd", 0, 0, "converted-twice", "warning"});
    planted.push_back({"sick.obc", 22, 1, "name-case", "note"});
#endif
    for (size_t i = 0; i < SickTalkLines().size(); ++i) {
        const TSickLine& line = SickTalkLines()[i];
        planted.push_back({"sick/talk.obd", i + 1, line.column, line.code, line.severity});
    }
    return planted;
}

}  // namespace orbel::test
