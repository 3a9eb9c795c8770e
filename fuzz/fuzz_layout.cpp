// UI layouts, built into widget trees by the engine's reader.
#include "FuzzSupport.h"

#include "ui/LayoutReader.h"
#include "ui/Widget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::headlessDirector();
    engine::LayoutReader::createWidgetFromString(fuzzsupport::text(data, size), "fuzz.json");
    fuzzsupport::endInput();
    return 0;
}
