// Skeletal-animation exports (armatures).
#include "FuzzSupport.h"

#include "anim/ArmatureFileReader.h"

// Both a good read and a refused one return 0; the data and error text are dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::quietLog();
    engine::ArmatureFileData out;
    std::string error;
    engine::ArmatureFileReader::read(fuzzsupport::text(data, size), "fuzz.ExportJson", out, error);
    return 0;
}
