// Records behind a base pointer, told apart by their "__type" member.

#include "engine/serial/Polymorphic.h"

#include <gtest/gtest.h>

namespace {

// The virtual destructor makes the type polymorphic, which the dynamic_cast checks below need, and
// lets a derived step be destroyed through a base pointer.
struct StepData {
    virtual ~StepData() = default;
    float m_duration = 1.0f;
    static void DescribeFields(engine::FieldList<StepData>& out_fields) { out_fields.Add("Duration", &StepData::m_duration); }
};
struct MoveStepData final : StepData {
    int m_distance = 0;
    static void DescribeFields(engine::FieldList<MoveStepData>& out_fields) {
        // The inherited fields are listed first, so Duration comes before Distance in the written
        // text.
        out_fields.Inherit<StepData>().Add("Distance", &MoveStepData::m_distance);
    }
};
struct Steps {
    std::vector<std::shared_ptr<StepData>> m_steps;
    static void DescribeFields(engine::FieldList<Steps>& out_fields) { out_fields.Add("StepsList", &Steps::m_steps); }
};

TEST(PolymorphicTests, HintsPickTheConcreteType) {
    // Registration has to come before the read, since it ties the "__type" text to the class to
    // create.
    engine::PolymorphicTypes<StepData>::Register<MoveStepData>("MoveStepData");
    const engine::Json json = engine::Json::parse(
        R"({"StepsList":[{"__type":"MoveStepData","Duration":0.5,"Distance":3},{"Duration":2},null]})");
    Steps steps;
    engine::ReadContext context;
    ASSERT_TRUE(engine::ReadRecord(json, steps, context)) << context.GetError();
    ASSERT_EQ(steps.m_steps.size(), 3u);
    const auto* move = dynamic_cast<const MoveStepData*>(steps.m_steps[0].get());
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->m_distance, 3);
    EXPECT_EQ(move->m_duration, 0.5f);
    // Without a hint the element is a plain StepData, and a null element stays in the list as a
    // null pointer, so positions are kept.
    EXPECT_EQ(dynamic_cast<const MoveStepData*>(steps.m_steps[1].get()), nullptr);
    EXPECT_EQ(steps.m_steps[2], nullptr);
    EXPECT_EQ(engine::WriteRecord(steps).dump(),
              R"({"StepsList":[{"__type":"MoveStepData","Duration":0.5,"Distance":3},{"Duration":2.0},null]})");

    engine::ReadContext unknown;
    // A fresh context is used, so the error found in it can only come from this read.
    EXPECT_FALSE(engine::ReadRecord(engine::Json::parse(R"({"StepsList":[{"__type":"JumpStepData"}]})"), steps, unknown));
    EXPECT_NE(unknown.GetError().find("JumpStepData"), std::string::npos);
}

} // namespace
