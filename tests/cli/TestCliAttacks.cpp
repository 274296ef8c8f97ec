// Attacks on the files around a run, through the built orbel as a user would
// start it: links, link loops, shared backups, a second run at the same time,
// a file size limit, permissions as an unprivileged user, long names and
// temporaries left by a killed run. Each checks on disk that nothing outside
// was touched and nothing was lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/FileSystem.h"
#include "tests/cli/CliAttacks.h"
#include "tests/support/Personality.h"
#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

using namespace orbel;
using namespace orbel::test;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

TProcessOptions SizeLimit(unsigned long bytes) {
    TProcessOptions options;
    options.fileSizeLimit = bytes;
    return options;
}

TProcessOptions AsNobody(bool nobody) {
    TProcessOptions options;
    options.unprivileged = nobody;
    return options;
}

class CliAttacks : public testing::Test {
protected:
    TempFolder temp;
    fs::path key = temp / "key";

    void SetUp() override {
        ::umask(022);
        fs::permissions(temp.Path(), fs::perms::all);  // an unprivileged run may work in it
        WriteBytes(key, "key\n");
    }

    static TProcessResult Orbel(const std::vector<std::string>& args, const TProcessOptions& options = {}) {
        return RunProgram(ORBEL_CLI, args, {}, options);
    }

    TProcessResult Encrypt(const std::vector<fs::path>& files, const TProcessOptions& options = {}) {
        std::vector<std::string> args = {"encrypt", "--key-file", key.string()};
        for (const auto& file : files) args.push_back(file.string());
        return Orbel(args, options);
    }

    // The personality of the worked example in <temp>/in; outputs to <temp>/prog.
    void WritePersonality() {
        fs::create_directories(temp / "in" / "data");
        fs::create_directories(temp / "prog");
        WriteBytes(temp / "in" / "sample.txt", Crlf(BasicFileLines("data\\")));
        WriteBytes(temp / "in" / "data" / "talk.txt", "{$x}\r\n");
    }

    TProcessResult Convert(const TProcessOptions& options = {}) {
        return Orbel(
            {"convert", "--yes", "--program-folder", (temp / "prog").string(), (temp / "in" / "sample.txt").string()},
            options);
    }
};

}  // namespace

// A backup's name is refused when it is a link, whatever it leads to; the
// file it leads to, the listed file and the link stay as they were.
TEST_F(CliAttacks, BackupNameThatIsALinkIsRefused) {
    struct Case {
        std::string what;
        fs::path linkTarget;
        std::string reason;
    };
    const Case cases[] = {
        {"to another file", "important.txt", "はリンクのため"},
        {"to a missing file", "nowhere.txt", "はリンクのため"},
        {"to itself", "a.bak", "はリンクが循環しているため"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        WriteBytes(folder / "a.txt", "secret plain\r\n");
        WriteBytes(folder / "important.txt", "IMPORTANT\r\n");
        fs::create_symlink(c.linkTarget, folder / "a.bak");
        const TSnapshot before = Snapshot(folder.Path());
        const TProcessResult r = Encrypt({folder / "a.txt"});
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.err, "ファイル " + (folder / "a.txt").string() + " のバックアップ " + (folder / "a.bak").string() +
                             " " + c.reason + "暗号化できません.\n");
        EXPECT_EQ(Snapshot(folder.Path()), before);
    }
}

