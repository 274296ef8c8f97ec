#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <random>
#include <thread>
#include <utility>

#include "encrypt/CryptBatch.h"
#include "platform/FileErrors.h"
#include "platform/FileIO.h"
#include "platform/NativePath.h"
#include "reference/ProcessListReference.h"
#include "tests/support/AnsiTestText.h"
#include "tests/support/Personality.h"
#include "tests/support/TempFolder.h"

using namespace orbel;
using namespace orbel::test;
namespace fs = std::filesystem;

namespace {

class RecordingHost : public TCryptBatchHost {
public:
    std::vector<std::string> statuses;
    std::vector<std::string> messages;
    void ShowStatus(const std::string& text) override { statuses.push_back(text); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool ConfirmKeyMismatch(const std::string& file) override {
        asked.push_back(file);
        return answer;
    }
    std::vector<std::string> asked;
    bool answer = true;  // files deciphered here carry headers of other keys
};

TLineList Process(TCryptMode mode, TAnsiView key, TLineList lines) {
    TCrypt crypt(mode);
    crypt.SetKey(key);
    ProcessListReference(crypt, lines);
    return lines;
}

std::string Status(const fs::path& path) {
    return "Encrypting: " + path.string();
}

const std::string kFinished = "暗号化が終了しました\r\n拡張子 .bak のファイルがバックアップです";

class CryptBatchTest : public testing::Test {
protected:
    TempFolder temp;
    RecordingHost host;

    TBatchOutcome Batch(const std::vector<fs::path>& files, TCryptMode mode, TAnsiView key) {
        return RunCryptBatch(files, mode, key, host);
    }

    // Runs a batch that must fail with exactly `message`.
    template <typename Error>
    void ExpectFailure(const std::vector<fs::path>& files, TCryptMode mode, TAnsiView key, const std::string& message) {
        try {
            Batch(files, mode, key);
            ADD_FAILURE() << "no error; expected " << message;
        } catch (const Error& e) {
            EXPECT_EQ(e.Message(), message);
        }
        EXPECT_TRUE(host.messages.empty());
    }

