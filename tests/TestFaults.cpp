// Faults from outside the program: writes that stop part-way, read-only
// targets, files that vanish or cannot be read, and hostile basic files.
// Every test checks the bytes on disk afterwards.
#include <grp.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include "convert/ConversionRun.h"
#include "encrypt/CryptBatch.h"
#include "platform/FileErrors.h"
#include "platform/FileIO.h"
#include "platform/FileSystem.h"
#include "platform/LineFiles.h"
#include "platform/Signals.h"
#include "tests/support/ConversionFixture.h"
#include "tests/support/Personality.h"
#include "tests/support/TempFolder.h"

using namespace orbel;
using namespace orbel::test;
namespace fs = std::filesystem;

namespace {

// What an operation ended with: "done", or the class and message of the
// error it raised.
std::string OutcomeOf(const std::function<void()>& operation) {
    try {
        operation();
        return "done";
    } catch (const EWriteError& e) {
        return "EWriteError: " + e.Message();
    } catch (const EFCreateError& e) {
        return "EFCreateError: " + e.Message();
    } catch (const EFOpenError& e) {
        return "EFOpenError: " + e.Message();
    } catch (const EConversionRefused& e) {
        return "EConversionRefused: " + e.Message();
    } catch (const std::exception& e) {
        return std::string("other error: ") + e.what();
    }
}

std::string WriteStopped(const fs::path& path) {
    return "EWriteError: " + EWriteError(path).Message();
}

std::string CannotCreate(const fs::path& path) {
    return "EFCreateError: " + EFCreateError(path).Message();
}

std::string CannotOpen(const fs::path& path) {
    return "EFOpenError: " + EFOpenError(path).Message();
}

struct TChildLimits {
    std::optional<rlim_t> fileSize;  // largest file the child may write
    bool unprivileged = false;       // permission bits apply even when the tests run as root
};

const TChildLimits kUnprivileged{.fileSize = std::nullopt, .unprivileged = true};

constexpr uid_t kNobody = 65534;

bool ApplyLimits(const TChildLimits& limits) {
    if (limits.fileSize) {
        // As the programs do at start-up: the write then fails with EFBIG.
        IgnoreFileSizeSignal();
        const rlimit limit{*limits.fileSize, *limits.fileSize};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    }
    // Root ignores permission bits; the child gives up root to see them.
    if (limits.unprivileged && ::geteuid() == 0)
        return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
    return true;
}

// Runs the operation in a forked child, so that its limits stay there, and
// returns the child's outcome, reported through a pipe.
std::string RunInChild(const TChildLimits& limits, const std::function<void()>& operation) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
        ::close(fds[0]);
        const std::string outcome = ApplyLimits(limits) ? OutcomeOf(operation) : "limits not applied";
        for (size_t at = 0; at < outcome.size();) {
            const ssize_t put = ::write(fds[1], outcome.data() + at, outcome.size() - at);
            if (put <= 0) ::_exit(1);
            at += static_cast<size_t>(put);
        }
        ::_exit(0);  // no destructors: the parent's temporary folders must stay
    }
    ::close(fds[1]);
    std::string outcome;
    char buffer[512];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) outcome.append(buffer, got);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child ended with status " + std::to_string(status);
    return outcome;
}

// Every entry under a folder: file bytes, or "<folder>".
using TSnapshot = std::map<std::string, std::string>;

TSnapshot Snapshot(const fs::path& folder) {
    TSnapshot entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        entries[name] = entry.is_directory() ? "<folder>" : ReadBytes(entry.path());
    }
    return entries;
}

std::string ManyLines(size_t count) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i) + " of the file");
    return Crlf(lines);
}

constexpr auto kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
constexpr auto kOpenFolder = kReadOnlyFolder | fs::perms::owner_write;

class SilentCryptHost : public TCryptBatchHost {
public:
    void ShowStatus(const std::string& /*text*/) override {}
    void ShowMessage(const std::string& /*text*/) override {}
    bool ConfirmKeyMismatch(const std::string& /*file*/) override { return false; }
};

