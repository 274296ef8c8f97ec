// Where the Windows build keeps its settings, as its help says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/Process.h"

using namespace orbel::test;

// The roaming application data folder, which %APPDATA% names, and not the
// POSIX configuration folder.
TEST(CliSettingsHelp, HelpNamesTheSettingsFileUnderAppData) {
    const char* appData = std::getenv("APPDATA");
    ASSERT_NE(appData, nullptr);
    const TProcessResult help = RunProgram(ORBEL_CLI, {"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.out.find("ウィンドウと共通の設定ファイル (program-folder=DIR): " + std::string(appData) +
                            "\\orbel-utilities\\settings\n"),
              std::string::npos)
        << help.out;
}
