#include "Autoplay.h"

namespace desktop {

const char* autoplayScript()
{
    return R"(# The built-in play-through.
wait 0.5
expect scene 1
shot 01-logo
wait 2
shot 02-after-logo
)";
}

} // namespace desktop
