/*
 * Answers device queries from the system's page figures and the engine's screen size, keeping no
 * state.
 */
#include "platform/Device.h"

#include "engine/render/Screen.h"

#include <unistd.h>

#include <algorithm>
#include <limits>

namespace platform {

int Device::GetSystemMemoryMegabytes() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before the multiplication, which may exceed 32 bits: 2097152 pages of 4096 bytes
    // give 8192.
    const int64_t megabytes = static_cast<int64_t>(pages) * pageSize / (1024 * 1024);
    return static_cast<int>(std::min<int64_t>(megabytes, std::numeric_limits<int>::max()));
}

int64_t Device::GetScreenPixelCount() {
    return static_cast<int64_t>(engine::Screen::GetWidth()) * engine::Screen::GetHeight();
}

} // namespace platform
