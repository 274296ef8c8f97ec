#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "convert/ConversionRun.h"
#include "platform/FileErrors.h"
#include "platform/Paths.h"
#include "tests/support/ConversionFixture.h"
#include "tests/support/FakeConversionHost.h"
#include "tests/support/Personality.h"
#include "tests/support/TempFolder.h"

using namespace orbel;
using namespace orbel::test;
namespace fs = std::filesystem;

namespace {

const std::string kConfirmation = "データファイルの解析が終わりました。\r\nOKボタンを押せばファイルを書き出します。";
const std::string kWritten =
    "書き込みが終了しました。後はReferenceを参考にして修正してください\r\n画像ファイルは自分で移してください(汗)";

class ConversionRunTest : public ConversionFixture {
protected:
    static std::vector<std::string> WorkedBasic() {
        return {"header", "  Sample  ", "sample\\", "talk.txt", "a1.txt",    "a2.txt",
                "b1.txt", "b2.txt",     "c1.txt",   "c2.dat",   "sample.bmp"};
    }

    void WriteData(const std::string& name, const std::string& utf8) { WriteBytes(in / "sample" / name, Sjis(utf8)); }

    static size_t FilesIn(const fs::path& folder) {
        return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    }

    // The kind of the run's refusal; nothing when it is not refused.
    std::optional<TConversionRefusal> RefusalOf(TConversionHost& runHost) {
        try {
            ConversionRun(request, runHost);
        } catch (const EConversionRefused& e) {
            return e.Kind();
        }
        return std::nullopt;
    }

    // The run is refused with `kind` and the sentence `message`.
    void ExpectRefused(TConversionRefusal kind, const std::string& message) {
        try {
            ConversionRun(request, host);
            ADD_FAILURE() << "no refusal";
        } catch (const EConversionRefused& e) {
            EXPECT_EQ(e.Kind(), kind);
            EXPECT_EQ(e.Message(), message);
        }
    }
};

}  // namespace

TEST_F(ConversionRunTest, WorkedExampleEndToEnd) {
    WriteBasic(WorkedBasic());
    WriteData("talk.txt", "{$name} says {RandomB 1}\r\n\"*hi?\",\"yo\"\r\n{topic}\r\n");
    for (const char* name : {"a1.txt", "a2.txt", "b1.txt", "b2.txt", "c1.txt"}) WriteData(name, "plain\n");
    WriteData("c2.dat", "pic.GIF and x.gif\n");

    EXPECT_EQ(ConversionRun(request, host), TConversionOutcome::Written);

    const fs::path out = prog / "sample";
    EXPECT_EQ(ReadBytes(prog / "sample.obc"), Crlf({"version",       "211",        "name",
                                                    "Sample",        "folder",     "sample",
                                                    "defaultbitmap", "sample.bmp", "transparentbitmap",
                                                    "false",         "data02",     "talk.obd",
                                                    "dataa1",        "a1.obd",     "dataa2",
                                                    "a2.obd",        "datab1",     "b1.obd",
                                                    "datab2",        "b2.obd",     "datac1",
                                                    "c1.obd",        "datac2",     "c2.obd"}));
    EXPECT_EQ(FilesIn(out), 7u);
    EXPECT_EQ(ReadBytes(out / "talk.obd"), Sjis(Crlf({"{$:name} says {RandomB: 1}", "\".*hi.\",\"yo\"", "{topic}"})));
    EXPECT_EQ(ReadBytes(out / "a1.obd"), "plain\r\n");
    EXPECT_EQ(ReadBytes(out / "c2.obd"), "pic.bmp and x.bmp\r\n");

    const std::string folder = (in / "sample" / "").string();
    EXPECT_EQ(host.log, (std::vector<std::string>{
                            "Open: " + folder + "talk.txt ...",
                            "Line2: \r\n廃止されたタグ{Topic}",
                            "Open: " + folder + "a1.txt ...",
                            "Open: " + folder + "a2.txt ...",
                            "Open: " + folder + "b1.txt ...",
                            "Open: " + folder + "b2.txt ...",
                            "Open: " + folder + "c1.txt ...",
                            "Open: " + folder + "c2.dat ...",
                            "書き込み: " + (prog / "sample.obc").string() + " と " + out.string(),
                        }));
    EXPECT_EQ(host.confirmations, std::vector<std::string>{kConfirmation});
    EXPECT_EQ(host.messages, std::vector<std::string>{kWritten});

    // A second run replaces the first run's outputs.
    WriteData("a1.txt", "changed\n");
    request.replaceGifWithBmp = false;
    EXPECT_EQ(ConversionRun(request, host), TConversionOutcome::Written);
    EXPECT_EQ(ReadBytes(out / "a1.obd"), "changed\r\n");
    EXPECT_EQ(ReadBytes(out / "c2.obd"), "pic.GIF and x.gif\r\n");
}

