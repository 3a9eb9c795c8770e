#pragma once

// One row of the mini-game table: the pictures of the list, preview and title, and the score a play
// must reach to count as won.
struct MiniGameInfo {
    const char* name;
    const char* listPicture;
    const char* titlePicture;
    const char* previewPicture;
    int targetScore;
};

// The three mini-games by game index: 0 hit the mouse, 1 find the cat, 2 fishing.
class MiniGameTable {
public:
    static constexpr int kGameCount = 3;

    // The row of `index`, or null (logged) outside the table.
    static const MiniGameInfo* find(int index);
    // The target score of `index`; outside the table (logged) no score can win.
    static int targetScore(int index);
};