// Everything is readable by others, so that an unprivileged child can read it.
class Faults : public ConversionFixture {
protected:
    void SetUp() override {
        ::umask(022);  // files and folders the tests make are readable by others
        fs::permissions(temp.Path(), kOpenFolder);
        ConversionFixture::SetUp();
    }

    static std::vector<std::string> Basic() { return BasicFileLines("sample\\"); }

    void WriteData(const std::string& name, const std::string& bytes) { WriteBytes(in / "sample" / name, bytes); }

    std::string Convert(const TChildLimits& limits = {}) {
        return RunInChild(limits, [this] { ConversionRun(request, host); });
    }

    static std::string Encipher(const std::vector<fs::path>& files, const TChildLimits& limits = {}) {
        return RunInChild(limits, [&files] {
            SilentCryptHost cryptHost;
            RunCryptBatch(files, TCryptMode::Encipher, "key", cryptHost);
        });
    }
};

}  // namespace

TEST_F(Faults, WriteStoppedPartWayLeavesTheTargetAsItWas) {
    const fs::path existing = temp / "existing.txt";
    const fs::path fresh = temp / "fresh.txt";
    WriteBytes(existing, "original\r\n");
    const TSnapshot before = Snapshot(temp.Path());
    const TChildLimits limit{.fileSize = 1024};
    const std::string big = ManyLines(200);

    EXPECT_EQ(RunInChild(limit, [&] { WriteFileAtomically(existing, big); }), WriteStopped(existing));
    EXPECT_EQ(RunInChild(limit, [&] { SaveLines(fresh, SplitLines(big).lines); }), WriteStopped(fresh));
    EXPECT_EQ(Snapshot(temp.Path()), before) << "no temporary file left, the original unchanged";

    // The same write within the limit goes through.
    EXPECT_EQ(RunInChild(limit, [&] { WriteFileAtomically(existing, "new\r\n"); }), "done");
    EXPECT_EQ(ReadBytes(existing), "new\r\n");
}

TEST_F(Faults, CryptBatchStoppedPartWayKeepsEveryFileWhole) {
    const fs::path small = temp / "small.txt";
    const fs::path big = temp / "big.txt";
    const fs::path later = temp / "later.txt";
    WriteBytes(small, "short\r\n");
    WriteBytes(later, "untouched\r\n");
    const TSnapshot before = Snapshot(temp.Path());

    struct Case {
        std::string what;
        std::string bigText;
        rlim_t limit;
        fs::path failing;
        bool bigBackup;
    };
    // A file of CR LF lines becomes its backup without a byte written, so
    // only its result can stop, and the backup then takes no name; one of LF
    // lines gets a backup written with CR LF, longer than the file. The
    // enciphered file is a header line longer than its backup.
    std::string lfText = ManyLines(100);
    std::erase(lfText, '\r');
    const Case cases[] = {
        {"backup stops", lfText, lfText.size(), temp / "big.bak", false},
        {"result stops", ManyLines(100), ManyLines(100).size(), big, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(temp.Path()))
            if (!before.contains(entry.path().filename().string())) fs::remove_all(entry.path());
        WriteBytes(small, "short\r\n");
        WriteBytes(big, c.bigText);

        EXPECT_EQ(Encipher({small, big, later}, {.fileSize = c.limit}), WriteStopped(c.failing));
        TSnapshot after = Snapshot(temp.Path());
        EXPECT_EQ(after["small.bak"], "short\r\n") << "the entry before is done";
        EXPECT_NE(after["small.txt"], "short\r\n");
        EXPECT_EQ(after["big.txt"], c.bigText);
        EXPECT_EQ(after.contains("big.bak"), c.bigBackup);
        if (c.bigBackup) {
            EXPECT_EQ(after["big.bak"], c.bigText) << "a backup is whole or absent";
        }
        for (const char* name : {"small.txt", "small.bak", "big.txt", "big.bak"}) after.erase(name);
        TSnapshot expected = before;
        expected.erase("small.txt");
        EXPECT_EQ(after, expected) << "the entry after is untouched; no temporary file left";
    }
}

