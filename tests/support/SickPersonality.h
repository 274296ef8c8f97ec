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
// its place in this list, counted from 1); the last ends in a lone LF. A
// line without a code plants what must not be reported; one with a second
// column gives its finding there too.
struct TSickLine {
    std::string bytes;
    size_t column;
    std::string code;
    std::string severity;
    size_t alsoColumn = 0;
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
        // Bytes Microsoft's table gives characters no author means.
        {"a\xA0 b", 2, "not-cp932", "error"},
        {"ab\x7F", 3, "control-byte", "error"},
        // A 2.00 doubled quotation mark, left single by the conversion.
        {"\"say \"hi\" now\",\"reply\"", 6, "record-quote", "warning"},
        // A pattern still in wildcards: each of its stars.
        {"\"*ab*c\",\"reply\"", 2, "pattern-wildcard", "warning", 5},
        // Not faults: "?*天気" converted once, and "?" after ")" and "]".
        {"\"..*\x93V\x8B"
         "C.*\",\"ok\"",
         0, "", ""},
        {"\"(ab)?c[de]?\",\"ok\"", 0, "", ""},
        {"lf only", 8, "line-break", "warning"},
    };
    return lines;
}

// third.obc, which starts with a byte-order mark and names files saved in
// other encodings, a file enciphered twice, one outside the data folder,
// one whose breaks are all LF, and a default bitmap left a ".gif".
inline void WriteThirdControlFile(const std::filesystem::path& folder) {
    WriteBytes(folder / "third.obc", "\xEF\xBB\xBF" + Crlf({"version",       "211",    "name",
                                                            "Third",         "folder", "sick",
                                                            "defaultbitmap", "t.gif",  "transparentbitmap",
                                                            "true",          "data02", "u16.obd",
                                                            "dataa1",        "u8.obd", "dataa2",
                                                            "twice.obd",     "datab1", "..\\outside.obd",
                                                            "datab2",        "lf.obd", "datac1",
                                                            "talk.obd",      "datac2", "a1.obd"}));
    // "{x}" and a line break in UTF-16, little-endian, without a mark.
    WriteBytes(folder / "sick" / "u16.obd", std::string("{\0x\0}\0\r\0\n\0", 10));
    // "こんにちは{x}" in UTF-8.
    WriteBytes(folder / "sick" / "u8.obd", "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF{x}\r\n");
    TLineList twice = {"{$:x}"};
    TCrypt crypt(TCryptMode::Encipher);
    crypt.SetKey(TAnsiView::FromBytes(kSickKey));
    ProcessListReference(crypt, twice);
    ProcessListReference(crypt, twice);
    WriteBytes(folder / "sick" / "twice.obd", JoinLines(twice));
    WriteBytes(folder / "outside.obd", Crlf({"fine"}));
    WriteBytes(folder / "sick" / "lf.obd", "a\nb\nc\n");
}

// Writes sick.obc, other.obc, third.obc and the data folder sick/ under
// `folder`.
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
    TCrypt crypt(TCryptMode::Encipher);
    crypt.SetKey(TAnsiView::FromBytes(kSickKey));
    ProcessListReference(crypt, enciphered);
    WriteBytes(folder / "sick" / "b1.obd", JoinLines(enciphered));
    WriteBytes(folder / "sick" / "b2.obd", Crlf({"{$::a}", "{$::b}", "plain"}));
    WriteThirdControlFile(folder);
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
        {"third.obc", 1, 1, "byte-order-mark", "warning"},     {"third.obc", 8, 2, "gif-image", "note"},
        {"third.obc", 18, 1, "data-file-outside", "warning"},  {"sick/u16.obd", 0, 0, "wrong-encoding", "error"},
        {"sick/u8.obd", 0, 0, "wrong-encoding", "error"},      {"sick/twice.obd", 1, 1, "enciphered", "note"},
        {"sick/lf.obd", 1, 2, "line-break", "warning"},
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
        if (line.code.empty()) continue;
        planted.push_back({"sick/talk.obd", i + 1, line.column, line.code, line.severity});
        if (line.alsoColumn != 0)
            planted.push_back({"sick/talk.obd", i + 1, line.alsoColumn, line.code, line.severity});
    }
    return planted;
}

}  // namespace orbel::test
