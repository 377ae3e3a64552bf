/*
 * Chooses where an axis puts ticks and what it writes at them, for value axes and for time axes.
 * NiceValueAxis estimates how many intervals the pixels allow, starts from the smallest 1, 2 or 5
 * step that covers the range in that many, widens lo and hi out to multiples of the step, and
 * raises the step until the count fits; ValueTicks then lists the values and builds a printf
 * format for their labels. For time, a fixed ladder of Steps from one second to fifty thousand
 * years is tried finest first. Each step's ticks are made on UTC calendar dates through
 * std::chrono (CivilOf and TimeOf convert both ways) and labelled by what changes at the tick, and
 * the first step whose labels do not collide is returned.
 */
#include "PlotTicks.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace plot {

namespace {

// The power of ten at or below v, e.g. 350 gives log10 2.544, floor 2, so 100. The 1e-9 nudge
// keeps an exact power such as 1000, whose log10 may come out a hair under 3, from dropping a
// decade.
double PowerOfTen(double v) { return std::pow(10.0, std::floor(std::log10(v) + 1e-9)); }

}  // namespace

// Tries 1, 2 and 5 times the decade of step in turn. For example 0.3 gives p = 0.1, and 0.1 and
// 0.2 are too small, so it returns 0.5; 7 gives p = 1 with all three too small, so 10. The
// relative tolerance lets a step that is already nice up to rounding return itself.
double NiceStepAtLeast(double step) {
    if (!(step > 0) || !std::isfinite(step))
        return 1;
    const double p = PowerOfTen(step);
    for (double m : {1.0, 2.0, 5.0})
        if (m * p >= step * (1 - 1e-9))
            return m * p;
    return 10 * p;
}

// Tries 5, 2 and 1 times the decade, largest first. For example 300 gives p = 100, and 500 is too
// big, so it returns 200.
double NiceStepAtMost(double most) {
    if (!(most > 0) || !std::isfinite(most))
        return 0;
    const double p = PowerOfTen(most);
    for (double m : {5.0, 2.0, 1.0})
        if (m * p <= most * (1 + 1e-9))
            return m * p;
    return p / 2;
}

// Rounds step / p to tell which of 1, 2 or 5 it is, then moves one rung up; 5 goes to 10, which
// PowerOfTen then sees as 1 of the next decade. For example 0.5 gives p = 0.1 and m = 5, so it
// returns 1.
double NextNiceStep(double step) {
    const double p = PowerOfTen(step);
    const double m = std::round(step / p);
    return m < 1.5 ? 2 * p : m < 3.5 ? 5 * p : 10 * p;
}

// k0 and n are rounded because lo and hi are multiples of step only up to floating error. Each
// value is computed from its index rather than by adding step over and over, so errors do not pile
// up along the axis. For example lo 0, hi 1, step 0.2 gives k0 = 0 and n = 5, so 0, 0.2, ... 1.
std::vector<double> ValueTicks::Values() const {
    std::vector<double> v;
    const double k0 = std::round(lo / step);
    const auto n = static_cast<int>(std::lround((hi - lo) / step));
    for (int i = 0; i <= n; ++i)
        v.push_back((k0 + i) * step);
    return v;
}

// Fixed point with decimals digits while that stays short. Otherwise %g keeps the digits from the
// largest value's decade down to the step's. For example big 0.5 and step 1e-8 give -1 - (-8) + 1
// = 8, so "%.8g".
std::string ValueTicks::Format() const {
    const double big = std::max(std::fabs(lo), std::fabs(hi));
    if (decimals <= 6 && big < 1e12)
        return "%." + std::to_string(decimals) + "f";
    // As many significant digits as tell the ticks apart.
    const int digits = std::clamp(static_cast<int>(std::floor(std::log10(big) + 1e-9)) -
                                      static_cast<int>(std::floor(std::log10(step) + 1e-9)) + 1,
                                  1, 15);
    return "%." + std::to_string(digits) + "g";
}

std::string ValueTicks::Label(double v) const {
    if (std::fabs(v) < step * 1e-6)
        v = 0;  // no "-0" and no 1e-17 where the axis crosses zero
    char text[64];
    std::snprintf(text, sizeof text, Format().c_str(), v);
    return text;
}