TEST_F(ConversionRunTest, MissingAndEmptySlots) {
    auto basic = WorkedBasic();
    basic[4] = "";             // slot 1: empty name
    basic[5] = "Missing.TXT";  // slot 2: no such file
    WriteBasic(basic);
    for (const char* name : {"talk.txt", "b1.txt", "b2.txt", "c1.txt", "c2.dat"}) WriteData(name, "x\n");

    EXPECT_EQ(ConversionRun(request, host), TConversionOutcome::Written);
    const std::string folder = (in / "sample" / "").string();
    EXPECT_EQ(host.log[1], "NotFound: " + folder);
    EXPECT_EQ(host.log[2], "NotFound: " + folder + "Missing.TXT");
    EXPECT_EQ(ReadBytes(prog / "sample" / ".obd"), "");
    EXPECT_EQ(ReadBytes(prog / "sample" / "Missing.obd"), "");
    const std::string control = ReadBytes(prog / "sample.obc");
    EXPECT_NE(control.find("dataa1\r\n.obd\r\ndataa2\r\nMissing.obd\r\n"), std::string::npos);
}

TEST_F(ConversionRunTest, NamesDifferingInLetterCaseFindTheFile) {
    auto basic = WorkedBasic();
    basic[2] = "SAMPLE";
    basic[3] = "Talk.TXT";
    WriteBasic(basic);
    WriteData("talk.txt", "{$x}\n");
    EXPECT_EQ(ConversionRun(request, host), TConversionOutcome::Written);
    EXPECT_EQ(host.log[0], "Open: " + (in / "sample" / "talk.txt").string() + " ...");
    EXPECT_EQ(ReadBytes(prog / "SAMPLE" / "Talk.obd"), "{$:x}\r\n");
}

TEST_F(ConversionRunTest, ShortBasicFileAndBalloonSettings) {
    auto basic = WorkedBasic();
    basic.pop_back();  // 10 lines
    WriteBasic(basic);
    EXPECT_EQ(ConversionRun(request, host), TConversionOutcome::Stopped);
    EXPECT_EQ(host.log, std::vector<std::string>{"人格基本ファイルの行数が足りません"});
    EXPECT_TRUE(host.confirmations.empty());

    const std::vector<std::string> attention = {"## Attention ##: 吹き出しの仕様は", "リファレンスで確認してください"};
    struct Case {
        std::vector<std::string> extra;
        bool notice;
    };
    const Case cases[] = {{{}, false}, {{"a", "", "c"}, false}, {{"a", "b"}, false}, {{"a", "b", "c"}, true}};
    for (const auto& c : cases) {
        auto lines = WorkedBasic();
        lines.insert(lines.end(), c.extra.begin(), c.extra.end());
        WriteBasic(lines);
        host.log.clear();
        EXPECT_EQ(ConversionRun(request, host), TConversionOutcome::Written);
        // The notice comes last before the entry that names what was written.
        const bool noticed =
            host.log.size() >= 3 && std::vector<std::string>(host.log.end() - 3, host.log.end() - 1) == attention;
        EXPECT_EQ(noticed, c.notice) << c.extra.size();
    }
}

TEST_F(ConversionRunTest, CancelWritesNothing) {
    WriteBasic(WorkedBasic());
    WriteData("talk.txt", "x\n");
    host.confirm = false;
    EXPECT_EQ(ConversionRun(request, host), TConversionOutcome::Cancelled);
    EXPECT_EQ(FilesIn(prog), 0u);
}

TEST_F(ConversionRunTest, FileErrorsEndTheRun) {
    fs::remove(in / "sample.txt");
    try {
        ConversionRun(request, host);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "ファイル " + (in / "sample.txt").string() + " は開けません");
    }

    WriteBasic(WorkedBasic());
    fs::create_directory(prog / "sample");
    fs::create_directory(prog / "sample" / "a1.obd");  // a folder where an output file goes
    try {
        ConversionRun(request, host);
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "ファイル " + (prog / "sample" / "a1.obd").string() + " を作成できません");
    }
    EXPECT_FALSE(fs::exists(prog / "sample" / "talk.obd")) << "every output is checked before the first is written";
    EXPECT_FALSE(fs::exists(prog / "sample.obc"));
}

