// Attacks on an encipher or decipher batch through the built orbel: another
// program saving the file while the batch works on it, a file made read-only
// or marked append-only, a folder that can be written into but not read, a
// file with a second hard link, access control lists and extended
// attributes, and a file deciphered with a key that did not make it. Each
// checks on disk that nothing was lost: the file, its old backup and no
// temporary left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "tests/cli/CliAttacks.h"
#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

using namespace orbel;
using namespace orbel::test;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

size_t TemporariesIn(const fs::path& folder) {
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) count += IsTemporary(entry.path()) ? 1 : 0;
    return count;
}

// Sets or clears the file system's own marks (chattr +a, +i) on the file.
bool SetFileFlags(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    const bool set = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return set;
}

std::string Attribute(const fs::path& path, const char* name) {
    std::string value(4096, '\0');
    const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
    return size < 0 ? "<none: " + std::string(std::strerror(errno)) + ">" : value.substr(0, size_t(size));
}

// An access control list in the form the kernel keeps it in the
// system.posix_acl_access attribute: the owner may read and write, the user
// nobody may read and write, the group and others nothing.
std::string AclGrantingNobody() {
    struct Entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    const std::uint32_t version = 2;
    const Entry entries[] = {{0x01, 6, ~0u}, {0x02, 6, kNobody}, {0x04, 0, ~0u}, {0x10, 6, ~0u}, {0x20, 0, ~0u}};
    std::string acl(reinterpret_cast<const char*>(&version), sizeof version);
    acl.append(reinterpret_cast<const char*>(entries), sizeof entries);
    return acl;
}

class CliAttacksBatch : public testing::Test {
protected:
    TempFolder temp;
    fs::path key = temp / "key";
    fs::path file = temp / "a.txt";
    fs::path backup = temp / "a.bak";

    void SetUp() override {
        ::umask(022);
        fs::permissions(temp.Path(), fs::perms::all);  // an unprivileged run may work in it
        WriteBytes(key, "key\n");
    }

    static std::vector<std::string> CryptArgs(const std::string& command, const std::vector<fs::path>& files,
                                              const fs::path& keyFile) {
        std::vector<std::string> args = {command, "--key-file", keyFile.string()};
        for (const auto& f : files) args.push_back(f.string());
        return args;
    }

    TProcessResult Encrypt(const std::vector<fs::path>& files, const TProcessOptions& options = {}) {
        return RunProgram(ORBEL_CLI, CryptArgs("encrypt", files, key), {}, options);
    }

    // Runs the batch on `file`, stops it once it is seen writing its result
    // (the backup's and the result's temporaries both there), acts on the
    // files while it stands still, and lets it finish.
    TProcessResult EncryptActingMidway(const std::function<void()>& act) {
        TRunningProgram run(ORBEL_CLI, CryptArgs("encrypt", {file}, key));
        bool caught = false;
        for (int tries = 0; tries < 500000 && !caught; ++tries) caught = TemporariesIn(temp.Path()) >= 2;
        if (caught) {
            ::kill(run.Pid(), SIGSTOP);
            act();
            ::kill(run.Pid(), SIGCONT);
        }
        TProcessResult result = run.Finish();
        EXPECT_TRUE(caught) << "the run finished before it was seen writing";
        return result;
    }
};

}  // namespace

// Another program saves the file while the batch writes its result: by a
// new file renamed over it (editors, sync clients), or by writing into it.
// The entry stops before its backup or its file changes, and the new text
// is kept; so does the old backup.
TEST_F(CliAttacksBatch, FileSavedByAnotherProgramDuringTheRunIsKept) {
    const std::string text = BigText(300000);
    struct Case {
        std::string what;
        std::function<void(const fs::path&)> save;
        std::string saved;
    };
    const Case cases[] = {
        {"a new file renamed over it",
         [](const fs::path& f) {
             WriteBytes(fs::path(f).replace_extension(".new"), "saved by the editor\r\n");
             fs::rename(fs::path(f).replace_extension(".new"), f);
         },
         "saved by the editor\r\n"},
        {"written into it",
         [](const fs::path& f) {
             std::FILE* out = std::fopen(f.c_str(), "ab");
             std::fputs("appended\r\n", out);
             std::fclose(out);
         },
         text + "appended\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(file, text);
        WriteBytes(backup, "the old backup\r\n");
        const TProcessResult r = EncryptActingMidway([&] { c.save(file); });
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.err,
                  "ファイル " + file.string() + " は読み込んだ後に別のプログラムが変更したため暗号化できません.\n");
        EXPECT_EQ(ReadBytes(file), c.saved);
        EXPECT_EQ(ReadBytes(backup), "the old backup\r\n");
        EXPECT_EQ(TemporariesIn(temp.Path()), 0u);
    }
}

