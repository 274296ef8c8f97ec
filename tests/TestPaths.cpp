/*
 * Tests the path and name helpers and the error-text helpers. They cover changing extensions on
 * UTF-16 Windows names, native paths and code page 932 byte names, and stripping a trailing
 * delimiter. They also cover spotting names that leave their folder, appending Windows names under
 * a native base, and resolving letter case against real folders. The rest compares files by
 * identity or name key and checks names against the rules Windows enforces. Tests that touch the
 * disk build a TempFolder and fill it with WriteBytes.
 */
#include <gtest/gtest.h>

#include "platform/NativePath.h"
#include "platform/Paths.h"
#include "platform/SameName.h"
#include "tests/support/AnsiTestText.h"
#include "tests/support/TempFolder.h"
#include "text/ErrorReport.h"
#include "text/Exception.h"
#include "text/Unicode.h"

using namespace orbel;
using orbel::test::operator""_cp932;
using orbel::test::TempFolder;
using orbel::test::WriteBytes;
namespace fs = std::filesystem;

// Only the extension of the last component is replaced. A dot in a folder ("dir.x") is never taken
// as the extension, with either delimiter, and a "C:" prefix is kept. An empty name, or one that
// is only an extension, becomes just the new extension.
TEST(Paths, ChangeFileExtOfWindowsNames) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"talk.txt", u"talk.obd"},
        {u"talk", u"talk.obd"},
        {u"a.b.txt", u"a.b.obd"},
        {u"dir.x\\talk", u"dir.x\\talk.obd"},
        {u"dir.x/talk", u"dir.x/talk.obd"},
        {u"C:talk", u"C:talk.obd"},
        {u"", u".obd"},
        {u"ソ.txt", u"ソ.obd"},
        {u".txt", u".obd"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(ChangeFileExt(name, u".obd"), expected);
}

// The same rule on std::filesystem paths: the dot in the parent "/x.y" is left alone, and a name
// without an extension gets one appended.
TEST(Paths, ChangeFileExtOfNativePaths) {
    EXPECT_EQ(ChangeFileExt(fs::path("/x.y/data.txt"), ".bak"), fs::path("/x.y/data.bak"));
    EXPECT_EQ(ChangeFileExt(fs::path("/x.y/data"), ".bak"), fs::path("/x.y/data.bak"));
    EXPECT_EQ(ChangeFileExt(fs::path("sample.txt"), ".obc"), fs::path("sample.obc"));
}

// Exactly one trailing backslash is removed, so "sample\\\\" keeps one. EscapesFolder is true for
// a ".." component anywhere, a leading delimiter of either kind, or a drive letter. Names that
// merely hold dots, such as "..a" or "...", stay inside.
TEST(Paths, TrailingDelimiterAndEscapingNames) {
    EXPECT_EQ(ExcludeTrailingDelimiter(u"sample\\"), u"sample");
    EXPECT_EQ(ExcludeTrailingDelimiter(u"sample\\\\"), u"sample\\");
    EXPECT_EQ(ExcludeTrailingDelimiter(u"sample"), u"sample");

    // The message copies each UTF-16 unit into one char, which is enough for these ASCII names.
    for (const std::u16string name : {u"..", u"..\\x", u"a\\..\\b", u"a/../b", u"\\abs", u"/abs", u"C:\\x", u"c:x"})
        EXPECT_TRUE(EscapesFolder(name)) << testing::PrintToString(std::string(name.begin(), name.end()));
    for (const std::u16string name : {u"", u"sample", u"a\\b.txt", u"..a", u"a..", u"a\\...\\b", u"ソ\\x"})
        EXPECT_FALSE(EscapesFolder(name));
}

// Each non-empty backslash component is added below the base. A leading backslash therefore cannot
// make the name absolute, and a doubled one adds no empty component. A trailing backslash keeps a
// trailing separator.
TEST(Paths, AppendWindowsNameTreatsEveryComponentAsRelative) {
    const fs::path base("/base");
    EXPECT_EQ(AppendWindowsName(base, u"sample\\talk.txt"), fs::path("/base/sample/talk.txt"));
    EXPECT_EQ(AppendWindowsName(base, u"\\talk.txt"), fs::path("/base/talk.txt"));
    EXPECT_EQ(AppendWindowsName(base, u"sample\\"), fs::path("/base/sample/"));
    EXPECT_EQ(AppendWindowsName(base, u"a\\\\b"), fs::path("/base/a/b"));
    // Non-ASCII components must equal the path built from the same text in UTF-8.
    EXPECT_EQ(AppendWindowsName(base, u"ソフト\\表.txt"), PathFromUtf8("/base/ソフト/表.txt"));
    // An undecodable byte survives as itself in the native name.
    EXPECT_EQ(PathToUtf8(AppendWindowsName(base, std::u16string{u'x', 0xDC85}).filename()), "x\x85");
}

