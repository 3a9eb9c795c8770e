#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GUI/Form.h"

// The logo and loading screen: shows the logo and the loading animation, loads the sprite sheets
// listed in "Config/gather.json" one per tick so that a frame is drawn between sheets, creates the
// player record and, two seconds later, asks for the home scene.
class LogoForm : public Form {
    friend class UIFactory;

public:
    bool init() override;

    // One loading tick, every 0.05 s: a sheet, then one idle tick, then the finishing tick.
    void updateLoading(float dt);
    // Adds one sheet to the sprite-frame cache and moves on to the next, loaded or not.
    void loadPlist(std::string file);
    // Runs once, 2 s after the finishing tick.
    void goHome(float dt);

    // Sprite sheets in loading order.
    std::vector<std::string> sheetList;
    // The index of the next sheet to load; runs past the end during the finishing ticks.
    uint32_t loadedCount = 0;
    // How many sheets are decoded ahead of their tick at a time: each decoded copy costs its sheet's
    // size until the tick uploads it, on top of the sheets uploaded so far.
    static constexpr uint32_t kDecodedAhead = 2;

protected:
    // Reads the sheet list; init builds the screen.
    LogoForm();
    ~LogoForm() override;

private:
    // Starts decoding the sheets after the one loaded last, up to kDecodedAhead of them (the
    // treatment's are only registered and need none).
    void decodeAhead();
    // The index of the first sheet whose decoding has not been started.
    uint32_t decodedUpTo = 0;
};