// A listed file that is a link is the file the user chose: its target is
// enciphered, the link stays, and the backup lies beside the listed name.
TEST_F(CliAttacks, ListedLinkIsEncipheredThroughItsTarget) {
    fs::create_directory(temp / "real");
    WriteBytes(temp / "real" / "file.txt", "plain\r\n");
    fs::create_symlink(temp / "real" / "file.txt", temp / "link.txt");
    const TProcessResult r = Encrypt({temp / "link.txt"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(temp / "link.txt"));
    EXPECT_TRUE(ReadBytes(temp / "real" / "file.txt").starts_with("encrypted"));
    EXPECT_EQ(ReadBytes(temp / "link.bak"), "plain\r\n");
    EXPECT_EQ(Snapshot(temp / "real").size(), 1u) << "no backup or temporary beside the target";
}

// Outputs of a conversion never go through a link: a link in an output's
// place, a linked data folder outside the program folder and link loops are
// refused before anything is written; a linked folder inside it is used.
TEST_F(CliAttacks, ConversionOutputsStayInsideTheProgramFolder) {
    struct Case {
        std::string what;
        fs::path link;    // under <temp>/prog
        fs::path target;  // relative to the link's folder
        std::string message;
    };
    const std::string prog = (temp / "prog").string();
    const Case cases[] = {
        {"output file linked outside", "data/talk.obd", "../../out/victim.txt",
         "出力ファイル " + prog + "/data/talk.obd はリンクのため書き出せません"},
        {"output file linked inside", "data/a1.obd", "kept.txt",
         "出力ファイル " + prog + "/data/a1.obd はリンクのため書き出せません"},
        {"data folder linked outside", "data", "../out",
         "出力先 " + prog + "/data/talk.obd はプログラムのフォルダの外を指すため書き出せません"},
        {"control file linked outside", "sample.obc", "../out/victim.txt",
         "出力ファイル " + prog + "/sample.obc はリンクのため書き出せません"},
        {"output file loop", "data/talk.obd", "talk.obd",
         "出力先 " + prog + "/data/talk.obd はリンクが循環しているため書き出せません"},
        {"data folder loop", "data", "data",
         "出力先 " + prog + "/data/talk.obd はリンクが循環しているため書き出せません"},
    };
    WritePersonality();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(temp / "prog");
        fs::remove_all(temp / "out");
        fs::create_directories(temp / "out");
        WriteBytes(temp / "out" / "victim.txt", "ORIGINAL\r\n");
        fs::create_directories((temp / "prog" / c.link).parent_path());
        if (c.link.parent_path() == "data") WriteBytes(temp / "prog" / "data" / "kept.txt", "kept\r\n");
        fs::create_symlink(c.target, temp / "prog" / c.link);
        const TSnapshot before = Snapshot(temp.Path());
        const TProcessResult r = Convert();
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.err, c.message + ".\n");
        EXPECT_EQ(Snapshot(temp.Path()), before);
    }

    fs::remove_all(temp / "prog");
    fs::create_directories(temp / "prog" / "real");
    fs::create_directory_symlink("real", temp / "prog" / "data");
    const TProcessResult r = Convert();
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(ReadBytes(temp / "prog" / "real" / "talk.obd"), "{$:x}\r\n");
    EXPECT_TRUE(fs::is_symlink(temp / "prog" / "data"));
}

TEST_F(CliAttacks, FilesSharingABackupAreRefusedBeforeAnyChange) {
    WriteBytes(temp / "a.txt", "from txt\r\n");
    WriteBytes(temp / "a.obd", "from obd\r\n");
    const TSnapshot before = Snapshot(temp.Path());
    const TProcessResult r = Encrypt({temp / "a.txt", temp / "a.obd"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "ファイル " + (temp / "a.txt").string() + " と " + (temp / "a.obd").string() +
                         " のバックアップが同じ名前 " + (temp / "a.bak").string() + " になるため暗号化できません.\n");
    EXPECT_EQ(Snapshot(temp.Path()), before);
}

// The limit is set in the child as `ulimit -f` would, and the signal is left
// as the system gives it: the program itself must turn it into an error.
TEST_F(CliAttacks, FileSizeLimitIsAnOrdinaryWriteError) {
    const std::string big = BigText(12000);
    const unsigned long limit = big.size() / 2;
    WriteBytes(temp / "big.txt", big);
    TSnapshot before = Snapshot(temp.Path());
    TProcessResult r = Encrypt({temp / "big.txt"}, SizeLimit(limit));
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitStatus, 1);
    // The backup is the original's data under a second name, not a copy:
    // the result is the one file written, and it stops before the backup
    // takes its name.
    EXPECT_EQ(r.err, "ストリームへの書き込みエラー: " + (temp / "big.txt").string() + ".\n");
    EXPECT_EQ(Snapshot(temp.Path()), before) << "the original whole, no temporary left";

    WritePersonality();
    WriteBytes(temp / "in" / "data" / "a1.txt", big);
    before = Snapshot(temp.Path());
    r = Convert(SizeLimit(limit));
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("ストリームへの書き込みエラー: " + (temp / "prog" / "data" / "a1.obd").string()),
              std::string::npos)
        << r.err;
    // The write stops while converting, before the data folder is made.
    EXPECT_EQ(Snapshot(temp.Path()), before) << "no output replaced, none half-written";
}

