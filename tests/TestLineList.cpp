#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "platform/FileErrors.h"
#include "platform/FileIO.h"
#include "platform/LineFiles.h"
#include "reference/LineListEdits.h"
#include "tests/support/AnsiTestText.h"
#include "tests/support/TempFolder.h"
#include "text/LineBreaks.h"

using namespace orbel;
using orbel::test::operator""_cp932;
using orbel::test::ReadBytes;
using orbel::test::TempFolder;
using orbel::test::WriteBytes;
namespace fs = std::filesystem;

TEST(LineList, SplitsAtEveryKindOfBreak) {
    struct Case {
        std::string text;
        TLineList lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\n\rb", {"a", "", "b"}},  // LF CR is two breaks
        {"\r\n\r\n", {"", ""}},
        {"\xEF\xBB\xBFx\n", {"\xEF\xBB\xBFx"_cp932}},  // a byte-order mark is kept
        {"\x83\x5C\n", {"\x83\x5C"_cp932}},            // 0x5C as a second byte is text
    };
    for (const auto& c : cases) {
        const TLineText text = SplitLines(c.text);
        EXPECT_EQ(text.lines, c.lines) << testing::PrintToString(c.text);
        EXPECT_FALSE(text.cutAtNul);
    }
}

// The control-byte check takes 16 bytes at a time: each byte value at each
// place of texts up to three blocks long, last byte and block edges
// included, is judged as the plain rule (a byte below 32) judges it.
TEST(LineList, HasControlByteJudgesEveryByteAtEveryPlace) {
    for (std::size_t size = 1; size <= 48; ++size) {
        for (std::size_t at = 0; at < size; ++at) {
            for (int b = 0; b < 256; ++b) {
                std::string text(size, '\x20');
                text[at] = static_cast<char>(b);
                EXPECT_EQ(HasControlByte(TAnsiView::FromBytes(text)), b < 32)
                    << "byte " << b << " at " << at << " of " << size;
            }
        }
    }
    EXPECT_FALSE(HasControlByte(TAnsiView::FromBytes("")));
    EXPECT_FALSE(HasControlByte(TAnsiView::FromBytes(std::string(64, '\xFF'))));
}

TEST(LineList, NulEndsTheTextAndIsReported) {
    const TLineText text = SplitLines(std::string("a\r\nb\0c\r\nd", 9));
    EXPECT_EQ(text.lines, (TLineList{"a", "b"}));
    EXPECT_TRUE(text.cutAtNul);
}

TEST(LineList, EditsKeepEveryOtherLine) {
    TLineList lines = {"ab", "", "cde"};
    PushFront(lines, "head");
    EXPECT_EQ(lines, (TLineList{"head", "ab", "", "cde"}));
    std::span<char> bytes = lines.Bytes(3);
    bytes[0] = 'X';
    PopFront(lines);
    EXPECT_EQ(lines, (TLineList{"ab", "", "Xde"}));
    lines.push_back("f");
    EXPECT_EQ(std::vector<TAnsiView>(lines.begin(), lines.end()), (std::vector<TAnsiView>{"ab", "", "Xde", "f"}));
    EXPECT_EQ(lines.TextSize(), 6u);
    EXPECT_NE(lines, (TLineList{"a", "b", "Xde", "f"})) << "the same bytes split elsewhere are other lines";
    PopFront(lines);
    PopFront(lines);
    PopFront(lines);
    PopFront(lines);
    EXPECT_TRUE(lines.empty());
}

TEST(LineList, WritesCrLfAfterEveryLine) {
    TempFolder folder;
    SaveLines(folder / "out.txt", {"a", "", "b"});
    EXPECT_EQ(ReadBytes(folder / "out.txt"), "a\r\n\r\nb\r\n");
    SaveLines(folder / "out.txt", {});
    EXPECT_EQ(ReadBytes(folder / "out.txt"), "");
    WriteBytes(folder / "in.txt", "x\ny\rz");
    EXPECT_EQ(LoadLines(folder / "in.txt").lines, (TLineList{"x", "y", "z"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2)
        << "no temporary file may be left behind";
}

TEST(LineList, FileErrorsCarryTheirMessages) {
    TempFolder folder;
    const fs::path missing = folder / "missing.txt";
    fs::create_directory(folder / "dir");
    try {
        LoadLines(missing);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "ファイル " + missing.string() + " は開けません");
    }
    EXPECT_THROW(LoadLines(folder / "dir"), EFOpenError);

    const fs::path noFolder = folder / "nowhere" / "out.txt";
    try {
        SaveLines(noFolder, {"a"});
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "ファイル " + noFolder.string() + " を作成できません");
    }
    EXPECT_THROW(SaveLines(folder / "dir", {"a"}), EFCreateError);
    EXPECT_TRUE(fs::is_directory(folder / "dir"));
}

