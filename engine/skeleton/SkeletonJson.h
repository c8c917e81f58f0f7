#pragma once
// Reads skeleton data from our JSON skeleton format (SkeletonFormat.md beside this file).
// Strict: an unknown bone, slot, attachment, event or timeline name, keys out of time order
// or a malformed value refuse the whole file, logged with the path inside it.

#include <memory>
#include <string_view>

namespace engine {

class SkeletonData;

// The data, or null (logged with in_source and the path of the fault) when it cannot be read.
std::shared_ptr<SkeletonData> ReadSkeletonData(std::string_view in_text, std::string_view in_source);

} // namespace engine
