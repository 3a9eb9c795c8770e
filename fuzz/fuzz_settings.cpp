// The settings file, parsed and written back.
#include "FuzzSupport.h"

#include <cstdlib>

#include "core/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::quietLog();
    std::map<std::string, std::string> values;
    std::string why;
    if (engine::SettingsStore::parse(fuzzsupport::text(data, size), values, why)) {
        // What was read is written back to the very same entries.
        std::map<std::string, std::string> again;
        if (!engine::SettingsStore::parse(engine::SettingsStore::serialize(values), again, why) ||
            again != values)
            std::abort();
    }
    return 0;
}
