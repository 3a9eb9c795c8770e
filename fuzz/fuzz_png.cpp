// PNG pictures.
#include "FuzzSupport.h"

#include "render/Image.h"

// The image is local, so it is destroyed before the next input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::quietLog();
    engine::Image image;
    image.initWithPngData(data, size, "fuzz.png");
    return 0;
}
