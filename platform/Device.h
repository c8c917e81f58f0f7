#pragma once
// Device queries: system memory and screen size. Main thread.

#include <cstdint>

namespace platform {

class Device {
public:
    // Physical memory in megabytes; 0 when it cannot be told.
    static int GetSystemMemoryMegabytes();
    // Width times height of the main display in pixels; 0 before the video system runs.
    static int64_t GetScreenPixelCount();
};

} // namespace platform
