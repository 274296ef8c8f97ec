#pragma once
#include <string>
#include <vector>

namespace orbel::cli {

// orbel convert [--yes] [--keep-gif] [--program-folder DIR] BASIC_FILE
int ConvertCommand(const std::vector<std::string>& args);

}  // namespace orbel::cli
