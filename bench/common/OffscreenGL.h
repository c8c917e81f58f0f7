#pragma once
// One offscreen GL context of 1280 x 720 for a benchmark binary, opened on first use and kept to
// the end of the process. Main thread only.

namespace bench {

// Opens the context the first time; false when none can be had (the benchmark then skips).
bool OpenGL();

} // namespace bench
