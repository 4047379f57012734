/*
 * Turns a report's opened rows into chart points and prepares them for a pie. ChartPoints reads
 * one trimmed label and one value per record, PieSlices keeps the positive values and gathers the
 * small ones, and PercentText prints a share of the PositiveTotal sum; none keeps state.
 */
#include "core/reports/ChartData.h"
#include "platform/dataset/DataSet.h"

QList<ChartPoint> ChartPoints(const DataSet& ds, const QString& x, const QString& y)
{
    QList<ChartPoint> out;
    if (!ds.active())
        return out;
    const int xi = ds.fieldIndex(x), yi = ds.fieldIndex(y);
    if (xi < 0 || yi < 0)
        return out;
    const int n = ds.recordCount();
    out.reserve(n);
    for (int r = 0; r < n; ++r)
        out.append({ds.valueAt(r, xi).toString().trimmed(), ds.valueAt(r, yi).toDouble()});
    return out;
}

double PositiveTotal(const QList<ChartPoint>& Points)
{
    double total = 0;
    for (const ChartPoint& p : Points)
        if (p.value > 0)
            total += p.value;
    return total;
}

QList<ChartPoint> PieSlices(const QList<ChartPoint>& Points, const QString& Other, double MinorShare)
{
    const double total = PositiveTotal(Points);
    QList<ChartPoint> major, minor;
    for (const ChartPoint& p : Points) {
        if (p.value <= 0)
            continue;
        (p.value < total * MinorShare ? minor : major).append(p);
    }
    // Gathering needs two minor points; with one, every positive point comes back in input order.
    // E.g. 50, 48, 1, 1 at share 0.03 gives threshold 3 and yields 50, 48, Other 2.
    if (minor.size() < 2) {
        QList<ChartPoint> positive;
        for (const ChartPoint& p : Points)
            if (p.value > 0)
                positive.append(p);
        return positive;
    }
    ChartPoint gathered{Other, 0};
    for (const ChartPoint& p : minor)
        gathered.value += p.value;
    major.append(gathered);
    return major;
}

QString PercentText(double Value, double Total)
{
    if (Total <= 0)
        return QStringLiteral("0%");
    return QString::number(Value * 100.0 / Total, 'f', 1) + QLatin1Char('%');
}
