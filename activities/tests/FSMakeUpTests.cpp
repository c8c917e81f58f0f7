/*
 * Builds an FSMakeUp on the fixture's avatar and checks that activity types, tab messages and
 * applied items end in the right mode, and that a save without a character writes a warning
 * instead. A log capture has to be open before the call whose warning is checked.
 */
#include "activities/makeup/FSMakeUp.h"
#include "activities/tests/MakeUpFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using Type = MakeUpActivityType;

class FSMakeUpTest : public MakeUpFixture {};

// Every type has its mode on the face rig; tabs go to the modes after the activity base.
TEST_F(FSMakeUpTest, EveryTypeHasAModeAndTabsReachThem) {
    engine::ScopedLogCapture log;
    auto state = std::make_shared<FSMakeUp>(m_avatar);
    EXPECT_TRUE(log.Contains("no 'Towel' object", engine::LogLevel::WARNING));
    MakeUpModes& modes = state->GetModes();
    for (int i = 0; i <= static_cast<int>(Type::STICKERS); ++i) {
        const auto type = static_cast<Type>(i);
        modes.ChangeActivity(type);
        ASSERT_NE(modes.GetCurrentActivity(), nullptr) << MakeUpActivityTypeName(type);
        EXPECT_TRUE(modes.GetCurrentActivity()->SupportsActivityType(type));
        // The neighbouring type must be refused, so a mode that accepts everything fails too. The
        // remainder wraps 7 round to 0.
        EXPECT_FALSE(modes.GetCurrentActivity()->SupportsActivityType(static_cast<Type>((i + 1) % 8)));
    }
    EXPECT_EQ(state->HandleGenericMessage("eyeliner"), FlowActionResult::EXECUTED);
    EXPECT_EQ(modes.GetCurrentActivityType(), Type::EYELINER);
    EXPECT_EQ(state->HandleGenericMessage("sparkles"), FlowActionResult::NO_ACTION);
    // Applying an item switches the mode by itself: the eyeliner mode was current before, the
    // lipstick colour mode is afterwards.
    EXPECT_EQ(state->ApplyMakeUpItem(Type::LIPSTICK_COLOUR, "Pink", LockBank::LockType::NONE), FlowActionResult::EXECUTED);
    EXPECT_EQ(modes.GetCurrentActivityType(), Type::LIPSTICK_COLOUR);
    modes.StopCurrentActivity();
}

TEST_F(FSMakeUpTest, NoCharacterSavesNothing) {
    m_avatar.m_character = nullptr;
    auto state = std::make_shared<FSMakeUp>(m_avatar);
    engine::ScopedLogCapture log;
    state->SaveCustomer();
    EXPECT_TRUE(log.Contains("FSMakeUp::SaveCustomer: the avatar has no character; nothing is saved", engine::LogLevel::WARNING));
}

} // namespace
} // namespace game::testing
