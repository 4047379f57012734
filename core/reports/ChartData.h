#pragma once
// What a chart query draws, without widgets: one value per category from the
// report's rows, the pie's slices with the minor ones gathered, percentages.
#include <QList>
#include <QString>

class DataSet;

struct ChartPoint {
    QString label;
    double value = 0;
    bool operator==(const ChartPoint& o) const { return label == o.label && value == o.value; }
};

// The rows of ds in their shown order: label from column x, value from
// column y (null counts 0). Empty when a column is missing or ds is closed.
QList<ChartPoint> ChartPoints(const DataSet& ds, const QString& x, const QString& y);

// The pie's slices: the positive values; those under MinorShare of their
// total are gathered into one slice labelled Other at the end when there
// are at least two of them.
QList<ChartPoint> PieSlices(const QList<ChartPoint>& Points, const QString& Other, double MinorShare = 0.03);

// The sum of the positive values.
double PositiveTotal(const QList<ChartPoint>& Points);

// Value as a share of Total, "12.5%"; "0%" for a total of 0.
QString PercentText(double Value, double Total);
