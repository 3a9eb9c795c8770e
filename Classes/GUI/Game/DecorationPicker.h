#pragma once

#include "Entity/Player.h"
#include "GUI/Form.h"
#include "ui/Widget.h"

namespace engine {
class Sprite;
}

// What tells one decoration picker from another. The four pickers are one screen otherwise.
struct PickerTraits {
    WINDOW_ID windowId;
    const char* layout;
    // The picture holding the close button and the nine choices.
    const char* panel;
    // Choice n (1 to 9) is the panel's child named prefix + n.
    const char* buttonPrefix;
    // Tags come from the layout (they must be 0 to 8), or are set to n - 1 here.
    bool tagsFromLayout;
    // The band-aid's lock sits on the corner, tilted; the others lie on the choice.
    bool cornerLock;
    bool clickOnChoice;
    bool clickOnClose;
    // Closing without a choice sends the band-aid tool home.
    bool moveUpOnClose;
    // Posted, by name alone, for a free choice.
    const char* choiceNotification;
    bool (Player::*isLocked)(int) const;
    void (Player::*setLocked)(int, bool);
    int Player::*chosenIndex;
};

// The four pickers, one row each.
namespace PickerTable {
extern const PickerTraits BAND_AID;
extern const PickerTraits ADORN;
extern const PickerTraits BRUSH;
extern const PickerTraits PICTURE;
} // namespace PickerTable

// A pop-up of nine decorations, some locked behind a rewarded video. A free choice goes into the
// player record, is announced and closes the picker; a locked one opens the video offer on top, and
// the host's report of a watched video unlocks it (the player then taps it again).
class DecorationPicker : public Form {
public:
    static constexpr int CHOICE_COUNT = 9;
    static constexpr int LOCK_ICON_TAG = 110;
    static constexpr const char* LOCK_ICON_FILE = "video_icon.png";
    static constexpr const char* UNLOCK_PARTICLES = "Particles/dange.plist";

    bool init() override;
    void onCloseButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    virtual void onLockVideoNot(engine::Ref* sender);

    // Null where the layout lacks the choice (or gave it a broken tag).
    engine::Widget* getChoiceButton(int index) const;
    // Null where the choice has no button or its lock picture could not be read.
    engine::Sprite* getLockIcon(int index) const;
    const PickerTraits& traits() const { return _traits; }

protected:
    explicit DecorationPicker(const PickerTraits& traits);
    ~DecorationPicker() override;

    // The shared choice handler behind each picker's own.
    void onChoiceClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    // Where the tapped index is kept; by default the family's index in the player record, every time.
    virtual void rememberChoice(int index, bool locked);
    // Which choice a finished video unlocks (called once per report).
    virtual int choiceToUnlock();

    static Player* player();

private:
    void addChoice(engine::Widget* panel, int n);
    bool isChoiceLocked(int index) const;
    void closePicker();

    const PickerTraits& _traits;
    engine::Widget* _choices[CHOICE_COUNT] = {};
};
