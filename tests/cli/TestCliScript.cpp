/*
 * Runs the built orbel as a separate process, through layout and join on standard input and on
 * files, and through encrypt and decrypt on files in a temporary folder. Both text forms are
 * covered: UTF-8 with LF, and code page 932 with CR LF under --cp932. CliCryptTest writes a key
 * file, a code page 932 text and a small .obd file before each test, and Crypt puts the command in
 * front of its arguments. The checks cover output, exit status and the exact bytes left on disk.
 */
#include <gtest/gtest.h>

#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

using namespace orbel::test;
namespace fs = std::filesystem;

namespace {

// The message for braces that are opened but not closed; it appears alone on standard error with
// nothing on standard output.
const std::string kBracesNotClosed = "\"{ }\" がちゃんと閉じていません\n";

}  // namespace

TEST(CliLayout, LaysOutAndJoinsInBothEncodings) {
    struct Case {
        std::vector<std::string> args;
        std::string input, out;
    };
    // Layout puts each brace and bar of a group on its own line, indenting the contents by two
    // spaces. Text after the first line is ignored, text without a full group stays on one line,
    // and empty input gives one empty line.
    const Case cases[] = {
        {{"layout"}, "{a|b}\nignored\n", "{\n  a\n  |\n  b\n}\n"},
        {{"layout"}, "x{y}z", "x{y}z\n"},
        {{"layout"}, "", "\n"},
        {{"layout"}, "{ポ|ボ}", "{\n  ポ\n  |\n  ボ\n}\n"},
        {{"layout", "--cp932"}, Sjis("{ポ|マ}"), Sjis("{\r\n  ポ\r\n  |\r\n  マ\r\n}\r\n")},
        {{"layout", "--cp932"}, Sjis("{ポ}"), Sjis("{ポ}\r\n")},  // 0x7C and 0x7B as second bytes are text
        {{"join"}, "{\n  a\n  |\n   b\n}\n", "{a|b}\n"},
        {{"join", "--cp932"}, Sjis("{\r\n  ソ\r\n}\r\n"), Sjis("{ソ}\r\n")},
    };
    // The input is printed on failure because code page 932 bytes would otherwise be hard to read.
    for (const auto& c : cases) {
        const TProcessResult r = RunProgram(ORBEL_CLI, c.args, c.input);
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.input);
    }

    TempFolder folder;
    WriteBytes(folder / "line.txt", "{a| b}\n");
    // The layout is stored in a file and joined again; the space before b is dropped, so the join
    // gives "{a|b}".
    const TProcessResult laidOut = RunProgram(ORBEL_CLI, {"layout", (folder / "line.txt").string()});
    WriteBytes(folder / "laid.txt", laidOut.out);
    EXPECT_EQ(RunProgram(ORBEL_CLI, {"join", (folder / "laid.txt").string()}).out, "{a|b}\n");
}

TEST(CliLayout, UnclosedBracesAndMissingFiles) {
    // The input has no closing brace, so the run ends with status 1 and prints nothing on standard
    // output.
    const TProcessResult r = RunProgram(ORBEL_CLI, {"layout"}, "{a|b");
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, kBracesNotClosed);

    const TProcessResult missing = RunProgram(ORBEL_CLI, {"join", "/nonexistent/x.txt"});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_EQ(missing.err, "ファイル /nonexistent/x.txt は開けません.\n");
    // Two file arguments to layout are a wrong command line, which ends with status 2.
    EXPECT_EQ(RunProgram(ORBEL_CLI, {"layout", "a", "b"}).exitStatus, 2);
}

namespace {

// Before each test the files are written fresh: a.txt holds code page 932 text with CR LF, and
// b.obd holds one short line.
class CliCryptTest : public testing::Test {
protected:
    TempFolder temp;
    fs::path key = temp / "key.txt";
    fs::path a = temp / "a.txt";
    fs::path b = temp / "b.obd";
    const std::string aText = Sjis("こんにちは {$name}\r\nsecond line\r\n");
    const std::string bText = "x\r\n";

    void SetUp() override {
        // A key with non-ASCII bytes and a trailing LF; decrypt later types the same text on
        // standard input.
        WriteBytes(key, "ひみつkey\n");
        WriteBytes(a, aText);
        WriteBytes(b, bText);
    }

    static TProcessResult Crypt(const std::string& command, std::vector<std::string> args,
                                const std::string& input = {}) {
        args.insert(args.begin(), command);
        return RunProgram(ORBEL_CLI, args, input);
    }
};

}  // namespace

// One file comes from a list with a CR LF line and one is named directly. The list's entry is
// handled first, as the order of the "Encrypting:" lines shows.
TEST_F(CliCryptTest, EncryptThenDecryptRestoresEveryFile) {
    WriteBytes(temp / "list.txt", a.string() + "\r\n");
    TProcessResult r =
        Crypt("encrypt", {"--key-file", key.string(), "--list", (temp / "list.txt").string(), b.string()});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out, "Encrypting: " + a.string() + "\nEncrypting: " + b.string() +
                         "\n暗号化が終了しました\n拡張子 .bak のファイルがバックアップです\n");
    EXPECT_EQ(ReadBytes(temp / "a.bak"), aText);
    EXPECT_EQ(ReadBytes(temp / "b.bak"), bText);
    EXPECT_NE(ReadBytes(a), aText);
    // rfind with position 0 checks that the enciphered file begins with "encrypted".
    EXPECT_EQ(ReadBytes(a).rfind("encrypted", 0), 0u);

    // "-" reads the key from standard input; it must decipher both files back to their exact
    // bytes.
    r = Crypt("decrypt", {"--key-file", "-", a.string(), b.string()}, "ひみつkey\n");
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(ReadBytes(a), aText);
    EXPECT_EQ(ReadBytes(b), bText);
}

// Each refusal must leave the file's bytes as they were; the decrypt refusal also writes no
// backup.
TEST_F(CliCryptTest, RefusalsLeaveFilesUntouched) {
    // Deciphering a file that was never enciphered.
    TProcessResult r = Crypt("decrypt", {"--key-file", key.string(), a.string()});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find(a.string()), std::string::npos);
    EXPECT_EQ(ReadBytes(a), aText);
    EXPECT_FALSE(fs::exists(temp / "a.bak"));

    // A tab would be enciphered into a line break.
    WriteBytes(a, "a\tb\r\n");
    // Refused with status 1, and a.txt keeps its tab.
    r = Crypt("encrypt", {"--key-file", key.string(), a.string()});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(ReadBytes(a), "a\tb\r\n");

    // With a key but no files, the run ends with status 1 and prints its message on standard
    // output.
    EXPECT_EQ(Crypt("encrypt", {"--key-file", key.string()}).out, "項目がありません\n");
    EXPECT_EQ(Crypt("encrypt", {"--key-file", key.string()}).exitStatus, 1);
    EXPECT_EQ(Crypt("encrypt", {a.string()}).exitStatus, 2);  // no key and no terminal
    // --key is refused with status 2 even when given with a value.
    EXPECT_EQ(Crypt("encrypt", {"--key", "secret", a.string()}).exitStatus, 2);
    EXPECT_EQ(ReadBytes(a), "a\tb\r\n");
}
