#pragma once
// A small skeleton for the skeleton tests: a root, a hip and chest with an arm; a region on the
// root, a mesh weighted on hip and chest, a face region with a wink variant on a second atlas
// page; animations "spin" (chest turn, an event at 0.5 s), "move" (hip slide, face swap and
// tint) and "curves" (stepped, Bezier and linear keys on the arm).

#include "engine/render/AtlasFormat.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/skeleton/SkeletonJson.h"

#include <memory>

namespace engine::testing {

inline constexpr const char* k_testSkeleton = R"({
  "skeleton": { "name": "tester" },
  "bones": [
    { "name": "root" },
    { "name": "hip", "parent": "root", "y": 1 },
    { "name": "chest", "parent": "hip", "y": 1 },
    { "name": "arm", "parent": "chest", "x": 0.5 }
  ],
  "slots": [
    { "name": "back", "bone": "root", "attachment": "backRect" },
    { "name": "body", "bone": "hip", "attachment": "bodyMesh" },
    { "name": "face", "bone": "chest", "attachment": "face", "color": [1, 1, 1, 1] }
  ],
  "skins": {
    "default": {
      "back": { "backRect": { "width": 2, "height": 1 } },
      "body": { "bodyMesh": { "type": "mesh", "uvs": [0, 0, 1, 0, 1, 1, 0, 1], "triangles": [0, 1, 2, 0, 2, 3],
        "weights": [ [["hip", -0.5, 0, 1]], [["hip", 0.5, 0, 1]],
                     [["hip", 0.5, 1, 0.5], ["chest", 0.5, 0, 0.5]], [["chest", -0.5, 0, 1]] ] } },
      "face": { "face": { "width": 1, "height": 1 }, "faceWink": { "width": 1, "height": 1 } }
    },
    "party": { "face": { "face": { "region": "faceWink", "width": 1, "height": 1 } } }
  },
  "events": { "pop": { "int": 3, "float": 0.5, "string": "hi" } },
  "animations": {
    "spin": {
      "bones": { "chest": { "rotate": [ { "time": 0, "value": 0 }, { "time": 1, "value": 90 } ] } },
      "events": [ { "time": 0.5, "name": "pop", "string": "mid" } ]
    },
    "move": {
      "bones": { "hip": { "translate": [ { "time": 0, "x": 0 }, { "time": 1, "x": 2 } ] } },
      "slots": { "face": {
        "attachment": [ { "time": 0, "name": "face" }, { "time": 0.5, "name": "faceWink" }, { "time": 0.9, "name": null } ],
        "color": [ { "time": 0, "color": [1, 1, 1, 1] }, { "time": 1, "color": [1, 0, 0, 1] } ] } }
    },
    "curves": {
      "bones": { "arm": { "rotate": [
        { "time": 0, "value": 0, "curve": "stepped" }, { "time": 1, "value": 10, "curve": [0.5, 0, 0.5, 1] },
        { "time": 2, "value": 20 }, { "time": 3, "value": 30 } ] } }
    }
  }
})";

inline constexpr const char* k_testAtlas = R"(tester.png
size: 64, 64
format: RGBA8888
filter: Linear, Linear
repeat: none
backRect
  rotate: false
  xy: 0, 0
  size: 16, 8
  orig: 16, 8
  offset: 0, 0
  index: -1
bodyMesh
  rotate: true
  xy: 16, 0
  size: 16, 8
  orig: 16, 8
  offset: 0, 0
  index: -1

tester_2.png
size: 32, 32
format: RGBA8888
filter: Linear, Linear
repeat: none
face
  rotate: false
  xy: 0, 0
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1
faceWink
  rotate: false
  xy: 8, 0
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1
)";

// The test skeleton bound to the test atlas (pages without textures unless given).
inline std::shared_ptr<SkeletonDataAsset> MakeTestSkeletonAsset(std::vector<std::shared_ptr<Texture>> in_pages = {},
                                                                const char* in_json = k_testSkeleton) {
    auto asset = std::make_shared<SkeletonDataAsset>();
    asset->m_data = ReadSkeletonData(in_json, "test");
    std::string error;
    std::optional<AtlasData> atlas = ParseAtlas(k_testAtlas, error);
    if (asset->m_data == nullptr || !atlas) return nullptr;
    asset->m_atlas = std::make_shared<SkeletonAtlas>(std::move(*atlas), std::move(in_pages));
    if (!BindAtlas(*asset->m_data, *asset->m_atlas, "test")) return nullptr;
    return asset;
}

} // namespace engine::testing
