#include "platform/Device.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

namespace platform {

int Device::GetSystemMemoryMegabytes() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    const int64_t megabytes = static_cast<int64_t>(pages) * pageSize / (1024 * 1024);
    return static_cast<int>(std::min<int64_t>(megabytes, std::numeric_limits<int>::max()));
}

int64_t Device::GetScreenPixelCount() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 0;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0) return 0;
    return static_cast<int64_t>(mode.w) * mode.h;
}

} // namespace platform