TEST_F(ConversionRunTest, RefusesBeforeWritingAnything) {
    struct Case {
        std::string what;
        size_t line;
        std::string value;
    };
    const Case cases[] = {
        {"parent folder", 2, "..\\elsewhere"}, {"absolute folder", 2, "\\root"}, {"drive", 2, "C:\\x"},
        {"slot upward", 5, "..\\..\\a2.txt"},  {"slot absolute", 6, "/etc/b1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto basic = WorkedBasic();
        basic[c.line] = c.value;
        WriteBasic(basic);
        EXPECT_EQ(RefusalOf(host), TConversionRefusal::OutputOutside);
        EXPECT_EQ(FilesIn(prog), 0u);
        EXPECT_EQ(FilesIn(temp.Path()), 2u);
    }
}

TEST_F(ConversionRunTest, RefusesToWriteOverItsInputs) {
    // The personality lies in the program folder and a data file already has the output name.
    request.programFolder = in;
    auto basic = WorkedBasic();
    basic[3] = "talk.obd";
    WriteBasic(basic);
    WriteData("talk.obd", "{$x}\n");
    try {
        ConversionRun(request, host);
        FAIL();
    } catch (const EConversionRefused& e) {
        EXPECT_EQ(e.Kind(), TConversionRefusal::OutputIsInput);
        EXPECT_NE(std::string(e.what()).find((in / "sample" / "talk.obd").string()), std::string::npos);
    }
    EXPECT_EQ(ReadBytes(in / "sample" / "talk.obd"), Sjis("{$x}\n"));
    EXPECT_TRUE(host.confirmations.empty());

    // A basic file named .obc would be replaced by the control file.
    fs::rename(in / "sample.txt", in / "sample.obc");
    request.basicFile = in / "sample.obc";
    basic[3] = "talk.txt";
    WriteBytes(in / "sample.obc", Crlf(basic));
    EXPECT_EQ(RefusalOf(host), TConversionRefusal::OutputIsInput);
    EXPECT_EQ(ReadBytes(in / "sample.obc"), Crlf(basic));
}

TEST_F(ConversionRunTest, RefusesFilesCutByNul) {
    WriteBytes(in / "sample.txt", Crlf(WorkedBasic()) + std::string("\0tail\r\n", 7));
    EXPECT_EQ(RefusalOf(host), TConversionRefusal::InputHasNul);

    WriteBasic(WorkedBasic());
    WriteBytes(in / "sample" / "b2.txt", std::string("a\r\nb\0c\r\n", 8));
    try {
        ConversionRun(request, host);
        FAIL();
    } catch (const EConversionRefused& e) {
        EXPECT_EQ(e.Kind(), TConversionRefusal::InputHasNul);
        EXPECT_NE(std::string(e.what()).find("b2.txt"), std::string::npos);
    }
    EXPECT_EQ(FilesIn(prog), 0u);
}

// Slots whose names give one output name would leave the first output
// replaced and the control file listing it twice: nothing is written.
TEST_F(ConversionRunTest, CollidingOutputsAreRefusedNamingBothSlots) {
    struct Case {
        size_t first, second;  // basic file lines
        std::string firstName, secondName, output;
    };
    const Case cases[] = {
        {3, 9, "talk.txt", "talk.dat", "talk.obd"},
        {4, 5, "", "", ".obd"},
        {6, 8, "sub\\b1", "sub/b1.obd", "b1.obd"},
        // One file on Windows, where the engine reads them: refused on every system.
        {3, 9, "t.txt", "T.dat", "T.obd"},
        {4, 5, "ａ.txt", "Ａ.txt", "Ａ.obd"},
        {5, 6, "Sub\\x.txt", "sub\\X.txt", "X.obd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        auto basic = WorkedBasic();
        basic[c.first] = c.firstName;
        basic[c.second] = c.secondName;
        WriteBasic(basic);
        host = {};
        try {
            ConversionRun(request, host);
            ADD_FAILURE() << "no refusal";
        } catch (const EConversionRefused& e) {
            EXPECT_EQ(e.Kind(), TConversionRefusal::OutputsCollide);
            const char* keys[] = {"data02", "dataa1", "dataa2", "datab1", "datab2", "datac1", "datac2"};
            const std::string expected = std::string(keys[c.first - 3]) + " (" + c.firstName + ") と " +
                                         keys[c.second - 3] + " (" + c.secondName + ") の出力ファイル ";
            EXPECT_TRUE(e.Message().starts_with(expected)) << e.Message();
            EXPECT_TRUE(e.Message().ends_with(c.output + " が同じため書き出せません")) << e.Message();
        } catch (const EOrbelError& e) {
            ADD_FAILURE() << e.Message();
        }
        EXPECT_TRUE(host.confirmations.empty());
        EXPECT_TRUE(fs::is_empty(prog));
    }
}

// The control file holds the names as the basic file spells them: a
// character with two codes keeps the code it was given, as the bitmap line
// does, while the files are still created under the decoded names.
TEST_F(ConversionRunTest, ControlFileKeepsTheBasicFilesBytes) {
    const std::string folder = "f\x87\x90";
    const std::string slot = "\xED\x40.txt";
    const std::string bitmap = "\xED\x40.bmp";
    std::string basic;
    for (const std::string& line :
         {std::string("h"), std::string("S"), folder + "\\", slot, std::string("a1.txt"), std::string("a2.txt"),
          std::string("b1.txt"), std::string("b2.txt"), std::string("c1.txt"), std::string("c2.txt"), bitmap})
        basic += line + "\r\n";
    WriteBytes(in / "sample.txt", basic);
    EXPECT_EQ(ConversionRun(request, host), TConversionOutcome::Written);
    const std::string control = ReadBytes(prog / "sample.obc");
    EXPECT_NE(control.find("folder\r\n" + folder + "\r\ndefaultbitmap\r\n" + bitmap + "\r\n"), std::string::npos);
    EXPECT_NE(control.find("data02\r\n\xED\x40.obd\r\n"), std::string::npos);
    EXPECT_EQ(FilesIn(prog), 2u);
}

// Control characters in names reach the log and messages as escapes, never
// raw, so a name cannot send sequences to the terminal.
TEST_F(ConversionRunTest, ControlCharactersInNamesAreShownVisibly) {
    auto basic = WorkedBasic();
    basic[3] = "talk\x7f.txt";
    WriteBasic(basic);
    host.confirm = false;
    EXPECT_EQ(ConversionRun(request, host), TConversionOutcome::Cancelled);
    EXPECT_EQ(host.log[0], "NotFound: " + (in / "sample" / "").string() + "talk\\x7f.txt");

    // A name Windows refuses for its control character is named so, visibly.
    basic[3] = "\x1b[2Jtalk\x7f.txt";
    WriteBasic(basic);
    ExpectRefused(TConversionRefusal::SlotName,
                  "data02 (\\x1b[2Jtalk\\x7f.txt) の出力ファイル名 \\x1b[2Jtalk\\x7f.obd は制御文字 "
                  "\\x1b を含むため書き出せません");

    basic[3] = "..\\\x1b]0;title\x07";
    WriteBasic(basic);
    ExpectRefused(TConversionRefusal::OutputOutside,
                  "出力先 ..\\\\x1b]0;title\\x07.obd はプログラムのフォルダの外を指すため書き出せません");
}

namespace {

// Every file under the folder with its bytes.
std::map<fs::path, std::string> Contents(const fs::path& folder) {
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder)] = ReadBytes(entry.path());
    return files;
}

size_t TemporariesIn(const std::map<fs::path, std::string>& files) {
    return static_cast<size_t>(std::count_if(files.begin(), files.end(), [](const auto& file) {
        return file.first.filename().string().starts_with(".orbel-");
    }));
}

// Looks at the program folder while the confirmation is shown.
class PeekingHost : public FakeConversionHost {
public:
    explicit PeekingHost(fs::path folder) : folder_(std::move(folder)) {}

    std::map<fs::path, std::string> atConfirmation;
    bool Confirm(const std::string& text) override {
        atConfirmation = Contents(folder_);
        return FakeConversionHost::Confirm(text);
    }

private:
    fs::path folder_;
};

}  // namespace