// A component matching one entry ignoring case takes that entry's spelling. The third call shows
// that when any component has no match, the name comes back exactly as given, even the "sample"
// that did match.
TEST(Paths, ResolveLetterCaseFindsTheUniqueMatch) {
    TempFolder folder;
    fs::create_directory(folder / "Sample");
    WriteBytes(folder / "Sample" / "Talk.TXT", "x");
    EXPECT_EQ(ResolveLetterCase(folder.Path(), "sample/talk.txt"), folder / "Sample" / "Talk.TXT");
    EXPECT_EQ(ResolveLetterCase(folder.Path(), "Sample/Talk.TXT"), folder / "Sample" / "Talk.TXT");
    EXPECT_EQ(ResolveLetterCase(folder.Path(), "sample/none.txt"), folder / "sample" / "none.txt");

    WriteBytes(folder / "Sample" / "TALK.txt", "y");  // two candidates: no guess
    // With two entries differing only in case, the name is likewise returned unresolved.
    EXPECT_EQ(ResolveLetterCase(folder.Path(), "sample/talk.txt"), folder / "sample" / "talk.txt");
}

// A full stop is added after text ending in a letter, Japanese included, or in "/". Nothing is
// added after "." or ")", and empty text stays empty.
TEST(ErrorReport, FullStopFollowsCharactersAfterIt) {
    EXPECT_EQ(GeneralErrorText("ファイル x は開けません"), "ファイル x は開けません.");
    EXPECT_EQ(GeneralErrorText("braces do not close"), "braces do not close.");
    EXPECT_EQ(GeneralErrorText("done."), "done.");
    EXPECT_EQ(GeneralErrorText("(x)"), "(x)");
    EXPECT_EQ(GeneralErrorText("a/"), "a/.");
    EXPECT_EQ(GeneralErrorText(""), "");
}

TEST(Paths, AnsiNamesKeepTheirOwnBytes) {
    // 87 90 and ED 40 are characters with a second code; 83 5C ends in the
    // backslash's byte and is no delimiter.
    const std::pair<TAnsiView, TAnsiView> extensions[] = {
        {"\xED\x40.txt"_cp932, "\xED\x40.obd"_cp932},
        {"f\x87\x90"_cp932, "f\x87\x90.obd"_cp932},
        {"\x83\x5C.txt"_cp932, "\x83\x5C.obd"_cp932},
        {"a.b\\\xED\x40"_cp932, "a.b\\\xED\x40.obd"_cp932},
        {""_cp932, ".obd"_cp932},
        {"x\xFF.y"_cp932, "x\xFF.obd"_cp932},
    };
    // The extension is found by whole characters, so a second byte is never taken as a delimiter
    // and each byte is kept unchanged.
    for (const auto& [name, expected] : extensions) EXPECT_EQ(ChangeAnsiFileExt(name, ".obd"), expected);
    // ExcludeAnsiTrailingDelimiter drops a final backslash only when it is a character of its own.
    // In 83 5C the 5C stays; 83 5C followed by a real backslash loses only the latter.
    const std::pair<TAnsiView, TAnsiView> folders[] = {
        {"f\x87\x90\\"_cp932, "f\x87\x90"_cp932},
        {"\x83\x5C"_cp932, "\x83\x5C"_cp932},
        {"\x83\x5C\\"_cp932, "\x83\x5C"_cp932},
        {"a\\\\"_cp932, "a\\"_cp932},
        {""_cp932, ""_cp932},
    };
    for (const auto& [name, expected] : folders) EXPECT_EQ(ExcludeAnsiTrailingDelimiter(name), expected);
}

