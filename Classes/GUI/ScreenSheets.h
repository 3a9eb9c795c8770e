#pragma once

#include <string>
#include <vector>

#include "App/Morvel.h"

namespace engine {
class Node;
}

// The big picture sheets by the scene that shows them. At a scene switch the sheets the next scene
// neither shows nor keeps give their pixels back (their frames stay, so anything that still names
// one reads it from its file again); the sheets it shows are made resident before its first frame.
// A scene keeps a sheet it does not draw when the screen it leads to needs it at once (home keeps
// the selection's), and the treatment keeps its own sheets for its loading cover to read.
class ScreenSheets {
public:
    // Every sheet looked after here: the logo's and the loading list's.
    static const std::vector<std::string>& managed();
    static const std::vector<std::string>& shownBy(ESceneID scene);
    static const std::vector<std::string>& keptBy(ESceneID scene);

    // At the switch to `scene`, before it is built: releases what it neither shows nor keeps, and
    // makes what it shows resident (decoding side by side what is not ready yet).
    static void enter(ESceneID scene);
    // Starts decoding on the workers what `scene` shows and is not resident, ahead of a switch
    // to it that is coming (a button held down).
    static void prepare(ESceneID scene);

    // The mini-games' previews and plays draw their own sheets and the mini-games' common one only:
    // as one opens, the treatment's other sheets (and ui) give their pixels back. The area's loading
    // screen and list lead straight back to the treatment, and a won play's panel only there, so
    // those bring them back one a frame; leaving the area makes any still missing resident before
    // the treatment's next frame.
    static const std::vector<std::string>& releasedByMiniGames();
    static void enterMiniGame();
    // The same, one sheet a frame of `screen` from its next frame on: freeing a whole sheet costs the
    // frame some milliseconds of the driver's time.
    static void enterMiniGame(engine::Node* screen);
    // Sends the next band of the largest one still out (decoding the next ones ahead once it is whole);
    // false when none is left.
    static bool makeNextResidentForTreatment();
    // makeNextResidentForTreatment on each frame of `screen` (from its next frame on) until none is left,
    // the sheets sent to the loader ahead of that (uploadAheadForTreatment).
    static void bringBackForTreatment(engine::Node* screen);
    // For a screen the treatment may follow at any moment (a won play's panels): from its next frame
    // the sheets still out go to the loader, largest first, at most TreatmentSheets::kDecodedAhead
    // under way at a time, so that leaving only takes them over. Nothing where uploads stay on the
    // main thread.
    static void uploadAheadForTreatment(engine::Node* screen);
    static void makeResidentForTreatment();
};