TEST_F(ConversionRunTest, ConvertedFilesWaitAsTemporariesThatOnlyOkPutsInPlace) {
    PeekingHost peeking(prog);
    WriteBasic(WorkedBasic());
    for (const char* name : {"talk.txt", "a1.txt", "a2.txt", "b1.txt", "b2.txt", "c1.txt", "c2.dat"})
        WriteData(name, "plain\n");

    // No data folder yet: the temporaries (seven data files and the control
    // file) wait in the program folder, and Cancel leaves it empty.
    peeking.confirm = false;
    EXPECT_EQ(ConversionRun(request, peeking), TConversionOutcome::Cancelled);
    EXPECT_EQ(TemporariesIn(peeking.atConfirmation), 8u);
    EXPECT_EQ(peeking.atConfirmation.size(), 8u);
    EXPECT_TRUE(Contents(prog).empty());

    // Old outputs stay whole until OK; then only the new files remain.
    fs::create_directory(prog / "sample");
    WriteBytes(prog / "sample" / "talk.obd", "old talk\r\n");
    WriteBytes(prog / "sample.obc", "old control\r\n");
    const auto before = Contents(prog);
    EXPECT_EQ(ConversionRun(request, peeking), TConversionOutcome::Cancelled);
    EXPECT_EQ(peeking.atConfirmation.at("sample/talk.obd"), "old talk\r\n");
    EXPECT_EQ(TemporariesIn(peeking.atConfirmation), 8u);
    EXPECT_EQ(Contents(prog), before);

    peeking.confirm = true;
    EXPECT_EQ(ConversionRun(request, peeking), TConversionOutcome::Written);
    const auto written = Contents(prog);
    EXPECT_EQ(TemporariesIn(written), 0u);
    EXPECT_EQ(written.size(), 8u);
    EXPECT_EQ(written.at("sample/talk.obd"), "plain\r\n");

    // An output that cannot be replaced, found after OK: every output
    // keeps its old bytes, those before it too, and no temporary is left.
    WriteBytes(prog / "sample" / "talk.obd", "old talk\r\n");
    fs::remove(prog / "sample" / "b1.obd");
    fs::create_directory(prog / "sample" / "b1.obd");
    WriteData("a1.txt", "new a1\n");
    WriteData("b2.txt", "new b2\n");
    EXPECT_THROW(ConversionRun(request, peeking), EFCreateError);
    auto after = Contents(prog);
    EXPECT_EQ(TemporariesIn(after), 0u);
    EXPECT_EQ(after.at("sample/talk.obd"), "old talk\r\n");
    EXPECT_EQ(after.at("sample/a1.obd"), "plain\r\n");
    EXPECT_EQ(after.at("sample/b2.obd"), "plain\r\n");
    fs::remove(prog / "sample" / "b1.obd");

    // A refusal met while converting (a NUL in the last data file) removes
    // every temporary.
    const auto untouched = Contents(prog);
    WriteBytes(in / "sample" / "c2.dat", std::string("a\r\nb\0c\r\n", 8));
    EXPECT_EQ(RefusalOf(peeking), TConversionRefusal::InputHasNul);
    EXPECT_EQ(Contents(prog), untouched);
}