// intervals is pixels / minGap rounded down, at least 1, and 4 when either argument is not
// positive. For example 0 to 97 on 200 pixels with minGap 40 gives 5 intervals and
// NiceStepAtLeast(19.4) = 20, so lo 0, hi 100, five intervals, decimals 0.
ValueTicks NiceValueAxis(double min, double max, double pixels, double minGap) {
    if (!(min <= max) || !std::isfinite(min) || !std::isfinite(max))
        min = 0, max = 1;
    // A range under a trillionth of its magnitude counts as one value. For example 50 gives an
    // axis of 45 to 55, and 0 gives -1 to 1.
    if (max - min <= std::max(std::fabs(min), std::fabs(max)) * 1e-12) {
        // One value: an axis a tenth of it to either side (or -1 to 1 around zero).
        const double v = min, d = v == 0 ? 1 : std::fabs(v) * 0.1;
        min = v - d;
        max = v + d;
    }
    const int intervals = pixels > 0 && minGap > 0 ? std::max(1, static_cast<int>(pixels / minGap)) : 4;
    ValueTicks t;
    t.step = NiceStepAtLeast((max - min) / intervals);
    // Widening lo and hi outward can add intervals beyond the estimate, so the step climbs until
    // the count fits, for at most 64 passes. For example 3 to 41 with 2 intervals first tries step
    // 20, which gives 0 to 60, three intervals; then step 50 gives 0 to 50, one interval.
    for (int guard = 0; guard < 64; ++guard) {
        t.lo = std::floor(min / t.step + 1e-9) * t.step;
        t.hi = std::ceil(max / t.step - 1e-9) * t.step;
        if (std::lround((t.hi - t.lo) / t.step) <= intervals)
            break;
        t.step = NextNiceStep(t.step);
    }
    // The decimals that the step's decade needs. For example 0.05 has log10 -1.3, floor -2, so 2
    // decimals; 20 gives -1, which is clamped to 0.
    t.decimals = std::clamp(-static_cast<int>(std::floor(std::log10(t.step) + 1e-9)), 0, 15);
    return t;
}

namespace {

using namespace std::chrono;

// A UTC calendar date and the seconds since its midnight.
struct Civil {
    int year = 1970;
    unsigned month = 1, day = 1;
    long long secondOfDay = 0;
};

// Floors t to whole seconds and then to days, so before 1970 the second of day still lies in 0 to
// 86399. For example t = -1 gives 1969-12-31 with secondOfDay 86399.
Civil CivilOf(double t) {
    const auto s = static_cast<long long>(std::floor(t));
    const sys_days d = floor<days>(sys_seconds(seconds(s)));
    const year_month_day ymd(d);
    return {static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
            s - duration_cast<seconds>(d.time_since_epoch()).count()};
}

// Seconds since 1970 at midnight UTC starting that date.
double TimeOf(int y, unsigned m, unsigned d) {
    return static_cast<double>(
        duration_cast<seconds>(sys_days(year(y) / month(m) / day(d)).time_since_epoch()).count());
}

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// What changes at the tick, coarsest first.
std::string LabelOf(double t, bool withSeconds) {
    // For example t = 31 * 86400 is 1970-02-01 at midnight, day 1 but not January, so "Feb"; t = 0
    // gives "1970".
    const Civil c = CivilOf(t);
    char text[32];
    if (c.secondOfDay != 0) {
        const long long h = c.secondOfDay / 3600, m = c.secondOfDay / 60 % 60, s = c.secondOfDay % 60;
        if (withSeconds)
            std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", h, m, s);
        else
            std::snprintf(text, sizeof text, "%02lld:%02lld", h, m);
    } else if (c.month == 1 && c.day == 1) {
        std::snprintf(text, sizeof text, "%d", c.year);
    } else if (c.day == 1) {
        std::snprintf(text, sizeof text, "%s", kMonths[c.month - 1]);
    } else {
        std::snprintf(text, sizeof text, "%u %s", c.day, kMonths[c.month - 1]);
    }
    return text;
}

// kSeconds ticks are fixed lengths; kMonthDays puts ticks on set days of every month; kMonths and
// kYears count calendar months and years.
enum class Unit { kSeconds, kMonthDays, kMonths, kYears };
struct Step {
    Unit unit;
    double n;  // seconds, months or years
    std::vector<unsigned> days = {};  // kMonthDays: the days of each month
};

// For kSeconds, the multiples of n since 1970 from the first one at or after t0. For example n =
// 3600 and t0 = 5000 give k = ceil(1.39) = 2, so the first tick is at 7200.
std::vector<double> TicksOf(const Step& s, double t0, double t1) {
    std::vector<double> t;
    if (s.unit == Unit::kSeconds) {
        for (double k = std::ceil(t0 / s.n); k * s.n <= t1; ++k)
            t.push_back(k * s.n);
        return t;
    }
    const Civil a = CivilOf(t0), b = CivilOf(t1);
    if (s.unit == Unit::kYears) {
        const auto n = static_cast<int>(s.n);
        // (a.year % n + n) % n is the remainder taken non-negative, so the first year is a
        // multiple of n even before year 0. For example 1969 with n = 10 starts at 1960, and -5
        // starts at -10. Years up to b.year + 1 are made and then filtered to [t0, t1].
        for (int y = a.year - (a.year % n + n) % n; y <= b.year + 1; y += n)
            if (const double v = TimeOf(y, 1, 1); v >= t0 && v <= t1)
                t.push_back(v);
        return t;
    }
    // Visits every month of every year from t0's to t1's and keeps the dates inside the view.
    // kMonths keeps months 1, 1 + n, ..., so n = 3 gives Jan, Apr, Jul and Oct at day 1.
    // kMonthDays uses its listed days, all of them 22 or below.
    for (int y = a.year; y <= b.year; ++y)
        for (unsigned m = 1; m <= 12; ++m) {
            if (s.unit == Unit::kMonths && (m - 1) % static_cast<unsigned>(s.n) != 0)
                continue;
            for (unsigned d : s.unit == Unit::kMonths ? std::vector<unsigned>{1} : s.days)
                if (const double v = TimeOf(y, m, d); v >= t0 && v <= t1)
                    t.push_back(v);
        }
    return t;
}

// A typical spacing, used only to skip steps too fine to label. kMonthDays splits a 30.4-day month
// among its days, e.g. {1, 15} gives 15.2 days.
double Duration(const Step& s) {
    switch (s.unit) {
    case Unit::kSeconds: return s.n;
    case Unit::kMonthDays: return 30.4 * 86400 / static_cast<double>(s.days.size());
    case Unit::kMonths: return s.n * 30.4 * 86400;
    case Unit::kYears: return s.n * 365.25 * 86400;
    }
    return s.n;
}

// Ordered finest to coarsest, with each Duration above the previous one; NiceTimeTicks returns the
// first step that fits, so the order makes it the finest.
std::vector<Step> Steps() {
    std::vector<Step> s;
    for (double n : {1, 2, 5, 10, 15, 30})
        s.push_back({Unit::kSeconds, n});
    for (double n : {1, 2, 5, 10, 15, 30})
        s.push_back({Unit::kSeconds, n * 60});
    for (double n : {1, 2, 3, 6, 12})
        s.push_back({Unit::kSeconds, n * 3600});
    for (double n : {1, 2})
        s.push_back({Unit::kSeconds, n * 86400});
    s.push_back({Unit::kMonthDays, 0, {1, 8, 15, 22}});
    s.push_back({Unit::kMonthDays, 0, {1, 15}});
    for (double n : {1, 2, 3, 6})
        s.push_back({Unit::kMonths, n});
    for (double n = 1; n <= 1e4; n *= 10)
        for (double m : {1, 2, 5})
            s.push_back({Unit::kYears, n * m});
    return s;
}

}  // namespace

