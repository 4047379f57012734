// The round ticks of a chart's value axis.
#include "core/reports/ChartTicks.h"
#include <gtest/gtest.h>

TEST(ChartTicks, StepByOneTwoOrFiveTimesAPowerOfTenBetweenRoundEnds)
{
    const struct {
        double low, high;
        RoundTicks want;
    } cases[] = {
        {0, 46, {0, 50, 10, 6}},
        {0, 132, {0, 150, 50, 4}},
        {-10.71, 60.71, {-20, 80, 20, 6}},
        {0, 0.37, {0, 0.4, 0.1, 5}},
        {-0.03, 0.01, {-0.03, 0.01, 0.01, 5}},
        {1234, 98765, {0, 100000, 20000, 6}},
        {-500, -120, {-500, -100, 100, 5}},
        // One value, or none: a step around it.
        {120, 120, {0, 250, 50, 6}},
        {0, 0, {0, 1, 0.2, 6}},
        // The ends given the wrong way round.
        {50, 0, {0, 50, 10, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << " to " << c.high);
        const RoundTicks t = RoundTicksOver(c.low, c.high);
        EXPECT_NEAR(t.low, c.want.low, 1e-9);
        EXPECT_NEAR(t.high, c.want.high, 1e-9);
        EXPECT_NEAR(t.step, c.want.step, 1e-12);
        EXPECT_EQ(t.count, c.want.count);
    }
}
