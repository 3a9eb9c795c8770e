#pragma once

#include "Entity/Item.h"
#include "GUI/BaseControl.h"

namespace engine {
class ImageView;
class Node;
class ParticleSystem;
} // namespace engine

class ItemWidget;
class Monster;

// One ailment spot on the patient (a wound, a stain, a splinter, a stone). A tool that has been
// applied calls onHitStart with its record's process; the spot plays that treatment step, counts
// the applications down and, at zero, bursts and asks the tool to drop it. Its widget size is zero:
// tools test its anchor point.
class MonsterWidget : public BaseControl {
public:
    // Treatment processes (the tool record's processId).
    enum Process : int {
        PROCESS_FINISH = -1,
        PROCESS_COUNT = 0,
        PROCESS_SHRINK = 1,
        PROCESS_FADE = 2,
        PROCESS_LAYERS = 4,
        PROCESS_BANDAID = 5,
        PROCESS_SLIDE = 6,
        PROCESS_PILL = 8,
        PROCESS_CLEAN = 9,
        PROCESS_NAIL = 10,
    };
    // A process's action on the picture carries this tag, so an application is refused while the
    // previous one still runs.
    static constexpr int kBusyTag = 10000;
    // The ointment has one layer per application and the cleaning one stain picture per flag.
    static constexpr int kLayerCount = 4;
    static constexpr int kStainCount = 3;

    // Autoreleased; null when init fails.
    static MonsterWidget* create(Monster* record);

    explicit MonsterWidget(Monster* record);
    ~MonsterWidget() override;

    bool init() override;

    // Shows or hides the guide sparkle, if the spot has one.
    void runAnimation(bool show);
    void onHitStart(ItemWidget* tool, EGameItemHitProcessId id, bool releaseWhenDone);
    void onHitComplete();
    void onComplete();
    void onHitCompleteCallback(float dt);
    void onCompleteCallback(float dt);
    // The end of the pill's flight.
    void onRemoveFormParent(engine::Node* node);

    Monster* getMonster() const { return _monster; }
    // The record was deleted with the player's ailment list entry.
    void forgetMonster() { _monster = nullptr; }
    engine::ImageView* getPicture() const { return _picture; }
    engine::ParticleSystem* getGuide() const { return _guide; }
    ItemWidget* getHitItem() const { return _hitItem; }
    int getDoneNum() const { return _doneNum; }
    bool isReleaseWhenDone() const { return _releaseWhenDone; }

private:
    void runProcess(EGameItemHitProcessId id);

    engine::ParticleSystem* _guide = nullptr;
    ItemWidget* _hitItem = nullptr;
    engine::ImageView* _picture = nullptr;
    Monster* _monster = nullptr;
    int _doneNum = 0;
    bool _releaseWhenDone = false;
};