// Each output is written out as it is converted: at the question its
// temporary already holds every byte it will hold, so that the run keeps no
// file in memory while it waits; Cancel then removes them all.
TEST_F(ConversionRunTest, TemporariesHoldTheirWholeFilesAtTheQuestion) {
    PeekingHost peeking(prog);
    WriteBasic(WorkedBasic());
    const char* const names[] = {"talk.txt", "a1.txt", "a2.txt", "b1.txt", "b2.txt", "c1.txt", "c2.dat"};
    for (const char* name : names) {
        std::string lines;
        for (int k = 0; k < 40; ++k) lines += std::string("{$") + name + "} line " + std::to_string(k) + "\n";
        WriteData(name, lines);
    }

    const auto contentsOf = [](const std::map<fs::path, std::string>& files) {
        std::multiset<std::string> contents;
        for (const auto& [name, bytes] : files) contents.insert(bytes);
        return contents;
    };
    peeking.confirm = false;
    EXPECT_EQ(ConversionRun(request, peeking), TConversionOutcome::Cancelled);
    EXPECT_TRUE(Contents(prog).empty());
    const auto waiting = contentsOf(peeking.atConfirmation);

    peeking.confirm = true;
    EXPECT_EQ(ConversionRun(request, peeking), TConversionOutcome::Written);
    const auto written = Contents(prog);
    EXPECT_EQ(written.size(), 8u);
    EXPECT_EQ(waiting, contentsOf(written));
}