TEST(LineList, ReadOnlyTargetIsLeftAsItWas) {
    TempFolder folder;
    const fs::path target = folder / "ro.txt";
    WriteBytes(target, "original");
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_THROW(SaveLines(target, {"new"}), EFCreateError);
    EXPECT_EQ(ReadBytes(target), "original");
}

TEST(LineList, ReplacingKeepsPermissionsAndFollowsLinks) {
    TempFolder folder;
    const fs::path target = folder / "data.txt";
    WriteBytes(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    fs::create_symlink("data.txt", folder / "link.txt");
    WriteFileAtomically(folder / "link.txt", "new");
    EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

TEST(LineList, ReadsAreBoundedAndStopAtTheFirstNul) {
    TempFolder folder;
    WriteBytes(folder / "16.txt", std::string(16, 'x'));
    EXPECT_EQ(ReadFileBytes(folder / "16.txt", 16), std::string(16, 'x'));
    struct Case {
        fs::path path;
        std::uintmax_t limit;
    };
    const Case tooLarge[] = {
        {folder / "16.txt", 15},  // size known: refused before reading
        {"/proc/self/maps", 16},  // no size: refused once read past the limit
        {"/proc/self/pagemap", 1 << 20},
    };
    for (const auto& c : tooLarge) {
        try {
            ReadFileBytes(c.path, c.limit);
            ADD_FAILURE() << c.path << " was read whole";
        } catch (const ETooLarge& e) {
            EXPECT_EQ(e.Message(), "ファイル " + c.path.string() + " が大きすぎます (" + std::to_string(c.limit) +
                                       " バイトを超えます)");
        }
    }
    EXPECT_FALSE(ReadFileBytes("/proc/self/maps", 1 << 20).empty());

    // A NUL early in a long file: the line list reads one block, not the file.
    std::string bytes(1 << 20, 'a');
    bytes[10] = '\0';
    WriteBytes(folder / "nul.txt", bytes);
    EXPECT_EQ(ReadFileBytes(folder / "nul.txt"), bytes);
    EXPECT_LT(ReadFileUpToNul(folder / "nul.txt").size(), bytes.size());
    EXPECT_EQ(ReadFileUpToNul(folder / "nul.txt").substr(0, 11), bytes.substr(0, 11));
    const TLineText text = LoadLines("/proc/self/pagemap");
    EXPECT_TRUE(text.cutAtNul);
}

namespace {

size_t EntriesIn(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

}  // namespace

TEST(LineReader, ReadsTheLinesSplitLinesGives) {
    TempFolder folder;
    const size_t block = size_t{1} << 16;
    const std::string texts[] = {
        "",
        "a",
        "a\r\n",
        "a\r\nb\r\n",
        "a\r\nb\r",
        "a\r\nb",
        "a\r\nb\nc\rd",
        "a\n\rb",
        "\r\n\r\n",
        "\n",
        std::string("a\r\nb\0c\r\nd", 9),
        std::string("\0x", 2),
        std::string("a\n\0", 3),
        std::string(block - 1, 'x') + "\r\ny",      // the CR ends a block, its LF starts the next
        std::string(block - 1, 'x') + "\r\r\n",     // a CR, then CR LF across the block's end
        std::string(3 * block + 5, 'z') + "\nend",  // a line over several blocks
        std::string(block, 'x') + std::string("\0", 1),
    };
    for (const std::string& text : texts) {
        WriteBytes(folder / "in.txt", text);
        TLineReader reader(folder / "in.txt", kInputLimit);
        TLineList lines;
        for (TAnsiText line; reader.Next(line);) lines.push_back(line);
        const TLineText expected = SplitLines(text);
        EXPECT_EQ(lines, expected.lines) << testing::PrintToString(text.substr(0, 20));
        EXPECT_EQ(reader.CutAtNul(), expected.cutAtNul) << testing::PrintToString(text.substr(0, 20));
        if (!expected.cutAtNul) {
            EXPECT_EQ(reader.BreaksAreCrLf(), JoinLines(expected.lines) == text)
                << testing::PrintToString(text.substr(0, 20));
        }
    }

    // A file of known size past the limit is refused when opened; one of
    // unknown size, once a line passes it.
    WriteBytes(folder / "in.txt", "1234\n12345\n");
    try {
        TLineReader reader(folder / "in.txt", 10);
        ADD_FAILURE() << "a file over the limit was opened";
    } catch (const ETooLarge& e) {
        EXPECT_EQ(e.Message(), "ファイル " + (folder / "in.txt").string() + " が大きすぎます (10 バイトを超えます)");
    }
    TLineReader reader("/proc/self/maps", 16);
    TAnsiText line;
    try {
        reader.Next(line);
        ADD_FAILURE() << "a line over the limit was read";
    } catch (const ETooLarge& e) {
        EXPECT_EQ(e.Message(), "ファイル /proc/self/maps の行が大きすぎます (16 バイトを超えます)");
    }
    EXPECT_THROW(TLineReader(folder / "missing.txt", kInputLimit), EFOpenError);
    EXPECT_THROW(TLineReader(folder.Path(), kInputLimit), EFOpenError);
}

TEST(AtomicFile, TheTargetChangesOnlyOnCommit) {
    TempFolder folder;
    const fs::path target = folder / "out.txt";
    WriteBytes(target, "old");
    {
        TAtomicFile file(target);
        file.WriteLine("a");
        file.Write(std::string(3 << 20, 'b'));  // past the block: written at once
        file.WriteLine("");
        EXPECT_EQ(ReadBytes(target), "old");
        EXPECT_EQ(EntriesIn(folder.Path()), 2u) << "the temporary beside the target";
    }
    EXPECT_EQ(ReadBytes(target), "old") << "destroyed without Commit";
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);

    TAtomicFile file(target);
    file.WriteLine("a");
    file.Write(std::string(3 << 20, 'b'));
    file.WriteLine("");
    file.Commit();
    EXPECT_EQ(ReadBytes(target), "a\r\n" + std::string(3 << 20, 'b') + "\r\n");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);

    // A target whose folder is made later: the temporary waits in a held
    // folder, and takes its name in the held folder made meanwhile.
    const std::optional<TFolderHandle> waiting = TFolderHandle::Open(folder.Path());
    ASSERT_TRUE(waiting);
    TAtomicFile later(folder / "new" / "out.txt", {}, &*waiting);
    later.Write("x");
    const std::optional<TFolderHandle> made = waiting->Sub("new", TIfMissing::Make);
    ASSERT_TRUE(made);
    later.Commit(*made);
    EXPECT_EQ(ReadBytes(folder / "new" / "out.txt"), "x");
    EXPECT_EQ(EntriesIn(folder.Path()), 2u);
}

// A file kept aside comes back under its name after another took it; with
// none kept, what took the name goes; released, no second name stays. One
// that cannot be put back stays kept under a name in the kept folder that
// says where it belongs, and the next run's recovery puts it back once its
// name is free, or names it while the name is taken.
TEST(KeptAside, PutsTheOldFileBackOrLetsItGoAndNeverLosesIt) {
    TempFolder folder;
    const fs::path name = folder / "a.bak";
    enum class TEnd { PutBack, Release, PutBackRefused };
    struct Case {
        const char* what;
        bool existed;
        TEnd end;
        const char* left;  // what the name holds afterwards, or nullptr for nothing
        bool kept;         // the old file stays kept
    };
    const Case cases[] = {
        {"put back", true, TEnd::PutBack, "the old backup", false},
        {"none kept, put back", false, TEnd::PutBack, nullptr, false},
        {"released", true, TEnd::Release, "the new backup", false},
        {"put back refused", true, TEnd::PutBackRefused, "the new backup", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(name);
        if (c.existed) WriteBytes(name, "the old backup");
        fs::path keptName;
        {
            TKeptAside kept(name);
            keptName = kept.KeptName();
            EXPECT_EQ(keptName.empty(), !c.existed);
            WriteFileAtomically(name, "the new backup");
            if (c.end == TEnd::Release) kept.Release();
            if (c.end == TEnd::PutBack) {
                EXPECT_TRUE(kept.PutBack(true));
            }
            if (c.end == TEnd::PutBackRefused) {
                SetRenameHook([&](const fs::path& to) { return to != name; });
                EXPECT_FALSE(kept.PutBack(true));
                EXPECT_EQ(kept.KeptName(), keptName);
            }
        }
        EXPECT_EQ(fs::exists(name) ? ReadBytes(name) : "<none>", c.left ? c.left : "<none>");
        EXPECT_EQ(fs::exists(keptName), c.kept);
        if (c.kept) {
            EXPECT_EQ(ReadBytes(keptName), "the old backup") << "never deleted";
            EXPECT_EQ(keptName.parent_path().filename(), ".orbel-kept");
            EXPECT_EQ(keptName.filename(), "a.bak") << "the kept name says where it belongs";
            SetRenameHook({});
            const std::vector<TKeptLeftover> taken = RecoverKeptFiles(folder.Path());
            ASSERT_EQ(taken.size(), 1u) << "named while its name holds the new backup";
            EXPECT_EQ(taken[0].kept, keptName);
            EXPECT_EQ(taken[0].from, name);
            fs::remove(name);
            EXPECT_TRUE(RecoverKeptFiles(folder.Path()).empty()) << "put back once its name is free";
            EXPECT_EQ(ReadBytes(name), "the old backup");
        }
        EXPECT_EQ(EntriesIn(folder.Path()), c.left || c.kept ? 1u : 0u) << "no kept folder stays";
    }
}

TEST(LinkedCopy, TheSameDataUnderASecondNameOrACopy) {
    TempFolder folder;
    const fs::path source = folder / "a.txt";
    WriteBytes(source, "data\n");
    fs::permissions(source, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WriteBytes(folder / "a.bak", "older backup");
    {
        TLinkedCopy copy(source, folder / "a.bak");
        EXPECT_EQ(ReadBytes(folder / "a.bak"), "older backup") << "the target changes only on Commit";
        EXPECT_EQ(EntriesIn(folder.Path()), 3u);
    }
    EXPECT_EQ(EntriesIn(folder.Path()), 2u);
    TLinkedCopy(source, folder / "a.bak").Commit();
    EXPECT_TRUE(fs::equivalent(source, folder / "a.bak")) << "linked, not copied";
    EXPECT_EQ(EntriesIn(folder.Path()), 2u);
    // Once more over the very same file: no temporary name stays behind.
    TLinkedCopy(source, folder / "a.bak").Commit();
    EXPECT_EQ(EntriesIn(folder.Path()), 2u);
    EXPECT_EQ(ReadBytes(folder / "a.bak"), "data\n");

    // A link at a name the rules refuse, and a source that is missing.
    fs::create_symlink("a.txt", folder / "link.bak");
    TWriteRules noLinks;
    noLinks.followLink = false;
    EXPECT_THROW(TLinkedCopy(source, folder / "link.bak", noLinks), EFCreateError);
    EXPECT_THROW(TLinkedCopy(folder / "missing.txt", folder / "m.bak"), EFCreateError);
    EXPECT_EQ(EntriesIn(folder.Path()), 3u);

    // Across file systems no hard link can be made: the data are copied, with
    // the source's permissions.
    struct stat here {};
    struct stat shm {};
    if (::stat(folder.Path().string().c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    const fs::path other = fs::path("/dev/shm") / ("orbel-test-" + std::to_string(::getpid()) + ".txt");
    WriteBytes(other, "elsewhere");
    fs::permissions(other, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    TLinkedCopy(other, folder / "b.bak").Commit();
    EXPECT_EQ(ReadBytes(folder / "b.bak"), "elsewhere");
    EXPECT_EQ(fs::status(folder / "b.bak").permissions(), fs::status(other).permissions());
    EXPECT_EQ(EntriesIn(folder.Path()), 4u);
    fs::remove(other);
}

// What ended each line, known as soon as the line is given: a CR's LF is
// looked for then, also across the end of a block.
TEST(LineReader, SaysWhatEndedEachLine) {
    using enum TLineBreak;
    const size_t block = size_t{1} << 16;
    const std::pair<std::string, std::vector<TLineBreak>> cases[] = {
        {"a\r\nb\nc\rd", {CrLf, Lf, Cr, End}},
        {"a\r\n", {CrLf}},
        {"a\r", {Cr}},
        {"a\n\rb\r\n", {Lf, Cr, CrLf}},
        {"\r\n\r\n", {CrLf, CrLf}},
        {std::string("a\r\nb\0c", 6), {CrLf, Nul}},
        {std::string(block - 1, 'x') + "\r\ny", {CrLf, End}},
        {std::string(block - 1, 'x') + "\ry", {Cr, End}},
        {std::string(block - 1, 'x') + "\r", {Cr}},
    };
    TempFolder folder;
    for (const auto& [text, expected] : cases) {
        WriteBytes(folder / "in.txt", text);
        TLineReader reader(folder / "in.txt", kInputLimit);
        std::vector<TLineBreak> breaks;
        for (TAnsiText line; reader.Next(line);) breaks.push_back(reader.LastBreak());
        EXPECT_EQ(breaks, expected) << testing::PrintToString(text.substr(0, 12));
    }
}