// An empty base resolves against the current folder and gives a relative result.
TEST(Paths, ResolveLetterCaseUnderTheCurrentFolder) {
    TempFolder folder;
    fs::create_directory(folder / "data");
    WriteBytes(folder / "data" / "talk.txt", "x");
    const fs::path before = fs::current_path();
    fs::current_path(folder.Path());
    const fs::path found = ResolveLetterCase({}, "DATA/TALK.TXT");
    // The current folder is restored right after the call, before any expectation, so the run does
    // not stay inside a folder that TempFolder removes at scope end.
    fs::current_path(before);
    EXPECT_EQ(found, fs::path("data/talk.txt"));
}

TEST(ErrorReport, ControlCharactersBecomeVisible) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain ソ", "plain ソ"},
        {"\x1b[31m", "\\x1b[31m"},
        {"a\r\nb\tc\x7f", "a\\x0d\\x0ab\\x09c\\x7f"},
        {"csi \xC2\x9B"
         "2J",
         "csi \\u009b2J"},
        {"\xC2\xA0 stays", "\xC2\xA0 stays"},
        {"back\\slash", "back\\slash"},
    };
    for (const auto& [text, visible] : cases) EXPECT_EQ(VisibleText(text), visible);
}

// Names of one file are one file, by identity where it exists and by the
// file system's comparison of names where it does not: Windows ignores
// letter case (Japanese characters have none to ignore), POSIX does not.
TEST(SameName, IdentityWhereTheFileExistsAndTheSystemsCaseRuleWhereNot) {
    TempFolder folder;
    WriteBytes(folder.Path() / "a.txt", "x");
    std::error_code ec;
    // The link is made with an error code, so where the file system cannot make one, that check is
    // skipped rather than failing.
    fs::create_hard_link(folder.Path() / "a.txt", folder.Path() / "linked.txt", ec);
    if (!ec) {
        EXPECT_TRUE(SameFile(folder.Path() / "a.txt", folder.Path() / "linked.txt"));
    }
    EXPECT_TRUE(SameFile(folder.Path() / "a.txt", folder.Path() / "." / "a.txt"));
    EXPECT_FALSE(SameFile(folder.Path() / "a.txt", folder.Path() / "b.txt"));
    // Neither name exists, so these are compared by name alone: different names differ, identical
    // ones match.
    EXPECT_FALSE(SameFile(folder.Path() / PathFromUtf8("会話.bak"), folder.Path() / PathFromUtf8("会話2.bak")));
    EXPECT_TRUE(SameFile(folder.Path() / PathFromUtf8("人格/会話.bak"), folder.Path() / PathFromUtf8("人格/会話.bak")));
#ifdef _WIN32
    constexpr bool kCaseBlind = true;
#else
    constexpr bool kCaseBlind = false;
#endif
    EXPECT_EQ(SameFile(folder.Path() / "Talk.bak", folder.Path() / "talk.bak"), kCaseBlind);
    // The key folds case beyond ASCII (Ä and ä) and in the folder component ("sub", "SUB") too,
    // but only where the system ignores case.
    EXPECT_EQ(
        NameKey(folder.Path() / PathFromUtf8("sub/ÄÖ.BAK")) == NameKey(folder.Path() / PathFromUtf8("SUB/äö.bak")),
        kCaseBlind);
    // Here only a.txt exists; on POSIX, A.TXT is a different, missing file.
    EXPECT_EQ(SameFile(folder.Path() / "A.TXT", folder.Path() / "a.txt"), kCaseBlind);
}