TEST_F(Faults, ConversionStoppedPartWayLeavesNoHalfWrittenOutput) {
    WriteBasic(Basic());
    WriteData("talk.txt", "{$x}\r\n");
    WriteData("a1.txt", ManyLines(300));
    EXPECT_EQ(Convert({.fileSize = 4096}), WriteStopped(prog / "sample" / "a1.obd"));
    // Each output is written out as soon as it is converted, so the write
    // stops before the question: no output exists, no temporary is left,
    // and not even the data folder was made.
    EXPECT_EQ(Snapshot(prog), TSnapshot{});
}

TEST_F(Faults, ReadOnlyTargetGivesCannotCreate) {
    WriteBasic(Basic());
    fs::create_directory(prog / "sample");
    WriteBytes(prog / "sample" / "talk.obd", "old\r\n");
    fs::permissions(prog / "sample" / "talk.obd", fs::perms::owner_read | fs::perms::others_read);
    const TSnapshot before = Snapshot(temp.Path());
    EXPECT_EQ(Convert(), CannotCreate(prog / "sample" / "talk.obd"));
    EXPECT_EQ(Snapshot(temp.Path()), before);

    // The batch refuses it before writing its backup.
    const fs::path data = in / "sample" / "a1.txt";
    WriteBytes(data, "abc\r\n");
    fs::permissions(data, fs::perms::owner_read | fs::perms::others_read);
    const TSnapshot expected = Snapshot(temp.Path());
    EXPECT_EQ(Encipher({data}), CannotCreate(data));
    EXPECT_EQ(Snapshot(temp.Path()), expected);
}

TEST_F(Faults, ReadOnlyFolderGivesCannotCreate) {
    // The child gives up root, so the folder's permission bits hold for it.
    WriteBasic(Basic());
    WriteData("a1.txt", "abc\r\n");
    fs::permissions(in / "sample" / "a1.txt", fs::perms::others_write,
                    fs::perm_options::add);  // only the folder refuses
    fs::create_directory(prog / "sample");
    fs::permissions(prog / "sample", kReadOnlyFolder);
    fs::permissions(in / "sample", kReadOnlyFolder);
    const TSnapshot before = Snapshot(temp.Path());
    EXPECT_EQ(Convert(kUnprivileged), CannotCreate(prog / "sample" / "talk.obd"));
    EXPECT_EQ(Encipher({in / "sample" / "a1.txt"}, kUnprivileged), CannotCreate(in / "sample" / "a1.bak"));
    EXPECT_EQ(Snapshot(temp.Path()), before);
}

TEST_F(Faults, FilesThatVanishAreFoldersOrCannotBeRead) {
    // The basic file chosen is gone before the run reads it.
    WriteBasic(Basic());
    fs::remove(request.basicFile);
    EXPECT_EQ(OutcomeOf([&] { ConversionRun(request, host); }), CannotOpen(in / "sample.txt"));
    EXPECT_TRUE(Snapshot(prog).empty());

    // A folder where the basic file or a listed file is expected.
    fs::create_directory(in / "sample.txt");
    EXPECT_EQ(Convert(), CannotOpen(in / "sample.txt"));
    EXPECT_EQ(Encipher({in / "sample.txt"}), CannotOpen(in / "sample.txt"));
    fs::remove(in / "sample.txt");
    EXPECT_TRUE(Snapshot(prog).empty());

    // A data file that cannot be read ends the run before anything is written.
    WriteBasic(Basic());
    const fs::path unreadable = in / "sample" / "b1.txt";
    WriteBytes(unreadable, "secret\r\n");
    const TSnapshot before = Snapshot(in);
    fs::permissions(unreadable, fs::perms::none);
    EXPECT_EQ(Convert(kUnprivileged), CannotOpen(unreadable));
    EXPECT_EQ(Encipher({unreadable}, kUnprivileged), CannotOpen(unreadable));
    fs::permissions(unreadable, fs::perms::owner_read);
    EXPECT_TRUE(Snapshot(prog).empty());
    EXPECT_EQ(Snapshot(in), before);
}

