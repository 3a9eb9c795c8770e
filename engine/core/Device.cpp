#include "core/Device.h"

namespace engine {
namespace {

bool g_accelerometerEnabled = false;
// Sixty samples a second, as phones deliver by default.
float g_accelerometerInterval = 1.f / 60.f;

} // namespace

void Device::setAccelerometerEnabled(bool enabled)
{
    g_accelerometerEnabled = enabled;
}

bool Device::isAccelerometerEnabled()
{
    return g_accelerometerEnabled;
}

void Device::setAccelerometerInterval(float seconds)
{
    if (seconds > 0.f) g_accelerometerInterval = seconds;
}

float Device::getAccelerometerInterval()
{
    return g_accelerometerInterval;
}

} // namespace engine
