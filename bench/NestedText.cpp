/*
 * Builds the nested texts by repeating a piece: Nest wraps the inner text in `depth` openers and
 * as many closers, and the public functions join `units` copies of that nest.
 */
#include "bench/NestedText.h"

namespace orbel::bench {

namespace {

std::string Repeat(std::string_view piece, std::size_t count) {
    std::string text;
    text.reserve(piece.size() * count);
    for (std::size_t k = 0; k < count; ++k) text += piece;
    return text;
}

std::string Nest(std::string_view open, std::string_view inner, std::string_view close, std::size_t depth) {
    return Repeat(open, depth) + std::string(inner) + Repeat(close, depth);
}

}  // namespace

std::string NestedScript(std::size_t depth, std::size_t units) {
    // For example, depth 2 and one unit give "{RandomV a|{RandomV a|z}}"; depth 0 gives just "z"
    // for each unit.
    return Repeat(Nest("{RandomV a|", "z", "}", depth), units);
}

std::string NestedJson(std::size_t depth, std::size_t units) {
    const std::string unit = Nest("[\"a\",", "\"z\"", "]", depth);
    std::string text = "[";
    // A comma goes before every unit but the first, so depth 1 and two units give
    // [["a","z"],["a","z"]].
    for (std::size_t k = 0; k < units; ++k) text.append(k == 0 ? "" : ",").append(unit);
    return text + "]";
}

}  // namespace orbel::bench
