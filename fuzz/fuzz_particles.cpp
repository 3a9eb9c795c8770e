// Particle systems: read, then run for a few frames of emission and motion.
#include "FuzzSupport.h"

#include "anim/ParticleSystem.h"
#include "base/PlistParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::headlessDirector();
    engine::PlistValue root;
    std::string error;
    if (engine::PlistParser::parse(fuzzsupport::text(data, size), root, error)) {
        if (engine::ParticleSystem* system =
                engine::ParticleSystem::createWithDictionary(root, "", "fuzz.plist")) {
            for (int frame = 0; frame < 8; ++frame) system->update(1.f / 60.f);
        }
    }
    fuzzsupport::endInput();
    return 0;
}
