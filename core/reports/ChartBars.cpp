#include "core/reports/ChartBars.h"
#include "core/reports/ChartTicks.h"
#include <QChart>
#include <QFontMetrics>
#include <QPainter>
#include <QValueAxis>
#include <cmath>

namespace {
const double kBarShare = 0.8; // of a category's width; the rest is the gap
const int kTextGap = 8;       // pixels between neighbouring texts
} // namespace

ChartBars::ChartBars(QChart* chart) : QGraphicsObject(chart), m_chart(chart)
{
    setObjectName(QStringLiteral("Series2"));
    // Over the plot's grid, under nothing of the chart's own.
    setZValue(10);
    m_x = new QValueAxis(chart);
    m_y = new QValueAxis(chart);
    // The category names are this item's; the axis keeps its line.
    m_x->setLabelsVisible(false);
    m_x->setGridLineVisible(false);
    m_x->setTickCount(2);
    chart->addAxis(m_x, Qt::AlignBottom);
    chart->addAxis(m_y, Qt::AlignLeft);
    // Room under the plot for the names.
    QMargins room = chart->margins();
    room.setBottom(room.bottom() + QFontMetrics(m_x->labelsFont()).height() + 4);
    chart->setMargins(room);
    connect(chart, &QChart::plotAreaChanged, this, [this] { update(); });
    applyRanges();
}

void ChartBars::setPoints(const QList<ChartPoint>& Points)
{
    m_points = Points;
    m_low = 0;
    m_high = 0;
    for (const ChartPoint& p : m_points) {
        m_high = qMax(m_high, p.value);
        m_low = qMin(m_low, p.value);
    }
    // Room above the highest bar for its value.
    m_high = m_high > 0 ? m_high * 1.15 : 1;
    applyRanges();
    update();
}

void ChartBars::setColor(const QColor& c)
{
    m_color = c;
    update();
}

void ChartBars::setDepth(bool on)
{
    m_depth = on;
    update();
}

void ChartBars::setLabelsVisible(bool on)
{
    m_labels = on;
    update();
}

void ChartBars::setZoom(double Factor)
{
    m_zoom = qBound(0.01, Factor, 1.0);
    applyRanges();
    update();
}

void ChartBars::applyRanges()
{
    // Zoomed out around the middle of both axes, as a chart zoom does.
    const double n = qMax<double>(m_points.size(), 1);
    const double xMid = (n - 1) / 2.0, xHalf = n / 2.0 / m_zoom;
    m_x->setRange(xMid - xHalf, xMid + xHalf);
    RoundTicks y = RoundTicksOver(m_low, m_high);
    if (m_zoom < 1) {
        const double yMid = (y.low + y.high) / 2.0, yHalf = (y.high - y.low) / 2.0 / m_zoom;
        y = RoundTicksOver(yMid - yHalf, yMid + yHalf);
    }
    SetRoundTicks(m_y, y);
}

QString ChartBars::valueText(int i) const { return QString::number(m_points[i].value); }

int ChartBars::textWidth(int i) const
{
    const QFontMetrics fm(m_x->labelsFont());
    return qMax(fm.horizontalAdvance(m_points[i].label), m_labels ? fm.horizontalAdvance(valueText(i)) : 0);
}

QList<int> ChartBars::labelledBars() const
{
    QList<int> out;
    const double span = m_x->max() - m_x->min();
    const double pitch = span > 0 ? m_chart->plotArea().width() / span : 0;
    if (pitch <= 0 || m_points.isEmpty())
        return out;
    // Only the texts that would be shown are measured: thousands of rows
    // cost no more than the few dozen names that fit. A wider text among
    // them spreads them further, until the widest shown fits its room.
    const int narrowest = QFontMetrics(m_x->labelsFont()).averageCharWidth();
    int step = qMax(1, static_cast<int>(std::ceil((narrowest + kTextGap) / pitch)));
    for (;;) {
        int widest = 0;
        for (int i = 0; i < m_points.size(); i += step)
            widest = qMax(widest, textWidth(i));
        const int need = qMax(1, static_cast<int>(std::ceil((widest + kTextGap) / pitch)));
        if (need <= step)
            break;
        step = need;
    }
    for (int i = 0; i < m_points.size(); i += step)
        out << i;
    return out;
}

