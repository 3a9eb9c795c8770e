/*
 * Keeps a fixed table from window id to form, where hasSlot guards each access: WINDOW_ID_NONE
 * counts quietly as no slot, while other ids out of range trip the assertion.
 */
#include "GUI/UIManager.h"

#include "Util/KeshAssert.h"

bool UIManager::hasSlot(WINDOW_ID id)
{
    if (id == WINDOW_ID_NONE) return false;
    const bool inTable = id >= 0 && id < kSlotCount;
    KESH_ASSERT(inTable, "window id outside the registry");
    return inTable;
}

Form* UIManager::createForm(WINDOW_ID id, Form* form)
{
    if (!hasSlot(id)) return nullptr;
    _forms[id] = form;
    return form;
}

Form* UIManager::findForm(WINDOW_ID id) const
{
    return hasSlot(id) ? _forms[id] : nullptr;
}

void UIManager::releaseForm(WINDOW_ID id)
{
    if (hasSlot(id)) _forms[id] = nullptr;
}
