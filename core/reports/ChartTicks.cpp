/*
 * Works out round axis ticks and puts them on a Qt value axis: RoundTicksOver widens the range to
 * multiples of a 1, 2 or 5 step, and SetRoundTicks sets the axis range, tick count and label
 * places from that result.
 */
#include "core/reports/ChartTicks.h"
#include <QValueAxis>
#include <cmath>

namespace {
const int kSteps = 5;
} // namespace

RoundTicks RoundTicksOver(double low, double high)
{
    if (!std::isfinite(low) || !std::isfinite(high))
        low = high = 0;
    if (high < low)
        std::swap(low, high);
    if (high - low <= 0) {
        // A single value: a unit around it, or the step of its size.
        const double size = std::abs(low) > 0 ? std::pow(10.0, std::floor(std::log10(std::abs(low)))) : 1.0;
        // E.g. the single value 7 becomes 6 to 8, and 0 becomes 0 to 1, so a non-negative value
        // never pulls the axis below zero.
        low = low >= 0 && low - size < 0 ? 0 : low - size;
        high = high + size;
    }
    const double rough = (high - low) / kSteps;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double scaled = rough / power;
    const double e = 1e-9; // a quotient's rounding is no step further
    // E.g. 0 to 87: rough 17.4, power 10, scaled 1.74, so step 20; the ends become 0 and 100 and
    // the count 6.
    const double step = (scaled <= 1 + e ? 1 : scaled <= 2 + e ? 2 : scaled <= 5 + e ? 5 : 10) * power;
    const double from = std::floor(low / step + e) * step, to = std::ceil(high / step - e) * step;
    return {from, to, step, static_cast<int>(std::lround((to - from) / step)) + 1};
}

void SetRoundRange(QValueAxis* axis, double low, double high) { SetRoundTicks(axis, RoundTicksOver(low, high)); }

void SetRoundTicks(QValueAxis* axis, const RoundTicks& t)
{
    axis->setTickType(QValueAxis::TicksFixed);
    axis->setRange(t.low, t.high);
    axis->setTickCount(t.count);
    // Step 20 gives 0 places ("%.0f"), step 0.5 gives 1 ("%.1f").
    const int places = std::max(0, static_cast<int>(-std::floor(std::log10(t.step) + 1e-9)));
    axis->setLabelFormat(QStringLiteral("%.") + QString::number(places) + QStringLiteral("f"));
}
