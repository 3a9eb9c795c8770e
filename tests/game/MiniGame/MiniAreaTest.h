#pragma once

#include <optional>
#include <string>

#include "game/GUI/GuiTest.h"

namespace engine {
class Node;
class Scene;
class Widget;
} // namespace engine

class MiniHitMouseScene;

// The mini-game area on the demo pack, entered as the game enters it: the loading scene pushed over
// the fixture's scene (which plays the treatment screen's part), the toolkit's hooks as the
// controller fills them, sound on, and the result the toolkit reports recorded.
class MiniAreaTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pushes the area (a new visit) with a result callback that records the result.
    void enter();
    // enter(), then the 3 s of loading: the list is on stage.
    void openList();
    // The list, the preview of that game, its start button.
    void startFromList(int gameIndex);
    // The list, hit the mouse's preview, start: the game's layer on stage (null, failing, if not).
    MiniHitMouseScene* startHitMouse();

    engine::Scene* running() const;
    // The running scene's first child of class T (the area's screens are the only child).
    template <class T> T* screen() const
    {
        engine::Scene* scene = running();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }
    // The front-most visible node of that name in the running scene, or null.
    engine::Node* onStage(const std::string& name) const;
    // Taps the centre of that widget in the running scene (fails the test when it is not there).
    void tapOnStage(const std::string& name);
    // Taps an item of the list by its game index.
    void tapListItem(int gameIndex);

    std::optional<int> result;
};
