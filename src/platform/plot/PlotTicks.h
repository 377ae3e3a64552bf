// Where an axis puts its ticks and what it writes at them, as a plotting program does: values
// at 1, 2 or 5 times a power of ten, times at whole seconds, minutes, hours, days, months or
// years, and never more ticks than their labels have room for.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace plot {

// The smallest of 1, 2 and 5 times a power of ten that is not below step.
double NiceStepAtLeast(double step);
// The largest of them that is not above most (0 for none).
double NiceStepAtMost(double most);
// The next nice step above a nice step (1 -> 2 -> 5 -> 10).
double NextNiceStep(double step);

// Ticks lo, lo + step, ..., hi, all multiples of step; decimals is what a label needs.
struct ValueTicks {
    double lo = 0, hi = 1, step = 1;
    int decimals = 0;
    std::vector<double> Values() const;
    std::string Label(double v) const;
    // The printf format of the labels.
    std::string Format() const;
};

// An axis over the values' range [min, max] whose ticks are at least minGap apart on a
// length of pixels. A range of one value gets an axis around it; none (min > max) gets 0 to 1.
ValueTicks NiceValueAxis(double min, double max, double pixels, double minGap);

// A tick on a time axis (seconds since 1970, UTC) and its label.
struct TimeTick {
    double t = 0;
    std::string label;
};
// The ticks in [t0, t1] (a view of pixels) at the finest round step whose labels, centred on
// their ticks, stay gap pixels apart; width measures a label in pixels. The label of a tick
// says what changes at it: the clock time within a day, the date at midnight, the month,
// the year. A tick's label is empty when it would reach past the axis' start or end by more
// than overhangStart or overhangEnd pixels, so that it does not run into what is beside it.
std::vector<TimeTick> NiceTimeTicks(double t0, double t1, double pixels,
                                    const std::function<double(const std::string&)>& width,
                                    double gap = 12, double overhangStart = 0, double overhangEnd = 0);
// The year (or years) a view covers, for the axis title: "2024", "2023 to 2024".
std::string YearsOf(double t0, double t1);

}  // namespace plot
