#pragma once

#include <string>
#include <vector>

namespace engine {
class Widget;
}

// The engine as the game runs it, without a screen: a director on a null GL view and search paths to
// the pack as the game sets them. Layouts and particle systems are read by the engine's own readers,
// and what those readers log as errors is handed back instead of printed, so a pack that passes the
// checker loads in the game. One session at a time.
class EngineSession {
public:
    explicit EngineSession(const std::string& packRoot);
    ~EngineSession();
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    // The widget tree the game would get (null when the reader refuses the file), and every error
    // the reader logged on the way, such as pictures it could not find.
    engine::Widget* buildLayout(const std::string& file, std::vector<std::string>& errors);
    // The emitter's mode (0 gravity, 1 radial) and size; false when the engine would not make the
    // system. A system made with a stand-in texture is made, but its error is in `errors`.
    bool readParticleSystem(const std::string& file, int& emitterType, int& maxParticles,
                            std::vector<std::string>& errors);
    // Reads sheets into the engine's frame cache, as the game does before its screens; their own
    // errors are left to the sheet checks.
    void loadSheets(const std::vector<std::string>& sheets);
    // Frees what the last check made (the autorelease pool drains, as after a frame of the game).
    void endCheck();

    // The widget class's kind as layouts name it ("Button", "ListView", ...).
    static std::string kindOf(const engine::Widget* widget);
    // A widget by a path of names, "a/b" being b anywhere below a; the first name may be the root's.
    static engine::Widget* findWidget(engine::Widget* root, const std::string& path);

private:
    std::vector<std::string> takeErrors();

    int sink_ = -1;
    std::vector<std::string> errors_;
};
