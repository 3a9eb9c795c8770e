// Skeleton JSON files.
#include "FuzzSupport.h"

#include "anim/SkeletonData.h"
#include "anim/SkeletonJsonReader.h"

// The reader takes text, so the bytes are copied into a string first; its verdict is ignored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::quietLog();
    engine::SkeletonData out;
    std::string error;
    engine::SkeletonJsonReader::read(fuzzsupport::text(data, size), out, error);
    return 0;
}
