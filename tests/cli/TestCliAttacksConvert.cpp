// Attacks on a conversion and on the smaller commands through the built
// orbel: a folder swapped for a link while the run waits for its answer,
// commits that cannot be made, program folders that are not there, names
// too long, signals and Ctrl-C while the run has work under way, and inputs
// that are pipes, too large or hold a NUL. Each checks on disk that nothing
// was lost and nothing written where it does not belong.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/cli/CliAttacks.h"
#include "tests/support/Personality.h"
#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"
#include "tests/support/posix/TerminalProgram.h"

using namespace orbel;
using namespace orbel::test;
namespace fs = std::filesystem;

namespace {

size_t TemporariesUnder(const fs::path& folder) {
    size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) count += IsTemporary(entry.path());
    return count;
}

// The names only, for snapshots of files too large to show.
std::vector<std::string> NamesIn(const TSnapshot& snapshot) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : snapshot) names.push_back(name);
    return names;
}

// The prompt is printed just before the echo goes off.
bool EchoTurnsOff(const TTerminalProgram& run) {
    for (int tries = 0; tries < 500; ++tries) {
        if ((run.Settings().c_lflag & ECHO) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

const char* const kSlotNames[] = {"talk", "a1", "a2", "b1", "b2", "c1", "c2"};

// The personality of the worked example in <temp>/in, converted into
// <temp>/prog; <temp>/out is a folder outside the program folder.
class CliAttacksConvert : public testing::Test {
protected:
    TempFolder temp;
    fs::path in = temp / "in";
    fs::path prog = temp / "prog";
    fs::path out = temp / "out";

    void SetUp() override {
        ::umask(022);
        for (const fs::path& folder : {in / "data", prog, out, temp / "cwd"}) fs::create_directories(folder);
        WriteBytes(in / "sample.txt", Crlf(BasicFileLines("data\\")));
        for (const char* name : kSlotNames) WriteBytes(in / "data" / (std::string(name) + ".txt"), "{$x}\r\n");
        WriteBytes(out / "victim.txt", "ORIGINAL\r\n");
    }

    // An earlier conversion's outputs, each holding "old".
    void WriteOldOutputs() {
        fs::create_directories(prog / "data");
        for (const char* name : kSlotNames) WriteBytes(prog / "data" / (std::string(name) + ".obd"), "old\r\n");
        WriteBytes(prog / "sample.obc", "old\r\n");
    }

    std::vector<std::string> ConvertArgs(bool yes, const std::string& programFolder) const {
        std::vector<std::string> args = {"convert", "--program-folder", programFolder, (in / "sample.txt").string()};
        if (yes) args.insert(args.begin() + 1, "--yes");
        return args;
    }

    TProcessResult Convert(const std::string& programFolder) {
        TProcessOptions options;
        options.workingFolder = temp / "cwd";
        return RunProgram(ORBEL_CLI, ConvertArgs(true, programFolder), {}, options);
    }

    // A conversion on a terminal, waiting at its question.
    std::unique_ptr<TTerminalProgram> ConversionAtTheQuestion() {
        auto run = std::make_unique<TTerminalProgram>(ORBEL_CLI, ConvertArgs(false, prog.string()), temp / "cwd");
        EXPECT_TRUE(run->WaitFor("[y/N] "));
        return run;
    }
};

}  // namespace

// The question on the terminal asks for y or N, not for the window's OK
// button; N writes nothing and exits with 3.
TEST_F(CliAttacksConvert, TheQuestionOnTheTerminalSpeaksOfYOrN) {
    const auto run = ConversionAtTheQuestion();
    run->Type("n\n");
    const TProcessResult r = run->Finish();
    EXPECT_EQ(r.exitStatus, 3);
    EXPECT_NE(r.out.find("データファイルの解析が終わりました。"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("y と入力すればファイルを書き出します"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("OK"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(prog / "sample.obc"));
}

// While the run waits for its answer, the data folder is made into a link
// to a folder outside: the outputs go into the folder that was checked, or
// nowhere, never through the link.
TEST_F(CliAttacksConvert, AFolderSwappedForALinkDuringTheRunTakesNothingOutside) {
    struct Case {
        std::string what;
        bool dataFolderExists;
        int exitStatus;
        fs::path written;  // where talk.obd then is, under <temp>; empty: nowhere
    };
    const Case cases[] = {
        {"the data folder moved away and a link put in its name", true, 0, "prog/moved/talk.obd"},
        {"a link put where the data folder was to be made", false, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(prog);
        fs::create_directories(prog);
        if (c.dataFolderExists) WriteOldOutputs();
        const TSnapshot outside = Snapshot(out);

        const auto run = ConversionAtTheQuestion();
        if (c.dataFolderExists) fs::rename(prog / "data", prog / "moved");
        fs::create_directory_symlink("../out", prog / "data");
        run->Type("y\n");
        const TProcessResult r = run->Finish();

        EXPECT_EQ(r.exitStatus, c.exitStatus) << r.out;
        EXPECT_EQ(Snapshot(out), outside) << "nothing written outside the program folder";
        if (!c.written.empty()) {
            EXPECT_EQ(ReadBytes(temp / c.written), "{$:x}\r\n");
        } else {
            EXPECT_NE(r.out.find("ファイル " + (prog / "data" / "talk.obd").string() + " を作成できません"),
                      std::string::npos)
                << r.out;
            EXPECT_FALSE(fs::exists(prog / "sample.obc"));
        }
        EXPECT_EQ(TemporariesUnder(prog), 0u);
    }
}

// An output that cannot take its name is found before the first one does:
// every old output stays as it was.
TEST_F(CliAttacksConvert, ACommitThatCannotBeMadeLeavesEveryOldOutput) {
    struct Case {
        std::string what;
        std::function<void()> spoil;
        fs::path named;  // the output the message names
    };
    const Case cases[] = {
        {"the last output read-only", [&] { fs::permissions(prog / "data" / "c2.obd", fs::perms(0444)); },
         prog / "data" / "c2.obd"},
        {"a folder in the control file's name",
         [&] {
             fs::remove(prog / "sample.obc");
             fs::create_directory(prog / "sample.obc");
         },
         prog / "sample.obc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(prog);
        WriteOldOutputs();
        c.spoil();
        const TSnapshot before = Snapshot(temp.Path());
        const TProcessResult r = Convert(prog.string());
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.err, "ファイル " + c.named.string() + " を作成できません.\n");
        EXPECT_EQ(Snapshot(temp.Path()), before);
    }
}

// Names as the basic file gives them, through the built orbel over an
// earlier conversion's outputs: a name Windows cannot create and two
// outputs that are one file on Windows are refused before any output
// changes; a slot with a folder part and a data folder line with two
// delimiters are written where the control file points, and the log's last
// entry before the closing message names what was written.
TEST_F(CliAttacksConvert, NamesFromTheBasicFileAreCheckedAndWrittenWhereTheControlFilePoints) {
    struct Case {
        std::string what;
        std::vector<std::pair<size_t, std::string>> lines;  // of the basic file, changed
        int exitStatus;
        std::string err;                             // when refused
        std::map<std::string, std::string> written;  // under the program folder, when written
    };
    const std::string tFile = (prog / "data" / "T.obd").string();
    const Case cases[] = {
        {"a name Windows cannot create",
         {{5, "what?.txt"}},
         1,
         "dataa2 (what?.txt) の出力ファイル名 what?.obd はWindows の名前に使えない文字 ? を含むため書き出せません.\n",
         {}},
        {"outputs that are one file on Windows",
         {{3, "t.txt"}, {9, "T.txt"}},
         1,
         "data02 (t.txt) と datac2 (T.txt) の出力ファイル " + tFile + " が同じため書き出せません.\n",
         {}},
        // Not flattened: the old data/a1.obd, no output now, stays.
        {"a slot with a folder part",
         {{4, "sub\\a1.txt"}},
         0,
         "",
         {{"data/sub/a1.obd", "{$:sub}\r\n"}, {"data/a1.obd", "old\r\n"}}},
        {"a data folder line with two delimiters",
         {{2, "data\\\\"}},
         0,
         "",
         {{"data/talk.obd", "{$:x}\r\n"}, {"data/a1.obd", "{$:x}\r\n"}}},
    };
    fs::create_directories(in / "data" / "sub");
    WriteBytes(in / "data" / "sub" / "a1.txt", "{$sub}\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(prog);
        WriteOldOutputs();
        std::vector<std::string> lines = BasicFileLines("data\\");
        for (const auto& [line, value] : c.lines) lines[line] = value;
        WriteBytes(in / "sample.txt", Crlf(lines));
        TSnapshot expected = Snapshot(prog);
        const TProcessResult r = Convert(prog.string());
        EXPECT_EQ(r.exitStatus, c.exitStatus) << r.err;
        EXPECT_EQ(r.err, c.err);
        if (c.exitStatus == 0) {
            for (const auto& [name, bytes] : c.written) EXPECT_EQ(ReadBytes(prog / name), bytes) << name;
            EXPECT_NE(r.out.find("\n書き込み: " + (prog / "sample.obc").string() + " と " + (prog / "data").string() +
                                 "\n書き込みが終了しました。"),
                      std::string::npos)
                << r.out;
        } else {
            EXPECT_EQ(Snapshot(prog), expected);
        }
        EXPECT_EQ(TemporariesUnder(prog), 0u);
    }
}

// An empty --program-folder (an unset variable) would name the current
// folder; a folder that is not there is named, not an output inside it.
TEST_F(CliAttacksConvert, TheProgramFolderMustBeAFolderThatIsThere) {
    WriteBytes(temp / "afile", "a file\r\n");
    struct Case {
        std::string what;
        std::string programFolder;
        int exitStatus;
        std::string err;
    };
    const Case cases[] = {
        {"empty", "", 2, "--program-folder に空のフォルダ名は指定できません.\n"},
        {"missing", (temp / "none").string(), 1,
         "プログラムのフォルダ " + (temp / "none").string() + " がありません.\n"},
        {"a file", (temp / "afile").string(), 1,
         "プログラムのフォルダ " + (temp / "afile").string() + " はフォルダではありません.\n"},
    };
    const TSnapshot before = Snapshot(temp.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TProcessResult r = Convert(c.programFolder);
        EXPECT_EQ(r.exitStatus, c.exitStatus);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(Snapshot(temp.Path()), before);
    }
}

// A name past its file system's limit, wherever it stands in an output's
// path, is told as too long.
TEST_F(CliAttacksConvert, NamesTooLongAreToldAsSuch) {
    const std::string longName(300, 'n');
    struct Case {
        std::string what;
        size_t line;  // of the basic file
        std::string value;
        fs::path named;
    };
    const Case cases[] = {
        {"data folder", 2, longName, prog / longName / "talk.obd"},
        {"data file", 4, longName + ".txt", prog / "data" / (longName + ".obd")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = BasicFileLines("data\\");
        lines[c.line] = c.value;
        WriteBytes(in / "sample.txt", Crlf(lines));
        const TSnapshot before = Snapshot(temp.Path());
        const TProcessResult r = Convert(prog.string());
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.err, "ファイル " + c.named.string() + " は名前が長すぎるため作成できません.\n");
        EXPECT_EQ(Snapshot(temp.Path()), before);
    }
}

// Ended by a signal while it waits for its answer, a conversion removes the
// temporaries it has written and ends as that signal ends a program; its
// folder is free again and the old outputs are as they were.
TEST_F(CliAttacksConvert, ASignalRemovesTheRunsTemporaries) {
    WriteOldOutputs();
    WriteBytes(in / "data" / "a1.txt", BigText(20000));
    const TSnapshot before = Snapshot(prog);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const auto run = ConversionAtTheQuestion();
        EXPECT_EQ(TemporariesUnder(prog), 8u) << "seven data files and the control file wait";
        ::kill(run->Pid(), signal);
        const TProcessResult r = run->Finish();
        EXPECT_EQ(r.signal, signal);
        EXPECT_EQ(Snapshot(prog), before);
        TFolderLocks locks;
        EXPECT_TRUE(locks.Lock(prog));
    }
}

// The same for a batch stopped while it writes: its temporaries go, the
// files and their backups stay as they were.
TEST_F(CliAttacksConvert, ASignalRemovesABatchsTemporaries) {
    WriteBytes(temp / "key", "key\n");
    const fs::path work = temp / "work";
    fs::create_directory(work);
    const std::string text = BigText(100000);
    WriteBytes(work / "f.txt", text);
    WriteBytes(work / "f.bak", "earlier backup\r\n");
    const TSnapshot before = Snapshot(work);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TRunningProgram batch(ORBEL_CLI, {"encrypt", "--key-file", (temp / "key").string(), (work / "f.txt").string()});
        bool caught = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!caught && std::chrono::steady_clock::now() < end) caught = TemporariesUnder(work) > 0;
        if (!caught) {
            const TProcessResult r = batch.Finish();
            FAIL() << "the batch finished before it was seen writing: " << r.exitStatus << " " << r.err;
        }
        ::kill(batch.Pid(), SIGSTOP);
        ::kill(batch.Pid(), signal);
        ::kill(batch.Pid(), SIGCONT);
        const TProcessResult r = batch.Finish();
        EXPECT_EQ(r.signal, signal);
        const TSnapshot after = Snapshot(work);
        EXPECT_EQ(NamesIn(after), NamesIn(before));
        EXPECT_TRUE(after == before) << "the file and its backup as they were";
    }
}

// Ctrl-C and Ctrl-\ at the hidden key prompt end the program as before, and
// the terminal has its echo again.
TEST_F(CliAttacksConvert, InterruptedKeyPromptGivesTheEchoBack) {
    WriteBytes(temp / "f.txt", "plain\r\n");
    const struct {
        const char* key;
        int signal;
    } cases[] = {{"\x03", SIGINT}, {"\x1c", SIGQUIT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        TTerminalProgram run(ORBEL_CLI, {"encrypt", (temp / "f.txt").string()}, temp.Path());
        ASSERT_TRUE(run.WaitFor("鍵: "));
        ASSERT_TRUE(EchoTurnsOff(run)) << "the key is typed unseen";
        run.Type("se");
        run.Type(c.key);
        const TProcessResult r = run.Finish();
        EXPECT_EQ(r.signal, c.signal);
        EXPECT_NE(run.Settings().c_lflag & ECHO, 0u) << "the echo is back";
        EXPECT_EQ(ReadBytes(temp / "f.txt"), "plain\r\n");
    }
}

// A key file that is a pipe, or standard input by its name, is read as "-"
// is: the key enciphers, and the same key from a file deciphers again.
TEST_F(CliAttacksConvert, KeyFileThatIsAPipeIsReadLikeStandardInput) {
    WriteBytes(temp / "key", "key\n");
    const fs::path fifo = temp / "key.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Held open for reading and writing, the named pipe opens at once for
    // the program and holds the key line, with its writer still there.
    const int held = ::open(fifo.c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    struct Case {
        std::string what;
        std::string keyFile;
        TStreams streams;
    };
    TStreams pipe;
    pipe.inputKind = TStreams::TInput::OpenPipe;
    pipe.input = "key\n";
    TStreams file;
    file.input = "key\n";
    const Case cases[] = {
        {"/dev/stdin on a pipe", "/dev/stdin", pipe},
        {"/dev/stdin on a file", "/dev/stdin", file},
        {"a named pipe", fifo.string(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(temp / "f.txt", "plain\r\n");
        if (c.keyFile == fifo.string()) {
            ASSERT_EQ(::write(held, "key\n", 4), 4);
        }
        const TProcessResult r =
            RunProgramWith(ORBEL_CLI, {"encrypt", "--key-file", c.keyFile, (temp / "f.txt").string()}, c.streams);
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_TRUE(ReadBytes(temp / "f.txt").starts_with("encrypted"));
        const TProcessResult back =
            RunProgram(ORBEL_CLI, {"decrypt", "--key-file", (temp / "key").string(), (temp / "f.txt").string()});
        EXPECT_EQ(back.exitStatus, 0) << back.err;
        EXPECT_EQ(ReadBytes(temp / "f.txt"), "plain\r\n");
    }
    ::close(held);
}

// layout and join keep the size rule of every command, and refuse a NUL in
// what they read as the other commands do.
TEST_F(CliAttacksConvert, LayoutAndJoinKeepTheInputRules) {
    const fs::path large = temp / "large.txt";
    WriteBytes(large, "");
    fs::resize_file(large, (std::uintmax_t{1} << 30) + 1);  // sparse: nothing is written
    const fs::path nul = temp / "nul.txt";
    WriteBytes(nul, std::string("{a}\r\n\0{b}\r\n", 11));
    const fs::path nulFirst = temp / "nulfirst.txt";
    WriteBytes(nulFirst, std::string("\0{a|b}\r\n", 8));
    struct Case {
        std::string what;
        std::vector<std::string> args;
        std::string input;
        std::string err;
    };
    const std::string tooLarge = "ファイル " + large.string() + " が大きすぎます (1 GiB を超えます)\n";
    const Case cases[] = {
        {"layout of a file past the limit", {"layout", large.string()}, "", tooLarge},
        {"join of a file past the limit", {"join", large.string()}, "", tooLarge},
        {"join of a file with a NUL",
         {"join", nul.string()},
         "",
         "ファイル " + nul.string() + " に NUL 文字があるため連結できません.\n"},
        {"join of standard input with a NUL",
         {"join"},
         std::string("{a}\n\0{b}\n", 9),
         "標準入力 に NUL 文字があるため連結できません.\n"},
        {"layout of a first line with a NUL",
         {"layout"},
         std::string("{a|\0b}\n", 7),
         "標準入力 に NUL 文字があるため分析できません.\n"},
        {"layout of a file that begins with a NUL",
         {"layout", nulFirst.string()},
         "",
         "ファイル " + nulFirst.string() + " に NUL 文字があるため分析できません.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TProcessResult r = RunProgram(ORBEL_CLI, c.args, c.input);
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.err, c.err);
    }

    // layout reads only the first line: a NUL after it is never reached.
    const TProcessResult r = RunProgram(ORBEL_CLI, {"layout", nul.string()});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out, "{a}\n");
}