    // Runs a batch that must be refused as `kind`, with exactly `message`.
    void ExpectRefusal(const std::vector<fs::path>& files, TCryptMode mode, TAnsiView key, TCryptRefusal kind,
                       const std::string& message) {
        try {
            Batch(files, mode, key);
            ADD_FAILURE() << "no refusal; expected " << message;
        } catch (const ECryptRefused& e) {
            EXPECT_EQ(e.Kind(), kind);
            EXPECT_EQ(e.Message(), message);
        }
        EXPECT_TRUE(host.messages.empty());
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(temp.Path()))
            names.push_back(PathToUtf8(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace

TEST_F(CryptBatchTest, EmptyListOnlySetsStatus) {
    WriteBytes(temp / "a.txt", "abc\n");
    // The list is looked at before the key.
    EXPECT_EQ(Batch({}, TCryptMode::Encipher, "bad\tkey"), TBatchOutcome::NoEntries);
    EXPECT_EQ(host.statuses, std::vector<std::string>{"項目がありません"});
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(ReadBytes(temp / "a.txt"), "abc\n");
}

TEST_F(CryptBatchTest, EnciphersAndDeciphersWithCrlfWhateverTheBreaks) {
    const fs::path a = temp / "a.txt";
    const fs::path empty = temp / "empty.txt";
    WriteBytes(a, Sjis("一行目\ntwo\r\nthree\rfour"));
    WriteBytes(empty, "");
    const TLineList plain = {Ansi("一行目"), "two", "three", "four"};
    const TAnsiText key = Ansi("鍵key");

    EXPECT_EQ(Batch({a, empty}, TCryptMode::Encipher, key), TBatchOutcome::Finished);
    const std::string enciphered = Crlf(Process(TCryptMode::Encipher, key, plain));
    EXPECT_EQ(ReadBytes(a), enciphered);
    EXPECT_EQ(ReadBytes(temp / "a.bak"), Crlf(plain));
    EXPECT_EQ(ReadBytes(empty), "");
    EXPECT_EQ(ReadBytes(temp / "empty.bak"), "");
    EXPECT_EQ(host.statuses, (std::vector<std::string>{Status(a), Status(empty), kFinished}));
    EXPECT_EQ(host.messages, std::vector<std::string>{kFinished});

    EXPECT_EQ(Batch({a, empty}, TCryptMode::Decipher, key), TBatchOutcome::Finished);
    EXPECT_EQ(ReadBytes(a), Crlf(plain));
    EXPECT_EQ(ReadBytes(temp / "a.bak"), enciphered);
    EXPECT_EQ(ReadBytes(empty), "");
}

TEST_F(CryptBatchTest, EmptyKeyOnlyAddsAndRemovesHeader) {
    const fs::path a = temp / "a.txt";
    WriteBytes(a, "x y\nz\n");
    Batch({a}, TCryptMode::Encipher, "");
    EXPECT_EQ(ReadBytes(a), "encrypted\r\nx y\r\nz\r\n");
    Batch({a}, TCryptMode::Decipher, "");
    EXPECT_EQ(ReadBytes(a), "x y\r\nz\r\n");
}

TEST_F(CryptBatchTest, SamePathTwiceEnciphersTwiceAndKeepsFirstBackup) {
    const fs::path a = temp / "a.txt";
    const fs::path sameFile = temp / "." / "a.txt";
    WriteBytes(a, "abc\nxyz");
    const TLineList plain = {"abc", "xyz"};

    Batch({a, sameFile}, TCryptMode::Encipher, "AB");
    const TLineList once = Process(TCryptMode::Encipher, "AB", plain);
    const TLineList twice = Process(TCryptMode::Encipher, "AB", once);
    ASSERT_EQ(twice.size(), 4u);  // new header, then the first header and lines enciphered again
    EXPECT_EQ(ReadBytes(a), Crlf(twice));
    EXPECT_EQ(ReadBytes(temp / "a.bak"), Crlf(plain));
    EXPECT_EQ(host.statuses, (std::vector<std::string>{Status(a), Status(sameFile), kFinished}));
}

// Files that differ only in extension (or a name that is all extension)
// would share one backup, so one of them would have none: the batch refuses
// before any file changes.
TEST_F(CryptBatchTest, FilesSharingOneBackupAreRefusedBeforeAnyChange) {
    struct Case {
        std::vector<std::string> names;  // listed in this order; the last two share a backup
        std::string backup;
    };
    const Case cases[] = {
        {{"a.txt", "a.obd"}, "a.bak"},
        {{".profile", ".bashrc"}, ".bak"},
        {{"first.txt", "b.txt", "b"}, "b.bak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.back());
        TempFolder folder;
        host = {};
        std::vector<fs::path> files;
        for (const auto& name : c.names) {
            files.push_back(folder / name);
            WriteBytes(files.back(), "from " + name + "\r\n");
        }
        const fs::path& first = files[files.size() - 2];
        ExpectRefusal(files, TCryptMode::Encipher, "k", TCryptRefusal::BackupsShareName,
                      "ファイル " + first.string() + " と " + files.back().string() + " のバックアップが同じ名前 " +
                          (folder / c.backup).string() + " になるため暗号化できません");
        EXPECT_TRUE(host.statuses.empty());
        for (size_t k = 0; k < files.size(); ++k) EXPECT_EQ(ReadBytes(files[k]), "from " + c.names[k] + "\r\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), files.size());
    }
}

TEST_F(CryptBatchTest, EmptyEntryEndsBatchWithCannotOpen) {
    const fs::path first = temp / "first.txt";
    const fs::path later = temp / "later.txt";
    WriteBytes(first, "one\n");
    WriteBytes(later, "two\n");
    ExpectFailure<EFOpenError>({first, "", later}, TCryptMode::Encipher, "k", "ファイル  は開けません");
    EXPECT_EQ(ReadBytes(first), Crlf(Process(TCryptMode::Encipher, "k", {"one"})));
    EXPECT_EQ(ReadBytes(temp / "first.bak"), "one\r\n");
    EXPECT_EQ(ReadBytes(later), "two\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"first.bak", "first.txt", "later.txt"}));
    EXPECT_EQ(host.statuses, (std::vector<std::string>{Status(first), "Encrypting: "}));
}

TEST_F(CryptBatchTest, ReadOnlyBackupEndsBatchWithCannotCreate) {
    const fs::path a = temp / "a.txt";
    const fs::path bak = temp / "a.bak";
    WriteBytes(a, "abc\n");
    WriteBytes(bak, "old");
    fs::permissions(bak, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ExpectFailure<EFCreateError>({a}, TCryptMode::Encipher, "k", "ファイル " + bak.string() + " を作成できません");
    EXPECT_EQ(ReadBytes(a), "abc\n");
    EXPECT_EQ(ReadBytes(bak), "old");
}

// A refused file ends the batch before it or its backup changes; the entry
// before it is done and the one after it untouched.
TEST_F(CryptBatchTest, RefusedFileStaysByteIdenticalWithoutBackup) {
    struct Case {
        const char* what;
        std::string bytes;
        TCryptMode mode;
        TCryptRefusal kind;
        std::string reason;  // the message after "ファイル <path>"
    };
    const Case cases[] = {
        {"tab", "first\r\nsec\tond\r\n", TCryptMode::Encipher, TCryptRefusal::ControlByteInLine,
         " の 2 行目に制御文字があるため暗号化できません"},
        {"escape in header", "encrypted\x1B\r\nabc\r\n", TCryptMode::Decipher, TCryptRefusal::ControlByteInLine,
         " の 1 行目に制御文字があるため復号できません"},
        {"control byte", "encrypted\r\nab\x01\r\n", TCryptMode::Decipher, TCryptRefusal::ControlByteInLine,
         " の 2 行目に制御文字があるため復号できません"},
        {"nul", std::string("abc\r\nd\0ef\r\n", 11), TCryptMode::Encipher, TCryptRefusal::NulInFile,
         " に NUL 文字があるため暗号化できません"},
        {"nul deciphering", std::string("encrypted\r\n\0", 12), TCryptMode::Decipher, TCryptRefusal::NulInFile,
         " に NUL 文字があるため復号できません"},
        {"no header", "plain text\r\nencrypted\r\n", TCryptMode::Decipher, TCryptRefusal::NotEnciphered,
         " は暗号化されたファイルではない (1 行目が encrypted で始まらない) ため復号できません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        host = {};
        const fs::path ok = folder / "ok.txt";
        const fs::path bad = folder / "bad.txt";
        const fs::path later = folder / "later.txt";
        WriteBytes(ok, "encrypted\r\nplain\r\n");
        WriteBytes(bad, c.bytes);
        WriteBytes(later, "encrypted\r\nlater\r\n");
        ExpectRefusal({ok, bad, later}, c.mode, "key", c.kind, "ファイル " + bad.string() + c.reason);
        EXPECT_EQ(ReadBytes(bad), c.bytes);
        EXPECT_FALSE(fs::exists(folder / "bad.bak"));
        EXPECT_TRUE(fs::exists(folder / "ok.bak"));
        EXPECT_EQ(ReadBytes(later), "encrypted\r\nlater\r\n");
        EXPECT_FALSE(fs::exists(folder / "later.bak"));
        EXPECT_EQ(host.statuses.back(), Status(bad));
    }
}

TEST_F(CryptBatchTest, BackupThatWouldReplaceListedFileIsRefused) {
    const fs::path txt = temp / "a.txt";
    const fs::path bak = temp / "a.bak";
    WriteBytes(txt, "text\n");
    WriteBytes(bak, "listed\n");
    const std::string reason =
        " のバックアップ " + bak.string() + " はリストにあるファイルと同じ名前のため暗号化できません";
    ExpectRefusal({txt, bak}, TCryptMode::Encipher, "k", TCryptRefusal::BackupIsListed,
                  "ファイル " + txt.string() + reason);
    ExpectRefusal({bak}, TCryptMode::Encipher, "k", TCryptRefusal::BackupIsListed, "ファイル " + bak.string() + reason);
    EXPECT_EQ(ReadBytes(txt), "text\n");
    EXPECT_EQ(ReadBytes(bak), "listed\n");
}

TEST_F(CryptBatchTest, KeyWithControlByteIsRefusedBeforeAnyFile) {
    const fs::path a = temp / "a.txt";
    WriteBytes(a, "abc\n");
    for (const TCryptMode mode : {TCryptMode::Encipher, TCryptMode::Decipher}) {
        ExpectRefusal({a}, mode, "ke\ty", TCryptRefusal::KeyControlByte, "鍵に制御文字があるため使えません");
        EXPECT_TRUE(host.statuses.empty());
        EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
        EXPECT_EQ(ReadBytes(a), "abc\n");
    }
}

// An empty list is reported as such before any key is read or refused.
TEST(KeyForBatch, ReadsTheKeyOnlyWhenTheListHoldsAFile) {
    int reads = 0;
    const auto readKey = [&] {
        ++reads;
        return Ansi("key");
    };
    EXPECT_TRUE(KeyForBatch({}, readKey).empty());
    EXPECT_EQ(reads, 0);
    EXPECT_NO_THROW(KeyForBatch({}, []() -> TAnsiText { return CryptKeyBytes(u"\u00E9"); }));
    EXPECT_EQ(KeyForBatch({"a.txt"}, readKey), Ansi("key"));
    EXPECT_EQ(reads, 1);
    EXPECT_THROW(KeyForBatch({"a.txt"}, []() -> TAnsiText { return CryptKeyBytes(u"\u00E9"); }), ECryptRefused);
}

TEST(CryptKeyBytes, EncodesOrNamesTheMissingCharacter) {
    EXPECT_EQ(CryptKeyBytes(u"鍵key"), Ansi("鍵key"));
    EXPECT_TRUE(CryptKeyBytes(u"").empty());
    const std::pair<std::u16string, std::string> refused[] = {
        {u"ab\u00E9", "鍵の文字 U+00E9 は Shift_JIS で表せないため使えません"},
        {u"x\U0001F600", "鍵の文字 U+1F600 は Shift_JIS で表せないため使えません"},
    };
    for (const auto& [key, message] : refused) {
        try {
            CryptKeyBytes(key);
            ADD_FAILURE() << message;
        } catch (const ECryptRefused& e) {
            EXPECT_EQ(e.Kind(), TCryptRefusal::KeyUnencodable);
            EXPECT_EQ(e.Message(), message);
        }
    }
}

TEST_F(CryptBatchTest, ControlCharactersInPathsAreShownVisibly) {
    const fs::path odd = temp / "\x1b[31mred\x9b.txt";
    WriteBytes(odd, "a\tb\r\n");
    const std::string shown = (temp / "\\x1b[31mred\x9b.txt").string();
    ExpectRefusal({odd}, TCryptMode::Encipher, "k", TCryptRefusal::ControlByteInLine,
                  "ファイル " + shown + " の 1 行目に制御文字があるため暗号化できません");
    EXPECT_EQ(host.statuses, std::vector<std::string>{"Encrypting: " + shown});
}

TEST_F(CryptBatchTest, ACrLfFileBecomesItsOwnBackupAndARefusalLeavesNoTrace) {
    const fs::path a = temp / "a.txt";
    const fs::path b = temp / "b.txt";
    WriteBytes(a, "one\r\ntwo\r\n");
    WriteBytes(temp / "a.bak", "older backup");
    fs::permissions(a, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    struct stat original {};
    ASSERT_EQ(::stat(a.string().c_str(), &original), 0);

    Batch({a}, TCryptMode::Encipher, "k");
    struct stat backup {};
    ASSERT_EQ(::stat((temp / "a.bak").string().c_str(), &backup), 0);
    EXPECT_EQ(backup.st_ino, original.st_ino) << "the original's data became the backup, not a copy";
    EXPECT_EQ(ReadBytes(temp / "a.bak"), "one\r\ntwo\r\n");
    EXPECT_EQ(ReadBytes(a), Crlf(Process(TCryptMode::Encipher, "k", {"one", "two"})));
    EXPECT_EQ(fs::status(a).permissions(), fs::status(temp / "a.bak").permissions());

    // A control byte on the last line of a long file is found while the
    // result is being written: the file, its old backup and the folder stay.
    std::string text;
    for (int n = 0; n < 100000; ++n) text += "line of text\r\n";
    text += "bad\x01\r\n";
    WriteBytes(b, text);
    WriteBytes(temp / "b.bak", "old b");
    const std::vector<std::string> names = Names();
    host.messages.clear();
    ExpectRefusal({b}, TCryptMode::Encipher, "k", TCryptRefusal::ControlByteInLine,
                  "ファイル " + b.string() + " の 100001 行目に制御文字があるため暗号化できません");
    EXPECT_EQ(ReadBytes(b), text);
    EXPECT_EQ(ReadBytes(temp / "b.bak"), "old b");
    EXPECT_EQ(Names(), names) << "no temporary left";
}

// A header line the key does not make is put to the host before the file
// changes: declined, the file is refused and keeps its bytes, without a
// backup; confirmed, it is deciphered. The header this key makes asks
// nothing.
TEST_F(CryptBatchTest, ForeignHeaderIsPutToTheHost) {
    TCrypt crypt(TCryptMode::Encipher);
    crypt.SetKey("key");
    const std::string own = std::string(crypt.HeaderLine().Bytes()) + "\r\nabc\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        bool answer;
        bool asked;
        bool deciphered;
    };
    const Case cases[] = {
        {"the key's own header", own, false, false, true},
        {"another header, declined", "encryptedXyz\r\nabc\r\n", false, true, false},
        {"another header, confirmed", "encryptedXyz\r\nabc\r\n", true, true, true},
        {"the bare mark, declined", "encrypted\r\nabc\r\n", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        host = {};
        host.answer = c.answer;
        const fs::path file = folder / "a.txt";
        WriteBytes(file, c.bytes);
        if (c.deciphered) {
            EXPECT_EQ(Batch({file}, TCryptMode::Decipher, "key"), TBatchOutcome::Finished);
            EXPECT_EQ(ReadBytes(folder / "a.bak"), c.bytes);
            bool cut = false;
            EXPECT_EQ(ReadBytes(file),
                      JoinLines(Process(TCryptMode::Decipher, "key", TLineList::FromText(c.bytes, cut))));
        } else {
            ExpectRefusal({file}, TCryptMode::Decipher, "key", TCryptRefusal::KeyMismatch,
                          "ファイル " + file.string() +
                              " の 1 行目がこの鍵で暗号化したときのヘッダーと一致しない (鍵が違う) "
                              "ため復号できません");
            EXPECT_EQ(ReadBytes(file), c.bytes);
            EXPECT_FALSE(fs::exists(folder / "a.bak"));
        }
        EXPECT_EQ(host.asked, c.asked ? std::vector<std::string>{file.string()} : std::vector<std::string>{});
    }
}

namespace {

// How many threads have run the batch's sync hook, and how many of them
// have ended: a thread's thread_local objects are destroyed as it ends,
// before a join of it returns.
std::atomic<int> syncThreads{0};
std::atomic<int> endedSyncThreads{0};
struct TThreadEndNote {
    bool noted = false;
    void Note() {
        if (!std::exchange(noted, true)) ++syncThreads;
    }
    ~TThreadEndNote() {
        if (noted) ++endedSyncThreads;
    }
    TThreadEndNote() = default;
    TThreadEndNote(const TThreadEndNote&) = delete;
    TThreadEndNote& operator=(const TThreadEndNote&) = delete;
};
thread_local TThreadEndNote threadEndNote;

// A host whose key question another thread can wait for.
class QuestionedHost : public RecordingHost {
public:
    std::atomic<bool> questioned = false;
    bool ConfirmKeyMismatch(const std::string& file) override {
        const bool confirmed = RecordingHost::ConfirmKeyMismatch(file);
        questioned = true;
        return confirmed;
    }
};

}  // namespace

// While entries' data are synced on the batch's worker threads, the next
// entries are read and written. A refusal or a failure then ends the batch
// as one entry at a time would: the entries before the first that fails are
// done, it and those after are untouched, no temporary is left, and every
// worker has ended by the time the batch returns. A sync that fails while a
// later entry is refused is the failure named, the first in list order.
TEST_F(CryptBatchTest, AFailureWhileASyncIsInFlightEndsTheBatchWhole) {
    const std::vector<fs::path> files = {temp / "f0.txt", temp / "f1.txt", temp / "f2.txt", temp / "f3.txt"};
    constexpr auto kNone = static_cast<size_t>(-1);
    struct Case {
        const char* what;
        size_t foreign;   // the entry whose header is another key's: refused
        size_t heldFrom;  // the entries from this one to heldTo wait with their syncs until that refusal's question
        size_t heldTo;
        size_t failingSync;  // the entry whose sync fails
        size_t done;         // how many entries are done
    };
    const Case cases[] = {
        {"refused while the sync before is in flight", 1, 0, 0, kNone, 1},
        {"the first sync fails while the next file is written", kNone, kNone, kNone, 0, 0},
        {"the last sync fails", kNone, kNone, kNone, 3, 3},
        {"a sync fails while the next file is refused", 2, 1, 1, 1, 1},
        {"refused while the syncs of three entries before are in flight", 3, 0, 2, kNone, 3},
        {"the second of three syncs in flight fails while a later file is refused", 3, 0, 2, 1, 1},
        {"nothing fails", kNone, kNone, kNone, kNone, 4},
    };
    const std::thread::id testThread = std::this_thread::get_id();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> before;
        std::vector<std::string> expectedNames;
        for (size_t k = 0; k < files.size(); ++k) {
            fs::remove(fs::path(files[k]).replace_extension(".bak"));
            bool cut = false;
            std::string bytes =
                Crlf(Process(TCryptMode::Encipher, "key", TLineList::FromText("line " + std::to_string(k), cut)));
            if (k == c.foreign) bytes = "encryptedXyz" + bytes.substr(bytes.find('\r'));
            WriteBytes(files[k], bytes);
            before.push_back(bytes);
            expectedNames.push_back(PathToUtf8(files[k].filename()));
            if (k < c.done) expectedNames.push_back("f" + std::to_string(k) + ".bak");
        }
        std::sort(expectedNames.begin(), expectedNames.end());
        QuestionedHost questioned;
        questioned.answer = false;
        std::atomic<size_t> heldUntilQuestion = 0;  // held syncs that were in flight at the question
        std::atomic<bool> onAnotherThread = true;
        const int threadsBefore = syncThreads;
        const int endedBefore = endedSyncThreads;
        SetBatchSyncHook([&](const fs::path& path) {
            threadEndNote.Note();
            if (std::this_thread::get_id() == testThread) onAnotherThread = false;
            const auto entry = static_cast<size_t>(std::find(files.begin(), files.end(), path) - files.begin());
            if (c.heldFrom != kNone && entry >= c.heldFrom && entry <= c.heldTo) {
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (!questioned.questioned && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (questioned.questioned) ++heldUntilQuestion;
            }
            if (c.failingSync != kNone && path == files[c.failingSync]) throw EWriteError(path);
        });
        std::string message;
        try {
            RunCryptBatch(files, TCryptMode::Decipher, "key", questioned);
        } catch (const Exception& e) {
            message = e.Message();
        }
        SetBatchSyncHook({});
        std::string expected;
        if (c.done == c.failingSync) expected = EWriteError(files[c.done]).Message();
        if (c.done == c.foreign && c.done != c.failingSync)
            expected = "ファイル " + files[c.done].string() +
                       " の 1 行目がこの鍵で暗号化したときのヘッダーと一致しない (鍵が違う) ため復号できません";
        EXPECT_EQ(message, expected);
        EXPECT_TRUE(onAnotherThread) << "synced on threads of their own";
        EXPECT_GE(syncThreads - threadsBefore, 1);
        EXPECT_EQ(endedSyncThreads - endedBefore, syncThreads - threadsBefore) << "every one has ended";
        if (c.heldFrom != kNone) {
            EXPECT_EQ(heldUntilQuestion, c.heldTo - c.heldFrom + 1)
                << "the refusal came while those syncs were in flight";
        }
        for (size_t k = 0; k < files.size(); ++k) {
            SCOPED_TRACE(k);
            const fs::path backup = fs::path(files[k]).replace_extension(".bak");
            if (k < c.done) {
                EXPECT_EQ(ReadBytes(files[k]), "line " + std::to_string(k) + "\r\n");
                EXPECT_EQ(ReadBytes(backup), before[k]);
            } else {
                EXPECT_EQ(ReadBytes(files[k]), before[k]) << "untouched";
            }
        }
        EXPECT_EQ(Names(), expectedNames) << "no temporary, nothing kept";
    }
}

// Entries whose syncs end out of list order (the earlier an entry, the
// longer its sync) still take their names strictly in list order, each
// entry's backup before its result; a file listed again behind other
// entries in flight is read only once its earlier entry is done, and keeps
// the backup from before the batch.
TEST_F(CryptBatchTest, EntriesTakeTheirNamesInListOrderWhateverOrderTheirSyncsEnd) {
    std::vector<fs::path> files;
    std::vector<std::string> expected;
    for (const char* name : {"f3", "f1", "f4", "f0", "f2"}) {
        files.push_back(temp / (std::string(name) + ".txt"));
        WriteBytes(files.back(), std::string(name) + "\r\n");
        expected.push_back(std::string(name) + ".bak");
        expected.push_back(std::string(name) + ".txt");
    }
    files.push_back(files[1]);
    expected.emplace_back("f1.txt");
    std::vector<std::string> renamed;
    SetRenameHook([&](const fs::path& name) {
        renamed.push_back(PathToUtf8(name.filename()));
        return true;
    });
    SetBatchSyncHook([&](const fs::path& path) {
        const auto entry = std::find(files.begin(), files.end(), path) - files.begin();
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * (static_cast<long>(files.size()) - entry)));
    });
    const TBatchOutcome outcome = Batch(files, TCryptMode::Encipher, "k");
    SetBatchSyncHook({});
    SetRenameHook({});
    EXPECT_EQ(outcome, TBatchOutcome::Finished);
    EXPECT_EQ(renamed, expected);
    EXPECT_EQ(ReadBytes(temp / "f1.txt"),
              Crlf(Process(TCryptMode::Encipher, "k", Process(TCryptMode::Encipher, "k", {"f1"}))));
    EXPECT_EQ(ReadBytes(temp / "f1.bak"), "f1\r\n");
    EXPECT_EQ(ReadBytes(temp / "f0.txt"), Crlf(Process(TCryptMode::Encipher, "k", {"f0"})));
}

// Letter case counts as the file system counts it: on Windows Talk.txt and
// talk.obd would share one backup, and a.txt and A.TXT are one file listed
// twice, enciphered twice with the backup from before the batch; on POSIX
// each is a file of its own with a backup of its own.
TEST_F(CryptBatchTest, LetterCaseCountsAsTheFileSystemCountsIt) {
#ifdef _WIN32
    constexpr bool kCaseFolds = true;
#else
    constexpr bool kCaseFolds = false;
#endif
    const fs::path talk = temp / "Talk.txt";
    const fs::path obd = temp / "talk.obd";
    WriteBytes(talk, "talk\r\n");
    WriteBytes(obd, "obd\r\n");
    if (kCaseFolds) {
        ExpectRefusal({talk, obd}, TCryptMode::Encipher, "k", TCryptRefusal::BackupsShareName,
                      "ファイル " + talk.string() + " と " + obd.string() + " のバックアップが同じ名前 " +
                          (temp / "talk.bak").string() + " になるため暗号化できません");
        EXPECT_EQ(Names(), (std::vector<std::string>{"Talk.txt", "talk.obd"}));
    } else {
        EXPECT_EQ(Batch({talk, obd}, TCryptMode::Encipher, "k"), TBatchOutcome::Finished);
        EXPECT_EQ(ReadBytes(temp / "Talk.bak"), "talk\r\n");
        EXPECT_EQ(ReadBytes(temp / "talk.bak"), "obd\r\n");
    }

    TempFolder folder;
    const fs::path lower = folder / "a.txt";
    const fs::path upper = folder / "A.TXT";
    WriteBytes(lower, "abc\r\n");
    if (!kCaseFolds) WriteBytes(upper, "ABC\r\n");
    EXPECT_EQ(Batch({lower, upper}, TCryptMode::Encipher, "k"), TBatchOutcome::Finished);
    const TLineList once = Process(TCryptMode::Encipher, "k", {"abc"});
    if (kCaseFolds) {
        EXPECT_EQ(ReadBytes(lower), Crlf(Process(TCryptMode::Encipher, "k", once)));
        EXPECT_EQ(ReadBytes(folder / "a.bak"), "abc\r\n") << "the backup from before the batch";
    } else {
        EXPECT_EQ(ReadBytes(lower), Crlf(once));
        EXPECT_EQ(ReadBytes(folder / "a.bak"), "abc\r\n");
        EXPECT_EQ(ReadBytes(folder / "A.bak"), "ABC\r\n");
    }
}

namespace {

// Fails the `failAt`-th change of a name a commit makes (counted from 0),
// and the one after it too when `alsoNext`, as the system would refuse them.
class FailingRenames {
public:
    FailingRenames(size_t failAt, bool alsoNext) {
        SetRenameHook([=, this](const fs::path&) {
            const size_t call = calls_++;
            return call != failAt && !(alsoNext && call == failAt + 1);
        });
    }
    ~FailingRenames() { SetRenameHook({}); }
    FailingRenames(const FailingRenames&) = delete;
    FailingRenames& operator=(const FailingRenames&) = delete;
    size_t Calls() const { return calls_; }

private:
    size_t calls_ = 0;
};

}  // namespace

// An entry's commit changes four names: the old backup aside, the new backup
// in, the result in, the old backup gone. A failure at any of them undoes
// what the step did; when the old backup cannot take its name again it
// stays kept, the message says where, and the next batch names it until the
// user has looked at it.
TEST_F(CryptBatchTest, AFailedRenameUndoesTheEntryAndNeverDeletesTheOldBackup) {
    const fs::path file = temp / "a.txt";
    const fs::path backup = temp / "a.bak";
    const fs::path kept = temp / ".orbel-kept" / "a.bak";
    const std::string enciphered = Crlf(Process(TCryptMode::Encipher, "k", {"plain"}));
    struct Case {
        const char* what;
        size_t failAt;
        bool putBackFails;
        std::string message;
        std::string file;
        std::string backup;
        bool keptLeft;
    };
    const Case cases[] = {
        {"old backup aside", 0, false, EFCreateError(backup).Message(), "plain\r\n", "old\r\n", false},
        {"new backup in", 1, false, EFCreateError(backup).Message(), "plain\r\n", "old\r\n", false},
        {"result in", 2, false, EFCreateError(file).Message(), "plain\r\n", "old\r\n", false},
        {"result in, put-back refused", 2, true,
         EFCreateError(file).Message() + "。ファイル " + backup.string() +
             " の古いバックアップは元に戻せなかったため " + kept.string() + " に残してあります",
         "plain\r\n", "plain\r\n", true},
        {"old backup not removed", 3, false, "", enciphered, "plain\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove_all(temp / ".orbel-kept", ec);
        fs::remove(file);
        fs::remove(backup);  // the last case may have left it a second name of the file
        WriteBytes(file, "plain\r\n");
        WriteBytes(backup, "old\r\n");
        std::string message;
        {
            const FailingRenames failing(c.failAt, c.putBackFails);
            try {
                Batch({file}, TCryptMode::Encipher, "k");
            } catch (const Exception& e) {
                message = e.Message();
            }
        }
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(ReadBytes(file), c.file);
        EXPECT_EQ(ReadBytes(backup), c.backup);
        EXPECT_EQ(fs::exists(kept), c.keptLeft);
        if (!c.keptLeft) {
            EXPECT_EQ(Names(), (std::vector<std::string>{"a.bak", "a.txt"})) << "no temporary, no kept folder";
            continue;
        }
        EXPECT_EQ(ReadBytes(kept), "old\r\n") << "never deleted";
        host = {};
        ExpectRefusal({file}, TCryptMode::Encipher, "k", TCryptRefusal::KeptBackupLeft,
                      "ファイル " + backup.string() + " の古いバックアップが中断された処理により " + kept.string() +
                          " に残っているため暗号化できません。中身を確かめて、要るなら移し、"
                          "要らないなら削除してください");
        EXPECT_EQ(ReadBytes(kept), "old\r\n");
        EXPECT_EQ(ReadBytes(file), c.file) << "refused before any change";
    }
}

// For a failure at any change of a name in a batch, and a put-back that may
// fail too: every file and backup is the old one or the new one, never
// neither, a file is new only with its new backup, the entries before are
// done and those after untouched, and every text that was in some file
// before is in some file after.
TEST_F(CryptBatchTest, AFailureAnywhereInTheCommitLosesNoText) {
    std::mt19937 random(29);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        TempFolder folder;
        const size_t count = 2 + random() % 3;
        std::vector<fs::path> files;
        std::vector<std::string> plain;
        std::vector<std::optional<std::string>> oldBackup;
        for (size_t k = 0; k < count; ++k) {
            files.push_back(folder / ("f" + std::to_string(k) + ".txt"));
            plain.push_back("text " + std::to_string(k) + (random() % 2 ? "\r\n" : "\n"));
            WriteBytes(files[k], plain[k]);
            oldBackup.emplace_back();
            if (random() % 3 != 0) {
                oldBackup[k] = "old backup " + std::to_string(k) + "\r\n";
                WriteBytes(fs::path(files[k]).replace_extension(".bak"), *oldBackup[k]);
            }
        }
        size_t calls = 0;
        {
            const FailingRenames counting(size_t(-1), false);
            Batch(files, TCryptMode::Encipher, "k");
            calls = counting.Calls();
        }
        for (size_t k = 0; k < count; ++k) {
            WriteBytes(files[k], plain[k]);
            const fs::path bak = fs::path(files[k]).replace_extension(".bak");
            if (oldBackup[k])
                WriteBytes(bak, *oldBackup[k]);
            else
                fs::remove(bak);
        }
        const size_t failAt = random() % calls;
        const bool alsoNext = random() % 2 == 0;
        std::string failure;
        {
            const FailingRenames failing(failAt, alsoNext);
            try {
                Batch(files, TCryptMode::Encipher, "k");
            } catch (const Exception& e) {
                failure = e.Message();
            }
        }
        SCOPED_TRACE("change " + std::to_string(failAt) + (alsoNext ? " and the next" : "") + " failed: " + failure);
        const bool failed = !failure.empty();
        bool seenOld = false;
        for (size_t k = 0; k < count; ++k) {
            SCOPED_TRACE(k);
            const fs::path bak = fs::path(files[k]).replace_extension(".bak");
            const fs::path kept = folder / ".orbel-kept" / bak.filename();
            const std::string now = ReadBytes(files[k]);
            bool cut = false;
            const std::string newText =
                Crlf(Process(TCryptMode::Encipher, "k", TLineList::FromText("text " + std::to_string(k), cut)));
            const std::string newBackup = "text " + std::to_string(k) + "\r\n";
            const bool isNew = now == newText;
            ASSERT_TRUE(isNew || now == plain[k]) << "the file is the old one or the new one";
            EXPECT_FALSE(isNew && seenOld) << "no entry after the failing one is done";
            seenOld = seenOld || !isNew;
            const std::optional<std::string> bakNow = fs::exists(bak) ? std::optional(ReadBytes(bak)) : std::nullopt;
            const std::optional<std::string> keptNow = fs::exists(kept) ? std::optional(ReadBytes(kept)) : std::nullopt;
            if (isNew) {
                EXPECT_EQ(bakNow, newBackup) << "a new file has its new backup";
            } else {
                // Or none, its old one kept and named: a put-back that failed.
                EXPECT_TRUE(bakNow == oldBackup[k] || bakNow == newBackup || (!bakNow && keptNow))
                    << "the old backup or the new one";
            }
            if (!isNew && oldBackup[k] && bakNow != oldBackup[k]) {
                EXPECT_EQ(keptNow, oldBackup[k]) << "the old backup of a file left old is kept when not in its place";
            }
            if (keptNow) {
                EXPECT_EQ(keptNow, oldBackup[k]);
            }
            const std::string plainLine = "text " + std::to_string(k);
            EXPECT_TRUE(now.find(plainLine) != std::string::npos ||
                        (bakNow && bakNow->find(plainLine) != std::string::npos))
                << "the file's text is in the file or its backup";
        }
        EXPECT_EQ(failed, seenOld) << "a batch that failed stopped at an entry left old";
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".orbel-") && entry.path().extension() == ".tmp")
                << "no temporary left: " << entry.path();
    }
}
