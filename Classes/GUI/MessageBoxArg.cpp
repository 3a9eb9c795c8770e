/*
 * Defines the one empty handler that box arguments point to by default.
 */
#include "GUI/MessageBoxArg.h"

const AlertHandler MessageBoxArg::kNoHandler;
