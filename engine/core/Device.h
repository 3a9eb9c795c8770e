#pragma once

namespace engine {

// The device's sensors as the game switches them. Acceleration listeners receive samples only while
// the accelerometer is enabled; the platform reads the interval to pace its samples.
class Device {
public:
    static void setAccelerometerEnabled(bool enabled);
    static bool isAccelerometerEnabled();
    // Seconds between samples; non-positive values are ignored.
    static void setAccelerometerInterval(float seconds);
    static float getAccelerometerInterval();

    Device() = delete;
};

} // namespace engine
