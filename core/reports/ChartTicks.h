#pragma once
// A value axis a reader can read at a glance: its ticks step by 1, 2 or 5
// times a power of ten, its ends are ticks, and its labels carry only the
// places the step needs.
class QValueAxis;

struct RoundTicks {
    double low, high, step;
    int count; // ticks, the two ends included
};

// The round ticks over low to high, two to six steps.
RoundTicks RoundTicksOver(double low, double high);
// Sets axis to the ticks.
void SetRoundTicks(QValueAxis* axis, const RoundTicks& Ticks);
// Sets axis to the round ticks over low to high.
void SetRoundRange(QValueAxis* axis, double low, double high);
