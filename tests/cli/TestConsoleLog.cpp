#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/Console.h"
#include "convert/LogBuffer.h"

using namespace orbel;
using namespace orbel::cli;

namespace {

// The entries printed one by one, as the command line printed its log
// before it gathered it.
std::string PrintedOneByOne(const std::vector<std::string>& entries) {
    std::ostringstream out;
    for (const std::string& entry : entries) PrintText(out, entry);
    return out.str();
}

// The same entries gathered by a log buffer, printed a piece at a time;
// `pieces` counts them.
std::string PrintedGathered(const std::vector<std::string>& entries, size_t& pieces) {
    std::ostringstream out;
    pieces = 0;
    TLogBuffer log([&](const std::string& text) {
        ++pieces;
        PrintText(out, text);
    });
    for (const std::string& entry : entries) log.Add(entry);
    log.Flush();
    log.Flush();  // nothing more to show
    return out.str();
}

}  // namespace

// Gathered, the log prints byte for byte as its entries printed alone:
// entries with breaks of every form inside, at either end or alone, and
// empty ones anywhere.
TEST(ConsoleLog, GatheredEntriesPrintAsTheyDidOneByOne) {
    const std::vector<std::vector<std::string>> cases = {
        {"Open: a ...", "Line2: \r\n廃止されたタグ{Topic}", "NotFound: b"},
        {""},
        {"", "", "x"},
        {"x", ""},
        {"a\r", "b"},
        {"a\r", "\nb"},
        {"a\n\r", "\r\n", "\r\nc\r\n"},
        {"\r", "\n", "\r\r\n\n"},
        {"tail\r\n", ""},
    };
    for (const auto& entries : cases) {
        SCOPED_TRACE(testing::PrintToString(entries));
        size_t pieces = 0;
        EXPECT_EQ(PrintedGathered(entries, pieces), PrintedOneByOne(entries));
        EXPECT_EQ(pieces, 1u);
    }
    size_t pieces = 0;
    EXPECT_EQ(PrintedGathered({}, pieces), "");
    EXPECT_EQ(pieces, 0u);
}

// A long log is printed in pieces of about the buffer's size as it grows,
// the same bytes as its entries one by one.
TEST(ConsoleLog, ALongLogIsPrintedInPiecesAsItGrows) {
    std::vector<std::string> entries;
    size_t bytes = 0;
    for (size_t k = 0; bytes < 5 * TLogBuffer::kPieceSize; ++k) {
        entries.push_back("Line" + std::to_string(k) + ": \r\n" + std::string(k % 97, 'x'));
        bytes += entries.back().size() + 2;
    }
    size_t pieces = 0;
    EXPECT_EQ(PrintedGathered(entries, pieces), PrintedOneByOne(entries));
    EXPECT_GE(pieces, 5u);
    EXPECT_LE(pieces, 6u);
}
