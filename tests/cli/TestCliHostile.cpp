// Hostile inputs and outputs through the built orbel: each ends with its exit
// status and message, and leaves the files as they were.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/Personality.h"
#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

using namespace orbel::test;
namespace fs = std::filesystem;
using TInput = TStreams::TInput;

namespace {

// The two lines encrypt prints once every file is done, after its "Encrypting:" line for each
// file; the key test below expects them after its single file.
const std::string kFinished = "暗号化が終了しました\n拡張子 .bak のファイルがバックアップです\n";

// One run of the built program: its arguments, how its standard streams are set, the exit status
// and standard error it must end with, and its standard output where that is captured.
struct TCase {
    const char* what;
    std::vector<std::string> args;  // "@" + name stands for that file in the folder
    TStreams streams;
    // In these cases 1 marks refused input or output, and 2 marks a wrong command line such as a
    // repeated option or no key at all.
    int exitStatus;
    std::string err;
    std::string out = {};  // checked unless the output goes elsewhere
};

// Only standard input is set; standard output keeps its default, so the loop below captures and
// checks it.
TStreams Input(TInput kind, std::string text = {}) {
    TStreams streams;
    streams.inputKind = kind;
    streams.input = std::move(text);
    return streams;
}

TStreams Text(std::string text) {
    return Input(TInput::Text, std::move(text));
}

// Standard output goes to the named path, so the loop does not compare it.
TStreams OutputTo(std::string path) {
    TStreams streams;
    streams.outputPath = std::move(path);
    return streams;
}

// Standard output is closed, so the loop does not compare it either.
TStreams OutputClosed() {
    TStreams streams;
    streams.outputClosed = true;
    return streams;
}

// Files the cases name; f.txt is the one they must leave alone or encipher.
class CliHostileTest : public testing::Test {
protected:
    // Created fresh for each test, so the files SetUp writes never carry over from another test.
    TempFolder temp;
    // The CR LF ending makes any change to line breaks show in the byte comparison after each
    // case.
    const std::string plain = "plain text\r\n";

    void SetUp() override {
        WriteBytes(temp / "f.txt", plain);
        WriteBytes(temp / "key.txt", "key\n");
        WriteBytes(temp / "empty.key", "");
        // A five-byte key whose first byte is NUL; the length argument is needed because a plain
        // literal would end at that NUL.
        WriteBytes(temp / "nul.key", std::string("\0key\n", 5));
        // One byte over the 4096-byte line limit the key messages name; longest.key below is
        // exactly at that limit with no line break.
        WriteBytes(temp / "long.key", std::string(4097, 'k') + "\n");
        WriteBytes(temp / "longest.key", std::string(4096, 'k'));
        WriteBytes(temp / "line.txt", "{a|b}\n");
        WriteBytes(temp / "nul.lst", Path("f.txt") + "\n" + std::string("\0", 1) + Path("f.txt") + "\n");
        WriteBytes(temp / "nul-in-line.lst", Path("f.txt") + std::string("\0", 1) + "\n");
        WriteBytes(temp / "escape.lst", Path("f.txt") + "\r\n" + Path("f\x1b[2J.txt") + "\r\n");
        fs::resize_file(temp / "f.txt", plain.size());
        // Sparse: its size is known at once, nothing of it needs reading.
        WriteBytes(temp / "huge.txt", "");
        // 2^30 + 1 bytes, one byte over the 1 GiB named in the message.
        fs::resize_file(temp / "huge.txt", (std::uintmax_t{1} << 30) + 1);
    }

    // The absolute path of a name in the temporary folder, as the program receives it and prints
    // it in messages.
    std::string Path(const std::string& name) const { return (temp / name).string(); }

    std::vector<std::string> Resolved(const std::vector<std::string>& args) const {
        std::vector<std::string> resolved;
        resolved.reserve(args.size());
        // "@f.txt" becomes Path("f.txt"); a bare "@" becomes the temporary folder itself, which
        // the convert case passes as its program folder.
        for (const auto& arg : args) resolved.push_back(arg.starts_with("@") ? Path(arg.substr(1)) : arg);
        return resolved;
    }
};

}  // namespace