// The log is shown whole before each question and message, and when the run
// ends, however it ends: a host may gather the entries until FlushLog.
TEST_F(ConversionRunTest, TheLogIsShownBeforeEveryQuestionAndMessageAndAtTheEnd) {
    // Records what it is called for; "log" for an entry not yet shown.
    class RecordingHost : public FakeConversionHost {
    public:
        std::vector<std::string> calls;
        void Log(const std::string& entry) override {
            FakeConversionHost::Log(entry);
            calls.emplace_back("log");
        }
        void FlushLog() override { calls.emplace_back("flush"); }
        bool Confirm(const std::string& text) override {
            calls.emplace_back("confirm");
            return FakeConversionHost::Confirm(text);
        }
        void ShowMessage(const std::string& text) override {
            calls.emplace_back("message");
            FakeConversionHost::ShowMessage(text);
        }
        // Every question, message and end of the run finds no entry waiting.
        bool NothingWaitsUnshown() const {
            bool waiting = false;
            for (const std::string& call : calls) {
                if (call == "log")
                    waiting = true;
                else if (call == "flush")
                    waiting = false;
                else if (waiting)
                    return false;
            }
            return !calls.empty() && calls.back() == "flush";
        }
    };
    struct Case {
        std::string what;
        std::vector<std::string> basic;
        std::string lastData;  // the bytes of c2.dat
        bool confirm;
        bool throws;
    };
    auto shortBasic = WorkedBasic();
    shortBasic.pop_back();
    const Case cases[] = {
        {"written", WorkedBasic(), "{topic}\n", true, false},
        {"cancelled", WorkedBasic(), "{topic}\n", false, false},
        {"stopped", shortBasic, "{topic}\n", true, false},
        {"refused while converting", WorkedBasic(), std::string("{topic}\r\nb\0c\r\n", 14), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBasic(c.basic);
        WriteData("talk.txt", "{topic}\n");
        WriteBytes(in / "sample" / "c2.dat", c.lastData);
        RecordingHost recording;
        recording.confirm = c.confirm;
        if (c.throws)
            EXPECT_THROW(ConversionRun(request, recording), EConversionRefused);
        else
            EXPECT_NO_THROW(ConversionRun(request, recording));
        EXPECT_FALSE(recording.log.empty());
        EXPECT_TRUE(recording.NothingWaitsUnshown()) << testing::PrintToString(recording.calls);
    }
}

// A slot name with a folder part is written where the control file points:
// the data folder and the output name, folder part included. A folder on
// the way that is missing is made once the author confirms, inside the
// data folder; before that, nothing is made.
TEST_F(ConversionRunTest, SlotsWithAFolderPartAreWrittenWhereTheControlFilePoints) {
    struct Case {
        std::string what;
        std::string slot;                 // basic file line 4
        std::vector<std::string> before;  // folders under the program folder before the run
        fs::path output;                  // under the program folder
        std::string listed;               // in the control file
    };
    const Case cases[] = {
        {"subfolder there", "sub\\a.txt", {"sample", "sample/sub"}, "sample/sub/a.obd", "sub\\a.obd"},
        {"subfolder missing", "sub\\a.txt", {"sample"}, "sample/sub/a.obd", "sub\\a.obd"},
        {"data folder missing too", "sub\\a.txt", {}, "sample/sub/a.obd", "sub\\a.obd"},
        {"two levels, slash", "sub/deeper/a.txt", {"sample"}, "sample/sub/deeper/a.obd", "sub/deeper/a.obd"},
        {"repeated delimiters", "sub\\\\a.txt", {}, "sample/sub/a.obd", "sub\\\\a.obd"},
    };
    const auto folders = [this] {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(prog))
            if (entry.is_directory()) found.push_back(fs::relative(entry.path(), prog).generic_string());
        std::ranges::sort(found);
        return found;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(prog);
        fs::create_directory(prog);
        for (const std::string& folder : c.before) fs::create_directories(prog / folder);
        auto basic = WorkedBasic();
        basic[3] = "a.txt";
        basic[4] = c.slot;
        WriteBasic(basic);
        WriteData("a.txt", "top\n");
        fs::create_directories((in / c.output).parent_path());
        WriteBytes((in / c.output).parent_path() / "a.txt", "inner\n");

        host = {};
        host.confirm = false;
        EXPECT_EQ(ConversionRun(request, host), TConversionOutcome::Cancelled);
        EXPECT_EQ(folders(), c.before) << "no folder is made before OK";

        host = {};
        EXPECT_EQ(ConversionRun(request, host), TConversionOutcome::Written);
        EXPECT_EQ(ReadBytes(prog / "sample" / "a.obd"), "top\r\n");
        EXPECT_EQ(ReadBytes(prog / c.output), "inner\r\n");
        const std::string control = ReadBytes(prog / "sample.obc");
        EXPECT_NE(control.find("data02\r\na.obd\r\ndataa1\r\n" + c.listed + "\r\n"), std::string::npos) << control;
        EXPECT_EQ(TemporariesIn(Contents(prog)), 0u);
    }
}