// The names Windows refuses, refused on every system since the engine reads
// the converted files on Windows; each with what is at fault.
TEST(Paths, WindowsNameRuleFindsWhatWindowsRefuses) {
    // The part is what is at fault as written: the offending character, the device name with its
    // original case, or the trailing dot or space.
    struct Case {
        std::u16string name;
        TWindowsNameFault fault;
        std::u16string part;
    };
    // A device name is matched on a component's stem before its first dot, ignoring case and
    // trailing spaces ("Nul .obd", "aux.txt.obd"), in any component ("sub\\prn"). It includes COM
    // and LPT with 1 to 9 or a superscript one, and CONOUT$. A folder ending in a space is caught
    // as well.
    const Case cases[] = {
        {u"what?.obd", TWindowsNameFault::Character, u"?"},
        {u"a:b.obd", TWindowsNameFault::Character, u":"},
        {u"sub\\a*b.obd", TWindowsNameFault::Character, u"*"},
        {u"say\"hi\".obd", TWindowsNameFault::Character, u"\""},
        {u"a<b", TWindowsNameFault::Character, u"<"},
        {u"a>b", TWindowsNameFault::Character, u">"},
        {u"a|b", TWindowsNameFault::Character, u"|"},
        {u"tab\there", TWindowsNameFault::ControlCharacter, u"\t"},
        {u"esc\x1b", TWindowsNameFault::ControlCharacter, u"\x1b"},
        {u"CON", TWindowsNameFault::DeviceName, u"CON"},
        {u"con.obd", TWindowsNameFault::DeviceName, u"con"},
        {u"aux.txt.obd", TWindowsNameFault::DeviceName, u"aux"},
        {u"Nul .obd", TWindowsNameFault::DeviceName, u"Nul"},
        {u"sub\\prn", TWindowsNameFault::DeviceName, u"prn"},
        {u"COM1.obd", TWindowsNameFault::DeviceName, u"COM1"},
        {u"lpt9", TWindowsNameFault::DeviceName, u"lpt9"},
        {u"com\u00B9.obd", TWindowsNameFault::DeviceName, u"com\u00B9"},
        {u"CONOUT$", TWindowsNameFault::DeviceName, u"CONOUT$"},
        {u"sample.", TWindowsNameFault::TrailingDotOrSpace, u"."},
        {u"sub \\a.obd", TWindowsNameFault::TrailingDotOrSpace, u" "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(Utf16ToUtf8(c.name)));
        const TWindowsNameCheck check = CheckWindowsName(c.name);
        EXPECT_EQ(check.fault, c.fault);
        EXPECT_EQ(check.part, c.part);
    }
    // Empty names, "." components, doubled delimiters and "a..b" pass. So do names that only begin
    // like a device ("console", "nul_", "auxiliary"), and COM10 and LPT0.
    for (const std::u16string name :
         {u"", u"talk.obd", u".obd", u"sub\\a.obd", u"a/b.obd", u"sample\\", u".\\a.obd", u"a\\\\b", u"COM10.obd",
          u"LPT0", u"console.obd", u"nul_.obd", u"auxiliary", u"ソ\\表.obd", u"a..b"})
        EXPECT_EQ(CheckWindowsName(name).fault, TWindowsNameFault::None) << testing::PrintToString(Utf16ToUtf8(name));
    // A component alone may not hold a delimiter: it would be two names on Windows.
    EXPECT_EQ(CheckWindowsComponent(u"a\\b.obc").fault, TWindowsNameFault::Character);
    EXPECT_EQ(CheckWindowsComponent(u"sample.obc").fault, TWindowsNameFault::None);
}

// Two names with one key are one file on Windows, whatever the system that
// compares them.
TEST(Paths, WindowsNameKeyIgnoresLetterCaseAndRepeatedDelimiters) {
    // The key treats "/" as "\\", collapses repeated delimiters, drops a leading "." component,
    // and folds case for fullwidth, Greek, Cyrillic (ё included) and Roman numeral letters.
    const std::pair<std::u16string, std::u16string> same[] = {
        {u"sample\\t.obd", u"SAMPLE/T.obd"},
        {u"a\\\\b.obd", u"a\\b.obd"},
        {u".\\a.obd", u"a.obd"},
        {u"ａ.obd", u"Ａ.obd"},
        {u"α.obd", u"Α.obd"},
        {u"я.obd", u"Я.obd"},
        {u"ё.obd", u"Ё.obd"},
        {u"ⅰ.obd", u"Ⅰ.obd"},
    };
    for (const auto& [a, b] : same)
        EXPECT_EQ(WindowsNameKey(a), WindowsNameKey(b)) << testing::PrintToString(Utf16ToUtf8(a));
    // Small and full-size kana are kept apart, and so is a name from the same name inside a
    // folder.
    const std::pair<std::u16string, std::u16string> apart[] = {
        {u"a.obd", u"b.obd"}, {u"sub\\a.obd", u"a.obd"}, {u"ア.obd", u"ァ.obd"}};
    for (const auto& [a, b] : apart)
        EXPECT_NE(WindowsNameKey(a), WindowsNameKey(b)) << testing::PrintToString(Utf16ToUtf8(a));
}
