// Ogg Vorbis sounds.
#include "FuzzSupport.h"

#include "audio/OggDecoder.h"

// The decoder gets the input bytes directly, without a string copy.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    engine::OggDecoder::decode(data, size, &error);
    return 0;
}
