#pragma once
#include <string>
#include <vector>

namespace orbel::cli {

// orbel layout [--cp932] [FILE]: lays out the first line.
int LayoutCommand(const std::vector<std::string>& args);

// orbel join [--cp932] [FILE]: joins all lines into one.
int JoinCommand(const std::vector<std::string>& args);

}  // namespace orbel::cli
