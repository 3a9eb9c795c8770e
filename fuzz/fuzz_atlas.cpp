// Text atlases of the skeletons.
#include "FuzzSupport.h"

#include "anim/TextAtlas.h"

// The atlas is made anew for each input, so no earlier parse carries over.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::quietLog();
    engine::TextAtlas atlas;
    std::string error;
    atlas.parse(fuzzsupport::text(data, size), error);
    return 0;
}