std::vector<TimeTick> NiceTimeTicks(double t0, double t1, double pixels,
                                    const std::function<double(const std::string&)>& width, double gap,
                                    double overhangStart, double overhangEnd) {
    std::vector<TimeTick> best;
    // Beyond some thirty million years no calendar is meant.
    if (!(t1 > t0) || !(pixels > 0) || !(std::fabs(t0) < 1e15) || !(std::fabs(t1) < 1e15))
        return best;
    static const std::vector<Step> steps = Steps();
    // Seconds per pixel.
    const double perPixel = (t1 - t0) / pixels;
    for (const Step& s : steps) {
        // Far too many ticks for the room: not worth labelling.
        if (Duration(s) / perPixel < gap)
            continue;
        const std::vector<double> ticks = TicksOf(s, t0, t1);
        std::vector<TimeTick> labelled;
        double lastRight = -1e300;
        bool fits = true;
        for (double t : ticks) {
            std::string label = LabelOf(t, s.unit == Unit::kSeconds && s.n < 60);
            const double x = (t - t0) / perPixel, w = width(label);
            // A label hanging past an end by more than its allowance is blanked but its tick is
            // kept, and it does not set lastRight.
            if (x - w / 2 < -overhangStart || x + w / 2 > pixels + overhangEnd) {
                label.clear();
            } else {
                // The left edge comes within gap of the last label's right edge, so this step
                // fails at its first collision.
                if (x - w / 2 < lastRight + gap) {
                    fits = false;
                    break;
                }
                lastRight = x + w / 2;
            }
            labelled.push_back({t, std::move(label)});
        }
        // Each step tried replaces best, so when none fits, the last step tried is returned with
        // only its ticks before the collision; when every step is skipped the result is empty.
        best = std::move(labelled);
        if (fits)
            break;
    }
    return best;
}

std::string YearsOf(double t0, double t1) {
    if (!(std::fabs(t0) < 1e15) || !(std::fabs(t1) < 1e15))
        return std::string();
    const int a = CivilOf(t0).year, b = CivilOf(t1).year;
    // For example one year gives "2024" and two give "2023 to 2024".
    return a == b ? std::to_string(a) : std::to_string(a) + " to " + std::to_string(b);
}

}  // namespace plot