TEST_F(Faults, DataFolderWhereADataFileIsExpectedCountsAsMissing) {
    WriteBasic(Basic());
    fs::create_directory(in / "sample" / "talk.txt");
    WriteBytes(in / "sample" / "talk.txt" / "inner.txt", "kept\r\n");
    EXPECT_EQ(Convert(), "done");
    EXPECT_EQ(ReadBytes(in / "sample" / "talk.txt" / "inner.txt"), "kept\r\n");
    EXPECT_EQ(ReadBytes(prog / "sample" / "talk.obd"), "");
}

TEST_F(Faults, EscapingNamesAndNulAreRefusedBeforeWriting) {
    struct Case {
        std::string what;
        size_t line;
        std::string value;  // code page 932 bytes
    };
    const Case cases[] = {
        {"upward in the middle", 3, "sub\\..\\..\\talk.txt"},
        {"folder is the parent", 2, ".."},
        {"network share", 2, "\\\\host\\share"},
        {"drive-relative name", 4, "C:a1.txt"},
        {"upward with slashes", 5, "x/../../a2.txt"},
        {"NUL inside a name", 6, std::string("b1\0.txt", 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = Basic();
        lines[c.line] = c.value;
        WriteBytes(in / "sample.txt", Crlf(lines));
        const TSnapshot before = Snapshot(temp.Path());
        const std::string outcome = Convert();
        EXPECT_TRUE(outcome.starts_with("EConversionRefused: ")) << outcome;
        EXPECT_EQ(Snapshot(temp.Path()), before);
    }
}

TEST_F(Faults, Cp932NamesBecomeTheirNativeNames) {
    // ソ and 表 end in 0x5C, ポ in 0x7C, ボ in 0x7B, マ in 0x7D: read byte by
    // byte, these would split folders, or "ソ.." would climb out.
    const std::vector<std::string> slots = {"ポ.txt", "ボ.txt", "マ.txt", "予定.txt", "ソ..", "b2.txt", "c2.txt"};
    std::vector<std::string> basic = {"header", "Sample", "ソ表\\"};
    basic.insert(basic.end(), slots.begin(), slots.end());
    basic.emplace_back("sample.bmp");
    WriteBasic(basic);
    fs::create_directories(in / "ソ表");
    for (const char* name : {"ポ.txt", "予定.txt", "ソ.."}) WriteBytes(in / "ソ表" / name, "{$x}\r\n");

    EXPECT_EQ(Convert(), "done");
    const std::vector<std::string> outputs = {"ポ.obd", "ボ.obd", "マ.obd", "予定.obd", "ソ..obd", "b2.obd", "c2.obd"};
    TSnapshot expected = {{"ソ表", "<folder>"}};
    std::vector<std::string> control = {
        "version",           "211",  "name", "Sample", "folder", "ソ表", "defaultbitmap", "sample.bmp",
        "transparentbitmap", "false"};
    const char* keys[] = {"data02", "dataa1", "dataa2", "datab1", "datab2", "datac1", "datac2"};
    for (size_t k = 0; k < outputs.size(); ++k) {
        const bool found = k == 0 || k == 3 || k == 4;
        expected["ソ表/" + outputs[k]] = found ? "{$:x}\r\n" : "";
        control.emplace_back(keys[k]);
        control.push_back(outputs[k]);
    }
    std::vector<std::string> controlBytes;
    controlBytes.reserve(control.size());
    for (const auto& line : control) controlBytes.push_back(Sjis(line));
    expected["sample.obc"] = Crlf(controlBytes);
    EXPECT_EQ(Snapshot(prog), expected);
}

TEST_F(Faults, ByteOrderMarkAndUnusualLineBreaksAreKept) {
    // A byte-order mark is part of line 0, unused in the basic file and kept
    // in a data file; LF CR is two breaks, so it leaves an empty line.
    std::string basic = "\xEF\xBB\xBF";
    for (const auto& line : Basic()) basic += line + "\r";
    WriteBytes(in / "sample.txt", basic);
    WriteData("talk.txt", "\xEF\xBB\xBF{$x}\n\r{$y}\n\r");
    EXPECT_EQ(Convert(), "done");
    EXPECT_EQ(ReadBytes(prog / "sample" / "talk.obd"), "\xEF\xBB\xBF{$:x}\r\n\r\n{$:y}\r\n\r\n");
    EXPECT_NE(ReadBytes(prog / "sample.obc").find("name\r\nSample\r\nfolder\r\nsample\r\n"), std::string::npos);
}

// An interrupt at any change of a name in a batch's commit (SIGTERM, as
// Ctrl-C or a shutdown sends, raised there by the test's hook): an entry's
// renames run as one step, so the process ends after it, each file with its
// backup both old or both new, nothing kept and no temporary left. A kill
// there, which no program can hold back, leaves every text in some file,
// and the next run puts a kept old backup back or names it.
TEST_F(Faults, AnInterruptInsideACommitWaitsForTheStepToEnd) {
    const fs::path crlf = temp / "crlf.txt";
    const fs::path lf = temp / "lf.txt";
    const std::vector<fs::path> files = {crlf, lf};
    const std::map<fs::path, std::string> plain = {{crlf, "first\r\n"}, {lf, "second\n"}};
    const auto oldBackupOf = [](const fs::path& file) { return "old backup of " + file.filename().string() + "\r\n"; };
    const auto reset = [&] {
        std::error_code ec;
        fs::remove_all(temp / ".orbel-kept", ec);
        for (const fs::path& file : files) {
            fs::remove(file);
            fs::remove(fs::path(file).replace_extension(".bak"));
            WriteBytes(file, plain.at(file));
            WriteBytes(fs::path(file).replace_extension(".bak"), oldBackupOf(file));
        }
    };
    // What each file and backup are once the batch is done.
    reset();
    ASSERT_EQ(Encipher(files), "done");
    std::map<fs::path, std::string> done;
    for (const fs::path& file : files) done[file] = ReadBytes(file);
    const size_t changes = 4 * files.size();  // aside, backup in, result in, old backup gone

    for (const int signal : {SIGTERM, SIGKILL}) {
        for (size_t at = 0; at < changes; ++at) {
            SCOPED_TRACE(std::to_string(signal) + " at change " + std::to_string(at));
            reset();
            const std::string outcome = RunInChild({}, [&] {
                RemoveTemporariesOnInterrupt();
                size_t calls = 0;
                SetRenameHook([&](const fs::path&) {
                    if (calls++ == at) ::raise(signal);
                    return true;
                });
                SilentCryptHost cryptHost;
                RunCryptBatch(files, TCryptMode::Encipher, "key", cryptHost);
            });
            EXPECT_EQ(outcome, "child ended with status " + std::to_string(signal));
            for (const fs::path& file : files) {
                const fs::path bak = fs::path(file).replace_extension(".bak");
                const fs::path kept = temp / ".orbel-kept" / bak.filename();
                const std::string now = ReadBytes(file);
                ASSERT_TRUE(now == plain.at(file) || now == done.at(file)) << file;
                const bool isNew = now == done.at(file);
                const std::string bakNow = fs::exists(bak) ? ReadBytes(bak) : "<none>";
                const std::string keptNow = fs::exists(kept) ? ReadBytes(kept) : "<none>";
                if (signal == SIGTERM) {
                    EXPECT_EQ(bakNow,
                              isNew ? Crlf({plain.at(file) == "second\n" ? "second" : "first"}) : oldBackupOf(file))
                        << file << ": the file and its backup both old or both new";
                    EXPECT_EQ(keptNow, "<none>") << file;
                } else {
                    EXPECT_TRUE(bakNow == oldBackupOf(file) || keptNow == oldBackupOf(file) || isNew)
                        << file << ": the old backup is in its place or kept";
                    EXPECT_TRUE(isNew || now == plain.at(file));
                }
            }
            if (signal == SIGTERM) {
                for (const auto& entry : fs::directory_iterator(temp.Path()))
                    EXPECT_FALSE(entry.path().filename().string().starts_with(".orbel-")) << entry.path();
                continue;
            }
            // The next run puts back what it can, and names what it cannot.
            const std::string next = Encipher(files);
            EXPECT_TRUE(next == "done" ||
                        (next.starts_with("other error: ") && next.find(".orbel-kept") != std::string::npos))
                << next;
        }
    }
}

// An interrupt while an entry's data is synced on a worker thread, the next
// entries being read and written meanwhile, and the entries before it done
// or still in flight themselves: the workers block the interrupts, so a
// thread that takes them removes every temporary of every entry in flight
// and ends the process. The entries done stay done and the rest untouched,
// with nothing left behind. A kill there, which no program can hold back,
// leaves temporaries that the next run in the folder removes.
TEST_F(Faults, AnInterruptWhileASyncIsInFlightLeavesNothingBehind) {
    const std::vector<fs::path> files = {temp / "f0.txt", temp / "f1.txt", temp / "f2.txt"};
    const TempFolder notes;
    const auto plainOf = [](size_t k) { return "text " + std::to_string(k) + "\r\n"; };
    const auto indexOf = [&](const fs::path& path) {
        return static_cast<size_t>(std::find(files.begin(), files.end(), path) - files.begin());
    };
    // Whether the entries before `at` have taken their names: the backup
    // in, then the result, the last change of each commit here.
    const auto doneBefore = [&](size_t at) {
        for (size_t k = 0; k < at; ++k)
            if (!fs::exists(fs::path(files[k]).replace_extension(".bak")) || ReadBytes(files[k]) == plainOf(k))
                return false;
        return true;
    };
    for (const int signal : {SIGTERM, SIGINT, SIGKILL}) {
        for (size_t at = 0; at < files.size(); ++at) {
            for (const bool earlierInFlight : {false, true}) {
                if (earlierInFlight && at == 0) continue;
                SCOPED_TRACE(std::to_string(signal) + " while the sync of entry " + std::to_string(at) +
                             " is in flight, " + (earlierInFlight ? "those before it too" : "those before it done"));
                for (const auto& entry : fs::directory_iterator(temp.Path())) fs::remove_all(entry.path());
                for (size_t k = 0; k < files.size(); ++k) WriteBytes(files[k], plainOf(k));
                const fs::path blocked = notes / "worker blocks the signal";
                fs::remove(blocked);
                const std::string outcome = RunInChild({}, [&] {
                    RemoveTemporariesOnInterrupt();
                    SetBatchSyncHook([&](const fs::path& path) {
                        const size_t entry = indexOf(path);
                        if (entry > at || (entry < at && !earlierInFlight)) return;
                        if (entry == at) {
                            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                            while (!earlierInFlight && !doneBefore(at) && std::chrono::steady_clock::now() < until)
                                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                            sigset_t mask;
                            ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
                            if (sigismember(&mask, SIGTERM) == 1 && sigismember(&mask, SIGINT) == 1)
                                WriteBytes(blocked, "");
                            ::kill(::getpid(), signal);
                        }
                        // Held in flight until the signal has ended the process.
                        std::this_thread::sleep_for(std::chrono::seconds(10));
                    });
                    SilentCryptHost cryptHost;
                    RunCryptBatch(files, TCryptMode::Encipher, "key", cryptHost);
                });
                EXPECT_EQ(outcome, "child ended with status " + std::to_string(signal));
                EXPECT_TRUE(fs::exists(blocked)) << "the worker blocks the interrupts";
                TSnapshot after = Snapshot(temp.Path());
                const size_t done = earlierInFlight ? 0 : at;
                for (size_t k = 0; k < files.size(); ++k) {
                    SCOPED_TRACE(k);
                    const std::string name = files[k].filename().string();
                    const std::string backup = fs::path(files[k]).replace_extension(".bak").filename().string();
                    if (k < done) {
                        EXPECT_NE(after[name], plainOf(k)) << "done";
                        EXPECT_EQ(after[backup], plainOf(k));
                    } else {
                        EXPECT_EQ(after[name], plainOf(k)) << "untouched";
                        EXPECT_FALSE(after.contains(backup));
                    }
                    after.erase(name);
                    after.erase(backup);
                }
                for (const auto& [name, bytes] : after) {
                    EXPECT_TRUE(signal == SIGKILL && name.starts_with(".orbel-") && name.ends_with(".tmp"))
                        << "left behind: " << name;
                }
                if (signal != SIGKILL) continue;
                EXPECT_EQ(Encipher(files), "done");
                for (const auto& entry : fs::directory_iterator(temp.Path()))
                    EXPECT_FALSE(entry.path().filename().string().starts_with(".orbel-")) << entry.path();
            }
        }
    }
}

// SIGTERM, sent by the process itself at a random step of a conversion's
// commit (an old output moved aside, an output renamed), is held back until
// the renames are done: the process then ends by it, and whatever old
// outputs there were, the program folder holds the whole new set, without a
// temporary or a kept file.
TEST_F(Faults, ASignalDuringTheCommitWaitsForTheWholeNewSet) {
    WriteBasic(Basic());
    const std::vector<std::string> slots = {"talk", "a1", "a2", "b1", "b2", "c1", "c2"};
    for (const std::string& slot : slots) WriteData(slot + ".txt", "new " + slot + "\r\n");
    std::mt19937 random(8);
    constexpr size_t kSteps = size_t{2} * 8;  // two steps for each of the eight outputs
    for (int round = 0; round < 24; ++round) {
        fs::remove_all(prog);
        fs::create_directory(prog);
        if (random() % 4 != 0) {
            fs::create_directory(prog / "sample");
            for (const std::string& slot : slots)
                if (random() % 2) WriteBytes(prog / "sample" / (slot + ".obd"), "old\r\n");
        }
        if (random() % 2) WriteBytes(prog / "sample.obc", "old control\r\n");
        const size_t stop = random() % kSteps;
        SCOPED_TRACE("round " + std::to_string(round) + ", signalled at step " + std::to_string(stop));

        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            RemoveTemporariesOnInterrupt();
            OutcomeOf([&] {
                ConversionRun(request, host, [stop](size_t step) {
                    if (step == stop) ::kill(::getpid(), SIGTERM);
                });
            });
            ::_exit(0);  // no destructors: the parent's temporary folders must stay
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;

        TSnapshot expected = {{"sample", "<folder>"}, {"sample.obc", ReadBytes(prog / "sample.obc")}};
        for (const std::string& slot : slots) expected["sample/" + slot + ".obd"] = "new " + slot + "\r\n";
        EXPECT_EQ(Snapshot(prog), expected);
        EXPECT_EQ(ReadBytes(prog / "sample.obc").substr(0, 9), "version\r\n");
    }
}

// A signal sent to the process while a step runs on another thread (the
// window runs its work aside) is taken by a thread that does not block it;
// the process still ends only once the step is done.
TEST_F(Faults, ASignalTakenByAnotherThreadWaitsForTheStep) {
    const fs::path done = temp / "step done";
    const std::string outcome = RunInChild({}, [&] {
        RemoveTemporariesOnInterrupt();
        std::atomic<bool> inStep = false;
        std::atomic<bool> signalled = false;
        std::thread worker([&] {
            WithInterruptsDeferred([&] {
                inStep = true;
                while (!signalled) std::this_thread::yield();
                WriteBytes(done, "whole");
            });
        });
        while (!inStep) std::this_thread::yield();
        ::kill(::getpid(), SIGTERM);  // taken here: the worker blocks it
        signalled = true;
        worker.join();
    });
    EXPECT_EQ(outcome, "child ended with status " + std::to_string(SIGTERM));
    EXPECT_EQ(ReadBytes(done), "whole");
}