// A file whose result cannot take its name (made read-only during the run,
// append-only, immutable) fails before its backup does: the old backup,
// perhaps the only plain copy, stays as it was.
TEST_F(CliAttacksBatch, FailedResultLeavesTheOldBackup) {
    const std::string text = BigText(300000);
    const std::string readOnly = "ファイル " + file.string() + " を作成できません.\n";
    const std::string marked = "ファイル " + file.string() + " は追記専用か変更不可の属性があるため作成できません.\n";
    struct Case {
        std::string what;
        int flags;  // set before the run
        bool readOnlyMidway;
        std::string message;
    };
    const Case cases[] = {
        {"made read-only during the run", 0, true, readOnly},
        {"append-only", FS_APPEND_FL, false, marked},
        {"immutable", FS_IMMUTABLE_FL, false, marked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(file, text);
        fs::permissions(file, static_cast<fs::perms>(0644));
        WriteBytes(backup, "the old backup\r\n");
        if (c.flags != 0 && !SetFileFlags(file, c.flags)) {
            ADD_FAILURE() << "the file system takes no chattr marks here";
            continue;
        }
        const TProcessResult r = c.readOnlyMidway
                                     ? EncryptActingMidway([&] { fs::permissions(file, fs::perms::owner_read); })
                                     : Encrypt({file});
        SetFileFlags(file, 0);
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(ReadBytes(file), text);
        EXPECT_EQ(ReadBytes(backup), "the old backup\r\n");
        EXPECT_EQ(TemporariesIn(temp.Path()), 0u);
    }
}

// As the user nobody, in a folder of mode 0333 (nobody may create files in
// it but not list it): no lock can be taken there, so the batch stops before
// any change instead of running unlocked beside a second run.
TEST_F(CliAttacksBatch, FolderThatCannotBeLockedStopsTheRun) {
    const fs::path folder = temp / "drop";
    fs::create_directory(folder);
    const fs::path inside = folder / "a.txt";
    WriteBytes(inside, "plain\r\n");
    ASSERT_EQ(::chown(inside.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
    fs::permissions(folder, static_cast<fs::perms>(0333));
    TProcessOptions asNobody;
    asNobody.unprivileged = true;
    const TProcessResult r = Encrypt({inside}, asNobody);
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.err, "フォルダ " + folder.string() + " は読み取れないかロックを受け付けないため暗号化できません.\n");
    EXPECT_EQ(Snapshot(folder), (TSnapshot{{"a.txt", "plain\r\n"}}));
}

// A file whose data another name shares gets a backup of its own: a later
// write through the other name leaves the backup as it was.
TEST_F(CliAttacksBatch, FileWithASecondHardLinkGetsACopiedBackup) {
    WriteBytes(file, "plain\r\n");
    const fs::path other = temp / "elsewhere.txt";
    fs::create_hard_link(file, other);
    const TProcessResult r = Encrypt({file});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    WriteBytes(other, "rewritten through the other name\r\n");
    EXPECT_EQ(ReadBytes(backup), "plain\r\n");
    EXPECT_EQ(fs::hard_link_count(backup), 1u);
}

// The result and the backup keep the original's access control list and
// extended attributes, whether the backup is the original's data under a
// second name or written anew (line breaks other than CR LF, a second hard
// link).
TEST_F(CliAttacksBatch, ResultAndBackupKeepAclAndExtendedAttributes) {
    const std::string acl = AclGrantingNobody();
    struct Case {
        std::string what;
        std::string text;
        bool secondLink;
    };
    const Case cases[] = {
        {"CR LF lines", "plain\r\n", false},
        {"LF lines", "plain\n", false},
        {"a second hard link", "plain\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(backup);
        fs::remove(temp / "other.txt");
        WriteBytes(file, c.text);
        if (c.secondLink) fs::create_hard_link(file, temp / "other.txt");
        if (::setxattr(file.c_str(), "user.orbel-note", "kept", 4, 0) != 0 ||
            ::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
            GTEST_SKIP() << "no extended attributes or ACLs here: " << std::strerror(errno);
        const TProcessResult r = Encrypt({file});
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        for (const fs::path& f : {file, backup}) {
            EXPECT_EQ(Attribute(f, "user.orbel-note"), "kept") << f;
            EXPECT_EQ(Attribute(f, "system.posix_acl_access"), acl) << f;
        }
    }
}

// Deciphering with a key that did not make the file's header line: refused
// before any change, saying why and what --force is for; with --force, and
// with the right key, it is deciphered.
TEST_F(CliAttacksBatch, WrongKeyIsRefusedUnlessForced) {
    const fs::path wrongKey = temp / "wrong";
    WriteBytes(wrongKey, "other\n");
    WriteBytes(file, "plain text\r\n");
    ASSERT_EQ(Encrypt({file}).exitStatus, 0);
    fs::remove(backup);
    const std::string enciphered = ReadBytes(file);
    const std::string foreignHeader = "encryptedSomeoneElse" + enciphered.substr(enciphered.find("\r\n"));
    struct Case {
        std::string what;
        std::string content;
        fs::path keyFile;
        bool force;
        int exitStatus;
    };
    const Case cases[] = {
        {"wrong key", enciphered, wrongKey, false, 1},
        {"another program's header", foreignHeader, key, false, 1},
        {"another program's header, forced", foreignHeader, key, true, 0},
        {"right key", enciphered, key, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(backup);
        WriteBytes(file, c.content);
        std::vector<std::string> args = CryptArgs("decrypt", {file}, c.keyFile);
        if (c.force) args.insert(args.begin() + 1, "--force");
        const TProcessResult r = RunProgram(ORBEL_CLI, args);
        EXPECT_EQ(r.exitStatus, c.exitStatus) << r.err;
        if (c.exitStatus == 1) {
            EXPECT_EQ(r.err, "ファイル " + file.string() +
                                 " の 1 行目がこの鍵で暗号化したときのヘッダーと一致しないため復号できません: "
                                 "鍵が違います。別のヘッダー鍵を使うプログラムで暗号化したファイルなら --force "
                                 "を付けて復号してください.\n");
            EXPECT_EQ(ReadBytes(file), c.content);
            EXPECT_FALSE(fs::exists(backup));
        } else {
            EXPECT_EQ(ReadBytes(file), "plain text\r\n");
            EXPECT_EQ(ReadBytes(backup), c.content);
        }
    }
}

// What a batch killed inside its commit (SIGKILL, a crash, a power loss) can
// leave: the old backup kept as .orbel-kept/a.bak. The next batch in the
// folder puts it back when a.bak is missing and then works as ever; when
// a.bak holds a backup again, or the kept file is of the older nameless
// form, it stops before any change and names the kept file, deleting
// nothing.
TEST_F(CliAttacksBatch, OldBackupKeptByAKilledRunIsPutBackOrNamed) {
    const fs::path keptFolder = temp / ".orbel-kept";
    const std::string plain = "plain\r\n";
    struct Case {
        std::string what;
        fs::path kept;
        bool backupThere;
        std::string message;  // empty: the run goes on
    };
    const Case cases[] = {
        {"its name is free", keptFolder / "a.bak", false, ""},
        {"its name holds a backup again", keptFolder / "a.bak", true,
         "ファイル " + backup.string() + " の古いバックアップが中断された処理により " +
             (keptFolder / "a.bak").string() + " に残っているため暗号化できません。"},
        {"the older nameless form", temp / ".orbel-kept-0123456789abcdef", false,
         "中断された処理が残した古いバックアップ " + (temp / ".orbel-kept-0123456789abcdef").string() +
             " があるため暗号化できません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(temp.Path()))
            if (entry.path() != key) fs::remove_all(entry.path());
        WriteBytes(file, plain);
        fs::create_directories(c.kept.parent_path());
        WriteBytes(c.kept, "the old backup\r\n");
        if (c.backupThere) WriteBytes(backup, "the new backup\r\n");
        const TSnapshot before = Snapshot(temp.Path());
        const TProcessResult r = Encrypt({file});
        if (c.message.empty()) {
            EXPECT_EQ(r.exitStatus, 0) << r.err;
            EXPECT_EQ(ReadBytes(backup), plain) << "put back, then replaced as the batch's own backup";
            EXPECT_FALSE(fs::exists(keptFolder));
            continue;
        }
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.err, c.message + "中身を確かめて、要るなら移し、要らないなら削除してください.\n");
        EXPECT_EQ(Snapshot(temp.Path()), before) << "nothing changed, nothing deleted";
    }
}
