#pragma once
// Deeply nested texts for the layout benchmarks: script lines of brace groups
// inside brace groups, and JSON documents of the same shape for comparison.
#include <cstddef>
#include <string>

namespace orbel::bench {

// `units` copies, one after another, of a group nested `depth` deep; every
// level holds a word, a bar and the next level, so every level opens out.
std::string NestedScript(std::size_t depth, std::size_t units);

// A JSON array of `units` arrays nested `depth` deep, each level holding a
// string and the next level.
std::string NestedJson(std::size_t depth, std::size_t units);

}  // namespace orbel::bench
