/*
 * Reports a message box's result with the stored data, preferring functionCallback.
 */
#include "GUI/AlertHandler.h"

void AlertHandler::call(MBCLICK_TYPE result) const
{
    if (functionCallback) {
        functionCallback(result, data);
    } else if (target && memberCallback) {
        (target->*memberCallback)(result, data);
    }
}
