#pragma once

#include <string>
#include <vector>

// Every record of "Config/Ani.json": an id names a movement of an armature in an exported file. The
// armature writer builds exactly these armatures and movements, and checks that each record resolves.
struct AnimationRecord {
    int id;
    std::string filePath;
    std::string armature;
    std::string movement;
};

class AnimationTable {
public:
    static const std::vector<AnimationRecord>& records();
    static const AnimationRecord* find(int id);

    static const char* roleExpression(int expression); // movement name of expression 0..4
    static const char* toolMovement(int kind);         // 0 touch, 1 trigger, 2 hit
};