// A run waits for nobody: while another process holds a folder, a batch or
// conversion that would write there stops at once, before any change.
TEST_F(CliAttacks, SecondRunOnAHeldFolderStops) {
    fs::create_directory(temp / "work");
    WriteBytes(temp / "work" / "a.txt", "plain\r\n");
    WritePersonality();
    const TSnapshot before = Snapshot(temp.Path());
    {
        TFolderLocks held;  // this test process stands for the first run
        ASSERT_TRUE(held.Lock(temp / "work"));
        ASSERT_TRUE(held.Lock(temp / "prog"));
        TProcessResult r = Encrypt({temp / "work" / "a.txt"});
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.err, "フォルダ " + (temp / "work").string() + " は別の処理が使用中のため暗号化できません.\n");
        r = Convert();
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_NE(r.err.find("フォルダ " + (temp / "prog").string() + " は別の処理が使用中のため書き出せません"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(Snapshot(temp.Path()), before);
    }
    EXPECT_EQ(Encrypt({temp / "work" / "a.txt"}).exitStatus, 0) << "released, the folder is free again";
}

// Two real orbel runs: the first is stopped while it writes (its temporary
// is seen), the second on the same files must stop with the message, and
// the first then finishes alone: each file enciphered once, each backup the
// original.
TEST_F(CliAttacks, TwoBatchesAtOnceNeverEncipherTwice) {
    const std::string text = BigText(100000);
    std::vector<fs::path> files;
    for (int k = 0; k < 3; ++k) {
        files.push_back(temp / ("f" + std::to_string(k) + ".txt"));
        WriteBytes(files.back(), text);
    }
    std::vector<std::string> args = {"encrypt", "--key-file", key.string()};
    for (const auto& file : files) args.push_back(file.string());

    TRunningProgram first(ORBEL_CLI, args);
    bool caught = false;
    for (int tries = 0; tries < 200000 && !caught; ++tries) {
        for (const auto& entry : fs::directory_iterator(temp.Path()))
            if (IsTemporary(entry.path())) caught = true;
        if (caught) ::kill(first.Pid(), SIGSTOP);
    }
    ASSERT_TRUE(caught) << "the first run finished before it was seen writing";
    const TProcessResult second = RunProgram(ORBEL_CLI, args);
    ::kill(first.Pid(), SIGCONT);
    const TProcessResult done = first.Finish();

    EXPECT_EQ(second.exitStatus, 1);
    EXPECT_EQ(second.err, "フォルダ " + temp.Path().string() + " は別の処理が使用中のため暗号化できません.\n");
    EXPECT_EQ(done.exitStatus, 0) << done.err;
    for (const auto& file : files) {
        EXPECT_EQ(ReadBytes(fs::path(file).replace_extension(".bak")), text);
        const std::string enciphered = ReadBytes(file);
        EXPECT_TRUE(enciphered.starts_with("encrypted"));
        EXPECT_EQ(enciphered.find("\r\nencrypted"), std::string::npos) << "one header: enciphered once";
    }
}

// Temporaries that a killed run left are removed by the next run in that
// folder; one that a running process holds, and files of other names, stay.
TEST_F(CliAttacks, StaleTemporariesAreRemovedByTheNextRun) {
    WriteBytes(temp / "a.txt", "plain\r\n");
    const fs::path stale = temp / ".orbel-0123456789abcdef.tmp";
    WriteBytes(stale, "fragment of a killed run");
    const std::vector<std::string> others = {".orbel-0123456789ABCDEF.tmp", ".orbel-short.tmp", "notes.tmp",
                                             "x.orbel-0123456789abcdef.tmp"};
    for (const auto& name : others) WriteBytes(temp / name, "the user's");
    TTemporaryFile held(temp.Path(), {});  // written by a live process
    ASSERT_TRUE(held.IsOpen());

    const TProcessResult r = Encrypt({temp / "a.txt"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(held.Path()));
    for (const auto& name : others) EXPECT_EQ(ReadBytes(temp / name), "the user's") << name;
}

// As the user nobody: a file nobody may not write is refused before its
// backup, even in a folder where anyone may create files; a file of its own
// keeps its mode in the result and gives it to the backup.
TEST_F(CliAttacks, PermissionsOfAnotherUser) {
    fs::create_directory(temp / "shared");
    fs::permissions(temp / "shared", fs::perms::all);
    const fs::path rootsFile = temp / "shared" / "root.txt";
    const fs::path privFile = temp / "shared" / "priv.txt";
    WriteBytes(rootsFile, "root's\r\n");
    fs::permissions(rootsFile, static_cast<fs::perms>(0644));
    WriteBytes(privFile, "private\r\n");
    ASSERT_EQ(::chown(privFile.c_str(), kNobody, kNobody), 0);
    fs::permissions(privFile, static_cast<fs::perms>(0600));

    TSnapshot before = Snapshot(temp.Path());
    TProcessResult r = Encrypt({rootsFile}, AsNobody(true));
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.err, "ファイル " + rootsFile.string() + " を作成できません.\n");
    EXPECT_EQ(Snapshot(temp.Path()), before);

    // Root working on nobody's file leaves it, and its backup, nobody's.
    const struct {
        mode_t mode;
        bool asNobody;
    } runs[] = {{0600, true}, {0664, false}, {0640, false}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.mode);
        fs::permissions(privFile, static_cast<fs::perms>(run.mode));
        r = Encrypt({privFile}, AsNobody(run.asNobody));
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        for (const fs::path& file : {privFile, temp / "shared" / "priv.bak"}) {
            struct stat status {};
            ASSERT_EQ(::stat(file.c_str(), &status), 0) << file;
            EXPECT_EQ(status.st_mode & 0777, run.mode) << file;
            EXPECT_EQ(status.st_uid, kNobody) << file;
            EXPECT_EQ(status.st_gid, kNobody) << file;
        }
    }
}