// A data folder line with two delimiters loses one, as the control file
// then says; the outputs go into the folder it names. After the writes the
// log names the control file and the data folder written, as its last entry.
TEST_F(ConversionRunTest, DataFolderLineWithTwoDelimitersConvertsIntoThatFolder) {
    auto basic = WorkedBasic();
    basic[2] = "sample\\\\";
    WriteBasic(basic);
    WriteData("talk.txt", "{$x}\n");
    EXPECT_EQ(ConversionRun(request, host), TConversionOutcome::Written);
    EXPECT_EQ(ReadBytes(prog / "sample" / "talk.obd"), "{$:x}\r\n");
    EXPECT_EQ(FilesIn(prog / "sample"), 7u);
    EXPECT_NE(ReadBytes(prog / "sample.obc").find("folder\r\nsample\\\r\n"), std::string::npos);
    EXPECT_EQ(host.log.back(), "書き込み: " + (prog / "sample.obc").string() + " と " + (prog / "sample").string());
}

// A name Windows cannot create, in a slot's output name, its folder part,
// the data folder or the control file, is refused before anything is
// written, naming the slot and the name: the old outputs stay whole.
TEST_F(ConversionRunTest, NamesWindowsCannotCreateAreRefusedBeforeAnything) {
    struct Case {
        size_t line;  // of the basic file
        std::string value;
        std::string message;
    };
    const Case cases[] = {
        {5, "what?.txt",
         "dataa2 (what?.txt) の出力ファイル名 what?.obd はWindows の名前に使えない文字 ? を含むため書き出せません"},
        {3, "ab:c.txt",
         "data02 (ab:c.txt) の出力ファイル名 ab:c.obd はWindows の名前に使えない文字 : を含むため書き出せません"},
        {9, "c2|.dat",
         "datac2 (c2|.dat) の出力ファイル名 c2|.obd はWindows の名前に使えない文字 | を含むため書き出せません"},
        {8, "c1\x01.txt",
         "datac1 (c1\\x01.txt) の出力ファイル名 c1\\x01.obd は制御文字 \\x01 を含むため書き出せません"},
        {4, "aux.txt", "dataa1 (aux.txt) の出力ファイル名 aux.obd はWindows のデバイス名 aux と同じため書き出せません"},
        {6, "CON", "datab1 (CON) の出力ファイル名 CON.obd はWindows のデバイス名 CON と同じため書き出せません"},
        {7, "sub\\com1.txt",
         "datab2 (sub\\com1.txt) の出力ファイル名 sub\\com1.obd はWindows のデバイス名 com1 と同じため書き出せません"},
        {7, "sub.\\b2.txt",
         "datab2 (sub.\\b2.txt) の出力ファイル名 sub.\\b2.obd は末尾がピリオドか空白のため書き出せません"},
        {2, "sample.", "データフォルダ名 sample. は末尾がピリオドか空白のため書き出せません"},
        {2, "sam ple \\", "データフォルダ名 sam ple  は末尾がピリオドか空白のため書き出せません"},
        {2, "nul", "データフォルダ名 nul はWindows のデバイス名 nul と同じため書き出せません"},
        {2, "a*", "データフォルダ名 a* はWindows の名前に使えない文字 * を含むため書き出せません"},
    };
    fs::create_directory(prog / "sample");
    WriteBytes(prog / "sample" / "talk.obd", "old talk\r\n");
    WriteBytes(prog / "sample.obc", "old control\r\n");
    const auto before = Contents(prog);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        auto basic = WorkedBasic();
        basic[c.line] = c.value;
        WriteBasic(basic);
        host = {};
        ExpectRefused(c.line == 2 ? TConversionRefusal::DataFolderName : TConversionRefusal::SlotName, c.message);
        EXPECT_TRUE(host.confirmations.empty());
        EXPECT_TRUE(host.log.empty()) << "refused before any data file is read";
        EXPECT_EQ(Contents(prog), before);
    }
#ifndef _WIN32
    // Names only POSIX can give the basic file, and so the control file.
    for (const auto& [basicName, message] : {
             std::pair<std::string, std::string>{
                 "con.txt", "制御ファイル名 con.obc はWindows のデバイス名 con と同じため書き出せません"},
             {"a?b.txt", "制御ファイル名 a?b.obc はWindows の名前に使えない文字 ? を含むため書き出せません"},
             {"a\\b.txt", "制御ファイル名 a\\b.obc はWindows の名前に使えない文字 \\ を含むため書き出せません"},
         }) {
        SCOPED_TRACE(basicName);
        WriteBasic(WorkedBasic());
        fs::rename(in / "sample.txt", in / basicName);
        request.basicFile = in / basicName;
        ExpectRefused(TConversionRefusal::ControlName, message);
        EXPECT_EQ(Contents(prog), before);
        fs::remove(in / basicName);
    }
