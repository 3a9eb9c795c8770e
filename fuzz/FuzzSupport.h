#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What every fuzz target shares: a quiet log (bad input is the point, its error lines are noise) and,
// for the readers that build nodes, a director on a null view as the headless tools use.
namespace fuzzsupport {

void quietLog();
// Once per process; the scene-graph readers need it.
void headlessDirector();
// Frees what one input made, as the end of a frame does.
void endInput();

inline std::string text(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace fuzzsupport