// The temporary's name is short whatever the file's, so a long name works up
// to the limit, and a backup name past it says what is too long.
TEST_F(CliAttacks, LongNames) {
    const fs::path fits = temp / (std::string(251, 'n') + ".txt");  // 255 bytes, and so is its backup
    WriteBytes(fits, "plain\r\n");
    TProcessResult r = Encrypt({fits});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(ReadBytes(fs::path(fits).replace_extension(".bak")), "plain\r\n");

    const fs::path tooLong = temp / (std::string(253, 'x') + ".t");  // its backup would be 257 bytes
    WriteBytes(tooLong, "plain\r\n");
    const TSnapshot before = Snapshot(temp.Path());
    r = Encrypt({tooLong});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.err, "ファイル " + (temp / (std::string(253, 'x') + ".bak")).string() +
                         " は名前が長すぎるため作成できません.\n");
    EXPECT_EQ(Snapshot(temp.Path()), before);
}

// Named without a folder, the basic file is in the current folder, and so are
// its data files, whatever their letter case: none is reported missing and no
// earlier output is replaced by an empty one.
TEST_F(CliAttacks, BasicFileNamedWithoutAFolderFindsItsDataFiles) {
    WritePersonality();
    std::string basic = ReadBytes(temp / "in" / "sample.txt");
    basic.replace(basic.find("data\\"), 5, "DATA\\");
    basic.replace(basic.find("talk.txt"), 8, "TALK.TXT");
    WriteBytes(temp / "in" / "sample.txt", basic);
    for (const std::string& name : {std::string("sample.txt"), std::string("./sample.txt")}) {
        SCOPED_TRACE(name);
        TProcessOptions fromItsFolder;
        fromItsFolder.workingFolder = temp / "in";
        const TProcessResult r = Orbel({"convert", "--yes", "--program-folder", "../prog", name}, fromItsFolder);
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_TRUE(r.out.find("Open: ") != std::string::npos && r.out.find("talk.txt ...") != std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find("TALK"), std::string::npos) << r.out;
        EXPECT_EQ(ReadBytes(temp / "prog" / "DATA" / "TALK.obd"), "{$:x}\r\n");
    }
}
