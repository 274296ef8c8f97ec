// make_nested: prints one deeply nested line for the layout comparison.
//
//   make_nested script|json DEPTH UNITS
//
// "script" gives a script line for `orbel layout`, "json" a JSON document of
// the same nesting for a JSON pretty-printer.
#include <cstddef>
#include <iostream>
#include <string_view>

#include "bench/NestedText.h"
#include "bench/ParseNumber.h"

using orbel::bench::ParseNumber;

int main(int argc, char** argv) {
    std::size_t depth = 0;
    std::size_t units = 0;
    const std::string_view kind = argc == 4 ? argv[1] : "";
    if ((kind != "script" && kind != "json") || !ParseNumber(argv[2], depth) || !ParseNumber(argv[3], units)) {
        std::cerr << "usage: make_nested script|json DEPTH UNITS\n";
        return 2;
    }
    const auto& make = kind == "script" ? orbel::bench::NestedScript : orbel::bench::NestedJson;
    std::cout << make(depth, units) << "\n";
    return std::cout ? 0 : 1;
}