// Each case runs the built program once and must end with exactly its status and standard error;
// f.txt is then checked whether or not the case named it.
TEST_F(CliHostileTest, EveryCaseEndsWithItsStatusAndMessage) {
    const std::string noStdout = "標準出力に書き込めません (No space left on device)\n";
    const std::string closedStdout = "標準出力に書き込めません (Bad file descriptor)\n";
    const std::string noKey = "鍵が指定されていません.\n";
    const std::string huge = "ファイル " + Path("huge.txt") + " が大きすぎます (1 GiB を超えます)\n";
    // Most cases stop before any output. The oversized file to encrypt is announced with its
    // "Encrypting:" line before the size check refuses it.
    const TCase cases[] = {
        // Output that does not reach its place.
        {"layout into a full disk", {"layout", "@line.txt"}, OutputTo("/dev/full"), 1, noStdout},
        {"join into a full disk", {"join", "@line.txt"}, OutputTo("/dev/full"), 1, noStdout},
        {"version into a full disk", {"--version"}, OutputTo("/dev/full"), 1, noStdout},
        {"layout with output closed", {"layout", "@line.txt"}, OutputClosed(), 1, closedStdout},
        {"join with output closed", {"join", "@line.txt"}, OutputClosed(), 1, closedStdout},
        {"help with output closed", {"encrypt", "--help"}, OutputClosed(), 1, closedStdout},
        // Standard input closed, empty, or open without end.
        {"layout with input closed", {"layout"}, Input(TInput::Closed), 1, "標準入力を読めません.\n"},
        {"join with input closed", {"join"}, Input(TInput::Closed), 1, "標準入力を読めません.\n"},
        {"layout of empty input", {"layout"}, Text(""), 0, "", "\n"},
        {"join of empty input", {"join"}, Text(""), 0, "", "\n"},
        {"layout of a pipe that stays open",
         {"layout"},
         Input(TInput::OpenPipe, "{a|b}\nmore"),
         0,
         "",
         "{\n  a\n  |\n  b\n}\n"},
        // Its first page is never mapped, so it begins with NUL bytes.
        {"layout of a kernel file without size",
         {"layout", "/proc/self/pagemap"},
         {},
         1,
         "ファイル /proc/self/pagemap に NUL 文字があるため分析できません.\n"},
        // Keys: none at all, refused, or on a pipe that stays open.
        {"empty key file", {"encrypt", "--key-file", "@empty.key", "@f.txt"}, {}, 2, noKey},
        {"key from empty input", {"encrypt", "--key-file", "-", "@f.txt"}, Text(""), 2, noKey},
        {"key from closed input", {"encrypt", "--key-file", "-", "@f.txt"}, Input(TInput::Closed), 2, noKey},
        {"key line with NUL",
         {"encrypt", "--key-file", "@nul.key", "@f.txt"},
         {},
         1,
         "鍵に制御文字があるため使えません.\n"},
        {"key from a kernel file",
         {"encrypt", "--key-file", "/proc/self/pagemap", "@f.txt"},
         {},
         1,
         "ファイル /proc/self/pagemap の 1 行目が大きすぎます (4096 バイトを超えます)\n"},
        {"key line too long",
         {"encrypt", "--key-file", "@long.key", "@f.txt"},
         {},
         1,
         "ファイル " + Path("long.key") + " の 1 行目が大きすぎます (4096 バイトを超えます)\n"},
        {"key file given twice",
         {"encrypt", "--key-file", "@key.txt", "--key-file", "@key.txt", "@f.txt"},
         {},
         2,
         "オプション --key-file が二度指定されています.\n"},
        // Lists that would skip or mistake entries.
        {"list with a NUL line",
         {"encrypt", "--key-file", "@key.txt", "--list", "@nul.lst"},
         {},
         1,
         "ファイルリスト " + Path("nul.lst") + " の 2 行目に NUL 文字があるため読み込めません.\n"},
        {"list with a NUL in a line",
         {"encrypt", "--key-file", "@key.txt", "--list", "@nul-in-line.lst"},
         {},
         1,
         "ファイルリスト " + Path("nul-in-line.lst") + " の 1 行目に NUL 文字があるため読み込めません.\n"},
        {"list with an escape",
         {"encrypt", "--key-file", "@key.txt", "--list", "@escape.lst"},
         {},
         1,
         "ファイルリスト " + Path("escape.lst") + " の 2 行目に制御文字があるため読み込めません.\n"},
        {"list given twice",
         {"encrypt", "--key-file", "@key.txt", "--list", "@escape.lst", "--list", "@nul.lst"},
         {},
         2,
         "オプション --list が二度指定されています.\n"},
        {"flag given twice",
         {"layout", "--cp932", "--cp932", "@line.txt"},
         {},
         2,
         "オプション --cp932 が二度指定されています.\n"},
        // Inputs past the limit.
        {"file to encrypt too large",
         {"encrypt", "--key-file", "@key.txt", "@huge.txt"},
         {},
         1,
         huge,
         "Encrypting: " + Path("huge.txt") + "\n"},
        {"list file too large", {"encrypt", "--key-file", "@key.txt", "--list", "@huge.txt"}, {}, 1, huge},
        {"basic file too large", {"convert", "--yes", "--program-folder", "@", "@huge.txt"}, {}, 1, huge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Arguments are resolved just before the run, because the temporary paths exist only once
        // SetUp has run.
        const TProcessResult r = RunProgramWith(ORBEL_CLI, Resolved(c.args), c.streams);
        // The standard error is printed with a failing status, so the message shows why the run
        // ended as it did.
        EXPECT_EQ(r.exitStatus, c.exitStatus) << r.err;
        EXPECT_EQ(r.err, c.err);
        // Output sent to a path or closed is never captured, so only the remaining cases compare
        // it.
        if (c.streams.outputPath.empty() && !c.streams.outputClosed) {
            EXPECT_EQ(r.out, c.out);
        }
        // After every case f.txt still holds its original bytes and no backup exists. This holds
        // even for cases that refuse before touching any file.
        EXPECT_EQ(ReadBytes(temp / "f.txt"), plain);
        EXPECT_FALSE(fs::exists(temp / "f.bak"));
    }
}

// Keys on the edge of the limits must be accepted and must decipher again: an empty typed line, a
// key from a pipe that never reaches end of file, and a key of exactly 4096 bytes.
TEST_F(CliHostileTest, KeysThatAreGivenAreTaken) {
    struct TKeyCase {
        const char* what;
        std::string keyFile;
        TStreams streams;
        std::string header;  // the first line of the enciphered file
    };
    // The header carries the key enciphered under the header key: the empty
    // key leaves "encrypted" alone, a longer key makes it longer.
    const TKeyCase cases[] = {
        {"an empty line typed", "-", Text("\n"), "encrypted"},
        {"a key on a pipe that stays open", "-", Input(TInput::OpenPipe, "key\n"), ""},
        {"a key at the length limit", Path("longest.key"), {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Plain text is written again before each case, so one case starts from plain text even
        // when the decipher step of the case before it failed.
        WriteBytes(temp / "f.txt", plain);
        const TProcessResult r =
            RunProgramWith(ORBEL_CLI, {"encrypt", "--key-file", c.keyFile, Path("f.txt")}, c.streams);
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(r.out, "Encrypting: " + Path("f.txt") + "\n" + kFinished);
        const std::string enciphered = ReadBytes(temp / "f.txt");
        // The header ends at the first CR LF; if there were none, find would return npos and
        // substr would keep the whole file.
        const std::string header = enciphered.substr(0, enciphered.find("\r\n"));
        // An empty expected header stands for any header longer than "encrypted", because the
        // key's length is not fixed here.
        if (c.header.empty()) {
            EXPECT_GT(header.size(), std::string("encrypted").size());
        } else {
            EXPECT_EQ(header, c.header);
        }
        const TProcessResult back =
            RunProgramWith(ORBEL_CLI, {"decrypt", "--key-file", c.keyFile, Path("f.txt")}, c.streams);
        EXPECT_EQ(back.exitStatus, 0) << back.err;
        // The round trip must give back every byte, including the CR LF of the plain text.
        EXPECT_EQ(ReadBytes(temp / "f.txt"), plain);
    }
}

// A data file that is a link to /proc/self/pagemap is refused at its first NUL, and nothing is
// written to the program folder.
TEST_F(CliHostileTest, KernelFileAsDataFileIsRefusedAtItsNul) {
    fs::create_directories(temp / "in" / "sample");
    fs::create_directories(temp / "prog");
    // The basic file names "sample" as its data folder, and talk.txt inside it is the first data
    // file.
    WriteBytes(temp / "in" / "sample.txt", Crlf(BasicFileLines("sample")));
    fs::create_symlink("/proc/self/pagemap", temp / "in" / "sample" / "talk.txt");
    const TProcessResult r =
        RunProgram(ORBEL_CLI, {"convert", "--yes", "--program-folder", Path("prog"), Path("in/sample.txt")});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.err, "ファイル " + Path("in/sample/talk.txt") + " に NUL 文字があるため変換できません.\n");
    // The program folder must stay empty, so a refusal leaves no partial control file behind.
    EXPECT_TRUE(fs::is_empty(temp / "prog"));
}
