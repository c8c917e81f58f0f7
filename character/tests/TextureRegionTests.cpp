#include "character/texture/CustomisableTexture.h"
#include "engine/testing/TestWorld.h"
#include <gtest/gtest.h>
TEST(TextureRegionTests, Builds) { engine::testing::TestWorld world; }
