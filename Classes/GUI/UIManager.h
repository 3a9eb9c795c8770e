#pragma once

#include "Util/Singleton.h"
#include "base/Ref.h"

class Form;

// Every window of the game. Ids 9 and 11 have a registry slot but no form.
enum WINDOW_ID : int {
    WINDOW_ID_NONE = -1,
    WINDOW_ID_LOGO = 0,
    WINDOW_ID_HOME = 1,
    WINDOW_ID_SELECT = 2,
    WINDOW_ID_GAME = 3,
    WINDOW_ID_DRAW = 4,
    WINDOW_ID_PHOTO = 5,
    WINDOW_ID_BANDAID = 6,
    WINDOW_ID_ADORN = 7,
    WINDOW_ID_SCENE = 8,
    WINDOW_ID_MESSAGEBOX = 10,
    WINDOW_ID_COMPLETE = 12,
    WINDOW_ID_PICTURE = 13,
    WINDOW_ID_BRUSH = 14,
    WINDOW_ID_UNLOCKROLE = 15,
    WINDOW_ID_GOODJOB = 16,
    WINDOW_ID_MINIGAME = 17,
    WINDOW_ID_CHOOSEBOX = 18,
    WINDOW_ID_XUEXIAOBAN = 19,
    WINDOW_ID_CONGRATS = 20,
    WINDOW_ID_VIDEO = 21,
    WINDOW_ID_NATIVEAD = 22,
};

// The window registry: which form holds each window id right now. Slots point at forms without
// owning them; the scene graph owns the forms, and each form clears its own slot when it dies.
class UIManager : public kesh::Singleton<UIManager, engine::Ref> {
    friend class kesh::Singleton<UIManager, engine::Ref>;

public:
    static constexpr int kSlotCount = 23;

    // Stores `form` in slot `id` (replacing what was there) and returns it; WINDOW_ID_NONE stores
    // nothing and returns null.
    Form* createForm(WINDOW_ID id, Form* form);
    // Null when no form holds the window.
    Form* findForm(WINDOW_ID id) const;
    void releaseForm(WINDOW_ID id);

private:
    UIManager() = default;
    ~UIManager() override = default;

    // An id outside the table is logged and touches nothing.
    static bool hasSlot(WINDOW_ID id);

    Form* _forms[kSlotCount] = {};
};
