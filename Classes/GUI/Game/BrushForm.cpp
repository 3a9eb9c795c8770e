#include "GUI/Game/BrushForm.h"

bool BrushForm::init()
{
    if (!DecorationPicker::init()) return false;
    // A video reported before any locked tap unlocks the colour the brush has.
    if (Player* record = player()) _pendingChoice = record->brushIndex;
    return true;
}

void BrushForm::rememberChoice(int index, bool locked)
{
    if (locked) {
        _pendingChoice = index;
    } else if (Player* record = player()) {
        record->brushIndex = index;
    }
}

int BrushForm::choiceToUnlock()
{
    // The unlocked colour becomes the brush's.
    if (Player* record = player()) record->brushIndex = _pendingChoice;
    return _pendingChoice;
}