QRectF ChartBars::boundingRect() const { return m_chart->boundingRect(); }

void ChartBars::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF plot = m_chart->plotArea();
    const double xSpan = m_x->max() - m_x->min(), ySpan = m_y->max() - m_y->min();
    if (m_points.isEmpty() || plot.width() <= 0 || plot.height() <= 0 || xSpan <= 0 || ySpan <= 0)
        return;
    const double pitch = plot.width() / xSpan;
    auto xAt = [&](double x) { return plot.left() + (x - m_x->min()) * pitch; };
    auto yAt = [&](double y) { return plot.bottom() - (y - m_y->min()) * plot.height() / ySpan; };
    const double base = yAt(qBound(m_y->min(), 0.0, m_y->max()));

    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    QList<QRectF> rects;
    const QPointF depth(4, 4);
    if (pitch >= 3) {
        // Room for each bar and its gap.
        rects.reserve(m_points.size());
        for (int i = 0; i < m_points.size(); ++i) {
            const double y = yAt(m_points[i].value);
            rects << QRectF(QPointF(xAt(i - kBarShare / 2), qMin(y, base)), QPointF(xAt(i + kBarShare / 2), qMax(y, base)));
        }
    } else {
        // Several bars to a pixel column: the column shows their highest
        // and lowest value, what the eye would see of them.
        painter->setRenderHint(QPainter::Antialiasing, false);
        const int columns = static_cast<int>(std::ceil(plot.width())) + 1;
        QList<double> high(columns, 0), low(columns, 0);
        QList<bool> used(columns, false);
        for (int i = 0; i < m_points.size(); ++i) {
            const int c = static_cast<int>((i - m_x->min()) * pitch);
            if (c < 0 || c >= columns)
                continue;
            used[c] = true;
            high[c] = qMax(high[c], m_points[i].value);
            low[c] = qMin(low[c], m_points[i].value);
        }
        for (int c = 0; c < columns; ++c)
            if (used[c])
                rects << QRectF(QPointF(plot.left() + c, yAt(high[c])), QPointF(plot.left() + c + 1, yAt(low[c])));
    }
    // Kept inside the plot by hand: a clip makes the raster engine fill
    // every rectangle through a mask, ten times slower.
    for (QRectF& r : rects)
        r = r.intersected(plot);
    if (m_depth) {
        // Opaque, the shade a translucent black would give on the white
        // plot: translucent fills go through the blending threads one
        // rectangle at a time.
        painter->save();
        painter->setBrush(QColor(195, 195, 195));
        painter->translate(depth);
        painter->drawRects(rects);
        painter->restore();
    }
    painter->drawRects(rects);
    painter->restore();

    // The names under the plot, the values over their bars.
    painter->save();
    painter->setFont(m_x->labelsFont());
    const QFontMetrics fm(m_x->labelsFont());
    const QList<int> labelled = labelledBars();
    const double room = labelled.size() > 1 ? (labelled[1] - labelled[0]) * pitch : plot.width();
    for (int i : labelled) {
        const double x = xAt(i);
        if (x < plot.left() - 1 || x > plot.right() + 1)
            continue;
        painter->setPen(m_x->labelsColor());
        painter->drawText(QRectF(x - room / 2, plot.bottom() + 2, room, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                          m_points[i].label);
        if (!m_labels)
            continue;
        const double y = yAt(m_points[i].value);
        const QRectF mark = m_points[i].value >= 0 ? QRectF(x - room / 2, y - fm.height() - 1, room, fm.height())
                                                   : QRectF(x - room / 2, y + 1, room, fm.height());
        painter->setPen(Qt::black);
        painter->drawText(mark, Qt::AlignHCenter | Qt::AlignVCenter, valueText(i));
    }
    painter->restore();
}
