/*
 * Decides from CI whether a lack is fatal; only exactly "true" counts.
 */
#include "support/Unavailable.h"

#include <cstdlib>
#include <cstring>

namespace testsupport {

bool requiredHere()
{
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

} // namespace testsupport
