#pragma once

#include <map>
#include <string>
#include <vector>

class PackWriter;

// Builds and writes the skeletal-animation exports (our compact JSON): the loading animation, the screen
// animations, one armature per patient and per tool, and the two mini-game armatures.
class ArmatureWriter {
public:
    struct Display {
        std::string frame;
        double x = 0;
        double y = 0;
    };
    struct Bone {
        std::string name;
        std::string parent;
        double x = 0;
        double y = 0;
        double rotation = 0;
        int z = 0;
        int display = 0;
        std::vector<Display> displays;
    };
    struct Key {
        int frame = 0;
        double x = 0;
        double y = 0;
        double rotation = 0;
        double scaleX = 1;
        double scaleY = 1;
        int opacity = 255;
        int display = -2; // -2: leave the shown display alone
        bool tween = true;
    };
    struct Event {
        int frame;
        std::string name;
        std::string bone;
    };
    struct Movement {
        std::string name;
        int duration = 60;
        bool loop = false;
        std::map<std::string, std::vector<Key>> bones;
        std::vector<Event> events;
    };
    struct Armature {
        std::string name;
        std::vector<Bone> bones;
        std::vector<Movement> movements;
    };
    struct File {
        std::string path;
        std::vector<std::string> sheets;
        std::vector<Armature> armatures;
    };

    ArmatureWriter();
    const std::vector<File>& files() const { return files_; }
    void write(PackWriter& pack) const;
    // Every animation record must name an existing file, armature and movement.
    void verifyAnimationTable(PackWriter& pack) const;

private:
    std::vector<File> files_;
};
