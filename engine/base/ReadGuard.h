#pragma once

#include <new>
#include <stdexcept>
#include <string>

namespace engine {

// Runs a reader's body so that running out of memory (or a size no container can hold) comes back
// as a failed read with a reason rather than as an exception through the game.
template <class Body> bool readGuarded(std::string& error, Body&& body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    } catch (const std::length_error&) {
        error = "out of memory (a size no container can hold)";
    }
    return false;
}

} // namespace engine
