#pragma once

#include <string>

#include <rapidjson/document.h>

// One skeletal animation, read from an element of "Config/Ani.json": the exported file, the armature
// in it and the movement to play. Immutable once built.
class Ani {
public:
    explicit Ani(const rapidjson::Value& value);
    Ani(const Ani&) = delete;
    Ani& operator=(const Ani&) = delete;
    virtual ~Ani();

    const int ID;
    const std::string filePath;
    const std::string fileName;
    const std::string aniName;
};
