#pragma once

#include <string>

#include "scene/Sprite.h"

// Fish ids, the rows of fishLevelDatas.
enum FISH_ID : int {
    FISH_ID_0 = 0,
    FISH_ID_1,
    FISH_ID_2,
    FISH_ID_3,
    FISH_ID_4,
    FISH_ID_5,
    FISH_ID_6,
    FISH_ID_7,
    FISH_ID_8,
};

// Where a fish enters: 0 at the right edge swimming left, 1 at the left edge (mirrored) swimming right.
enum FISH_DIRECTION : int { FISH_DIRECTION_LEFT = 0, FISH_DIRECTION_RIGHT = 1 };

// What a caught fish brings in.
enum FISH_KIND : int { FISH_KIND_TICKET = 0, FISH_KIND_TIME_LOSS = 1, FISH_KIND_TIME_GAIN = 2 };

struct FishLevelData {
    int id;
    const char* picture; // sprite frame of the fishing sheet
    float swimTime;      // seconds to cross the screen
    int kind;            // FISH_KIND
    int value;           // tickets, or seconds
    float hookAnchorX;   // the anchor while it hangs on the hook
    float hookAnchorY;
    float hookRotation; // degrees, while on the hook
    float reelFactor;   // multiplies the reel-in time
    int chance;         // percent of the draws
};

extern const FishLevelData fishLevelDatas[];
extern const int _fishDataCounts;

// One fish of the fishing game.
class Fish : public engine::Sprite {
public:
    // Null (logged) when the frame is not in the loaded sheets.
    static Fish* create(const std::string& frameName, int fishId);

    // The fish of a draw r = rand() % 100 by the chances of the table (r outside 0..99 is clamped).
    static int idForDraw(int r);
    // The record of `fishId`; the first record (logged) for an id outside the table.
    static const FishLevelData& dataOf(int fishId);

    int getFishID() const { return _fishId; }
    void setFishID(int fishId) { _fishId = fishId; }
    int getDirection() const { return _direction; }
    void setDirection(int direction) { _direction = direction; }
    bool getFinished() const { return _finished; }
    void setFinished(bool finished) { _finished = finished; }
    const FishLevelData& data() const { return dataOf(_fishId); }

protected:
    Fish() = default;
    // Every playing effect stops with the fish.
    ~Fish() override;

private:
    int _fishId = FISH_ID_0;
    int _direction = FISH_DIRECTION_LEFT;
    bool _finished = false;
};
