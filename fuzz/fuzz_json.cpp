// The JSON helper alone: limits, then the parse.
#include "FuzzSupport.h"

#include "base/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rapidjson::Document doc;
    std::string error;
    engine::JsonText::parse(reinterpret_cast<const char*>(data), size, doc, error);
    return 0;
}
