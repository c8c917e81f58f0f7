/*
 * Gives a test World its own copy of the packaged data and brings it to a ready global director.
 * The data has to be copied before the director is started, because the boot scene is loaded from
 * that copy. The checks are gtest ASSERTs, which leave only the function they stand in, so a
 * caller runs on after a failure.
 */
#include "lobby/tests/LobbyTestSupport.h"

#include "camera/CameraInstall.h"
#include "character/CharacterInstall.h"
#include "engine/io/Resources.h"
#include "flow/FlowInstall.h"
#include "framework/FrameworkInstall.h"
#include "framework/core/GlobalDirector.h"
#include "lobby/LobbyInstall.h"
#include "platform/PlatformInstall.h"
#include "progress/ProgressInstall.h"
#include "publisher/PublisherInstall.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace game::testing {

void CopyPackagedData(engine::testing::TestWorld& io_test) {
    const char* packaged = std::getenv("MAKEOVER_DATA_DIR");
    ASSERT_NE(packaged, nullptr) << "run through ctest, which sets MAKEOVER_DATA_DIR";
    std::filesystem::copy(packaged, io_test.GetBase() / "data",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // The copy was made behind the back of the World's resources, so they must look at the folder
    // again.
    io_test->GetResources().Rescan();
}

void InstallModules(engine::testing::TestWorld& io_test) {
    platform::InstallPlatform(io_test.GetWorld());
    InstallFramework(io_test.GetWorld());
    InstallFlow(io_test.GetWorld());
    InstallProgress(io_test.GetWorld());
    InstallLobby(io_test.GetWorld());
    InstallPublisher(io_test.GetWorld());
    InstallCharacter(io_test.GetWorld());
    InstallCamera(io_test.GetWorld());
}

void StartGlobalDirector(engine::testing::TestWorld& io_test) {
    InstallModules(io_test);
    ASSERT_TRUE(io_test->LoadSceneNow("Boot"));
    // At most ten steps, so a director that never gets ready fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 10 && !GlobalDirector::IsGlobalDirectorReady(); ++i) io_test.Step();
    ASSERT_TRUE(GlobalDirector::IsGlobalDirectorReady());
}

} // namespace game::testing
