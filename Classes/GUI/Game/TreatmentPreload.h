#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}

// The treatment screen's skeletal animations, read ahead while its loading cover shows: every export
// file the screen will use for the current patient starts reading on the worker threads when the
// scene is made, and the cover's frames register one file a frame (its sheets uploaded), so that the
// screen's first frame only builds armatures. A file the screen asks for before its turn is simply
// registered then, the same way.
class TreatmentPreload {
public:
    // The export files of GameForm::animationIds for the current patient, each once, in that order.
    static std::vector<std::string> animationFiles();
    // Starts reading them and schedules their registration on `owner`, one a frame, until done.
    static void start(engine::Node* owner);

    explicit TreatmentPreload(std::vector<std::string> files);
    // Registers the next file of the list; false once every file has had its turn.
    bool registerNext();

private:
    std::vector<std::string> _files;
    size_t _next = 0;
};
