#include "InputText.h"

#include <iostream>
#include <iterator>

#include "FileIO.h"

namespace orbel::cli {

std::string ReadInput(const std::string* name) {
    if (name && *name != "-") return ReadFileBytes(*name);
    std::cin >> std::noskipws;
    return {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
}

}  // namespace orbel::cli