#endif
}

// A commit stopped by a failure at any of its steps (an old output moved
// aside, an output renamed) undoes what it did: whatever old outputs there
// were, and wherever it stops, afterwards the program folder holds the old
// set whole, without a temporary or a kept file; left alone it holds the
// new set whole.
TEST_F(ConversionRunTest, ACommitFailingAtAnyStepLeavesTheOldSetWhole) {
    WriteBasic(WorkedBasic());
    const char* const names[] = {"talk.txt", "a1.txt", "a2.txt", "b1.txt", "b2.txt", "c1.txt", "c2.dat"};
    for (const char* name : names) WriteData(name, std::string("new ") + name + "\n");
    std::mt19937 random(29);
    constexpr size_t kSteps = size_t{2} * 8;  // two steps for each of the eight outputs
    for (int round = 0; round < 32; ++round) {
        fs::remove_all(prog);
        fs::create_directory(prog);
        // Some old outputs there, some not; sometimes no data folder at all.
        if (random() % 4 != 0) {
            fs::create_directory(prog / "sample");
            for (const char* name : names)
                if (random() % 2) WriteBytes(prog / "sample" / ChangeFileExt(fs::path(name), ".obd"), "old\r\n");
        }
        if (random() % 2) WriteBytes(prog / "sample.obc", "old control\r\n");
        const auto before = Contents(prog);
        const size_t stop = random() % kSteps;
        SCOPED_TRACE("round " + std::to_string(round) + ", stopped at step " + std::to_string(stop));
        host = {};
        EXPECT_THROW(ConversionRun(request, host,
                                   [&](size_t step) {
                                       if (step == stop) throw EFCreateError(prog / "stopped");
                                   }),
                     EFCreateError);
        EXPECT_EQ(Contents(prog), before);
        EXPECT_TRUE(host.messages.empty());
    }
    std::vector<size_t> steps;
    EXPECT_EQ(ConversionRun(request, host, [&](size_t step) { steps.push_back(step); }), TConversionOutcome::Written);
    EXPECT_EQ(steps.size(), kSteps);
    const auto written = Contents(prog);
    EXPECT_EQ(written.size(), 8u);
    for (const char* name : names)
        EXPECT_EQ(written.at(fs::path("sample") / ChangeFileExt(fs::path(name), ".obd")),
                  std::string("new ") + name + "\r\n");
}

// What a killed commit left in an output's folder: an old output kept aside
// goes back under its name when the name is free, and is named, with both
// files left as they are, when an output has taken the name since.
TEST_F(ConversionRunTest, OldOutputsAKilledCommitKeptArePutBackOrNamed) {
    WriteBasic(WorkedBasic());
    WriteData("talk.txt", "new\n");
    const fs::path out = prog / "sample";
    const fs::path kept = out / ".orbel-kept";
    fs::create_directories(kept);
    WriteBytes(kept / "talk.obd", "old talk\r\n");
    host.confirm = false;
    EXPECT_EQ(ConversionRun(request, host), TConversionOutcome::Cancelled);
    EXPECT_EQ(ReadBytes(out / "talk.obd"), "old talk\r\n");
    EXPECT_FALSE(fs::exists(kept));

    fs::create_directories(kept);
    WriteBytes(kept / "a1.obd", "old a1\r\n");
    WriteBytes(out / "a1.obd", "new a1\r\n");
    host = {};
    try {
        ConversionRun(request, host);
        FAIL() << "a kept old output whose name is taken again is named";
    } catch (const EConversionRefused& e) {
        EXPECT_EQ(e.Kind(), TConversionRefusal::KeptFileLeft);
        EXPECT_EQ(e.Message(), "中断された変換が残した古い出力ファイル " + (kept / "a1.obd").string() + " (" +
                                   (out / "a1.obd").string() +
                                   " の元の内容) があるため書き出せません。中身を確かめて、要るなら移し、"
                                   "要らないなら削除してください");
    }
    EXPECT_EQ(ReadBytes(kept / "a1.obd"), "old a1\r\n");
    EXPECT_EQ(ReadBytes(out / "a1.obd"), "new a1\r\n");
    EXPECT_EQ(ReadBytes(out / "talk.obd"), "old talk\r\n");
}
