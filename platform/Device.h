#pragma once
// Device queries: system memory and screen size. Main thread.

#include <cstdint>

namespace platform {

class Device {
public:
    // Physical memory in megabytes; 0 when it cannot be told.
    static int GetSystemMemoryMegabytes();
    // Width times height of the screen (the window's drawable) in pixels.
    static int64_t GetScreenPixelCount();
};

} // namespace platform
