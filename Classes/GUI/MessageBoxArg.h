#pragma once

#include <string>

#include "GUI/AlertHandler.h"

// What UIFactory::showMessgeBox needs to build a box.
struct MessageBoxArg {
    // The handler of callers that give none: it calls nothing.
    static const AlertHandler kNoHandler;

    std::string text;
    // Only read while the box is built (the box copies it); never null.
    const AlertHandler* handler = &kNoHandler;
    MT_TYPE type = MT_YES;
    // Travels with the box's arguments; the box does not use it.
    FontStyleMap styles;
};
