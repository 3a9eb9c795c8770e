#pragma once

#include "AssetManifest.h"
#include "AssetReaders.h"
#include "EngineSession.h"

#include <rapidjson/document.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// Checks a whole pack against the manifest and against the game's rules for its content: every layout
// widget with its kind, every sprite frame and file, every animation record down to its movement,
// bones and frame events, the skeletons, particles, shaders, sounds and configuration members, and the
// tool and slot rules the treatment screen relies on. Each problem is one precise line.
class PackChecker {
public:
    PackChecker(std::string packRoot, const AssetManifest& manifest);

    bool run();
    const std::vector<std::string>& problems() const { return problems_; }
    size_t checkedCount() const { return checked_; }

private:
    void problem(const std::string& what);
    bool loadJson(const std::string& relative, rapidjson::Document& doc);
    void checkSheets();
    void checkLayouts();
    void checkLayout(const std::string& file,
                     const std::vector<std::pair<std::string, std::string>>& widgets);
    void checkAdMarkers(const std::string& file, engine::Widget* root);
    void checkFiles();
    void checkConfigs();
    void checkAnimations();
    void checkContent();
    void checkToolEvents(const std::map<int, const engine::ArmatureData*>& toolArmature);
    void checkSkeletons();
    void checkParticlesShadersSounds();
    bool frameKnown(const std::string& name) const { return frames_.count(name) != 0; }
    const engine::MovementData* movement(int aniId, const engine::ArmatureData** armature, std::string& why);

    std::string root_;
    const AssetManifest& manifest_;
    AssetReaders readers_;
    EngineSession engine_;
    std::vector<std::string> preloadedSheets_; // the sheets the game loads before its screens
    std::vector<std::string> problems_;
    size_t checked_ = 0;
    std::set<std::string> frames_; // frames of the sheets the game loads before its screens
    rapidjson::Document ani_;
};
