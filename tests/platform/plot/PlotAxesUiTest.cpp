// Axes as a plotting program draws them: round values, whole hours, days and months, room
// for every label, and long series thinned without losing their highs and lows.
#include "plot/PlotTicks.h"
#include "plot/ZoLinePlot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

using plot::NiceTimeTicks;
using plot::NiceValueAxis;

namespace {

// Whether step is 1, 2 or 5 times a power of ten and v a whole multiple of it.
bool IsRound(double v, double step) {
    const double m = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const bool nice = std::fabs(m - 1) < 1e-9 || std::fabs(m - 2) < 1e-9 || std::fabs(m - 5) < 1e-9;
    return nice && std::fabs(v / step - std::round(v / step)) < 1e-6;
}

double Chars(const std::string& s) { return 7.0 * static_cast<double>(s.size()); }

constexpr double kDay = 86400;
const double k2024 = 1704067200;  // 2024-01-01 00:00 UTC

}  // namespace

TEST(PlotTicks, ValueAxesStepByOneTwoOrFiveAndLabelShortly) {
    struct Case {
        double min, max;
        const char* lo;
        const char* hi;
    };
    // Values as files hold them: sums of tenths that are not quite tenths.
    const Case cases[] = {{0.1 + 0.2, 0.9, "0.3", "0.9"},
                          {0.0, 0.030000000000000002, "0.000", "0.030"},
                          {-3.7, 12.2, "-4", "14"},
                          {1e9, 1e9 + 100, "1000000000", "1000000100"},
                          {2.5e-7, 9.5e-7, "2e-07", "1e-06"}};
    for (const Case& c : cases) {
        const plot::ValueTicks t = NiceValueAxis(c.min, c.max, 200, 20);
        EXPECT_LE(t.lo, c.min + t.step * 1e-6);
        EXPECT_GE(t.hi, c.max - t.step * 1e-6);
        const std::vector<double> v = t.Values();
        EXPECT_GE(v.size(), 2u);
        EXPECT_LE(v.size(), 11u);  // 200 pixels, 20 apart
        for (double x : v) {
            EXPECT_TRUE(IsRound(x, t.step)) << x << " by " << t.step;
            EXPECT_LE(t.Label(x).size(), 10u) << t.Label(x);
        }
        EXPECT_EQ(t.Label(v.front()), c.lo);
        EXPECT_EQ(t.Label(v.back()), c.hi);
    }
    // Where it crosses zero the axis says 0, not -0.0 or 5.55e-17.
    const plot::ValueTicks cross = NiceValueAxis(-0.3, 0.25, 120, 20);
    for (double x : cross.Values()) {
        if (std::fabs(x) < cross.step / 2) {
            EXPECT_EQ(cross.Label(x), "0.0");
        }
    }
    // Fewer pixels, fewer ticks.
    EXPECT_LE(NiceValueAxis(0, 100, 40, 20).Values().size(), 3u);
}

TEST(PlotTicks, AConstantSitsInTheMiddleOfItsAxis) {
    for (double v : {5.0, 0.03, -1200.0, 1e-6}) {
        const plot::ValueTicks t = NiceValueAxis(v, v, 150, 20);
        EXPECT_LT(t.lo, v);
        EXPECT_GT(t.hi, v);
        // Around it, not from zero: the axis is narrow against the value.
        EXPECT_LT(t.hi - t.lo, std::fabs(v)) << v;
    }
    const plot::ValueTicks zero = NiceValueAxis(0, 0, 150, 20);
    EXPECT_EQ(zero.lo, -1);
    EXPECT_EQ(zero.hi, 1);
    const plot::ValueTicks none = NiceValueAxis(1, 0, 150, 20);  // no values at all
    EXPECT_EQ(none.lo, 0);
    EXPECT_EQ(none.hi, 1);
}

TEST(PlotTicks, TimeTicksFallOnWholeHoursDaysMonthsAndLeaveRoomForTheirLabels) {
    struct Case {
        double t0, t1, pixels;
        double every;  // every tick is a multiple of this (0: first of a month)
        std::regex label;
    };
    const Case cases[] = {
        // Six days at 4:48 past the hour, as the old axis ticked: now whole days.
        {k2024 + 2 * kDay, k2024 + 8 * kDay, 500, kDay, std::regex(R"(\d+ Jan)")},
        {k2024 + 3600, k2024 + 13 * 3600, 500, 3600, std::regex(R"(\d\d:00|2 Jan)")},
        {k2024 + 100, k2024 + 700, 500, 60, std::regex(R"(\d\d:\d\d)")},
        {k2024 + 1, k2024 + 40, 500, 1, std::regex(R"(\d\d:\d\d:\d\d)")},
        {k2024 - 40 * kDay, k2024 + 300 * kDay, 500, 0, std::regex(R"(2024|[A-Z][a-z][a-z])")},
    };
    for (const Case& c : cases) {
        const std::vector<plot::TimeTick> ticks = NiceTimeTicks(c.t0, c.t1, c.pixels, Chars, 12);
        double lastRight = -1e9;
        int labelled = 0;
        for (const plot::TimeTick& t : ticks) {
            EXPECT_GE(t.t, c.t0);
            EXPECT_LE(t.t, c.t1);
            if (t.label.empty())  // a label that would run off the axis' end
                continue;
            ++labelled;
            if (c.every > 0) {
                EXPECT_EQ(std::fmod(t.t, c.every), 0) << t.label;
            } else {
                EXPECT_TRUE(t.label.size() == 3 || t.label == "2024") << t.label;
            }
            EXPECT_TRUE(std::regex_match(t.label, c.label)) << t.label;
            const double x = (t.t - c.t0) / (c.t1 - c.t0) * c.pixels;
            EXPECT_GE(x - Chars(t.label) / 2, lastRight + 12) << t.label;
            lastRight = x + Chars(t.label) / 2;
        }
        EXPECT_GE(labelled, 3) << c.t1 - c.t0;
    }
    EXPECT_EQ(plot::YearsOf(k2024 - kDay, k2024 + kDay), "2023 to 2024");
    // A narrow axis takes coarser steps rather than crowd.
    EXPECT_LT(NiceTimeTicks(k2024, k2024 + 6 * kDay, 120, Chars, 12).size(), 4u);
}

TEST(PlotLines, LongSeriesAreThinnedToTheirExtremesPerPixelAndGapsStay) {
    std::vector<double> t, v;
    for (int i = 0; i < 100000; ++i) {
        t.push_back(i);
        v.push_back(std::sin(i * 0.001));
    }
    v[5000] = 40;    // a spike survives thinning
    v[60000] = NAN;  // and a gap splits the line
    const auto lines = plot::DisplayLines(t, v, 0, t.size(), 0, 99999, 500);
    ASSERT_EQ(lines.size(), 2u);
    std::size_t n = 0;
    double most = -1e9;
    for (const auto& line : lines) {
        n += line.size();
        for (std::size_t i = 1; i < line.size(); ++i)
            EXPECT_LT(line[i - 1].x(), line[i].x());
        for (const QPointF& p : line)
            most = std::max(most, p.y());
    }
    EXPECT_LE(n, 4u * 502u);
    EXPECT_EQ(most, 40);
    EXPECT_EQ(lines[0].back().x(), 59999);
    EXPECT_EQ(lines[1].front().x(), 60001);
    // Short series are drawn as they are.
    EXPECT_EQ(plot::DisplayLines(t, v, 10, 30, 10, 29, 500).front().size(), 20u);
}
