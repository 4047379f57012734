#pragma once
// The bars of one series drawn by one item in a Qt chart, with the value
// above a bar and the category under it wherever they can be read. Qt
// Charts' own bar series makes a graphics item per bar, per value and per
// category name, which takes seconds for thousands of rows; this item paints
// at most one rectangle per pixel column and only the texts that fit.
#include "core/reports/ChartData.h"
#include <QColor>
#include <QGraphicsObject>

class QChart;
class QValueAxis;

class ChartBars : public QGraphicsObject {
    Q_OBJECT
public:
    // Adds itself and its two value axes to chart.
    explicit ChartBars(QChart* chart);

    void setPoints(const QList<ChartPoint>& Points);
    const QList<ChartPoint>& points() const { return m_points; }
    void clear() { setPoints({}); }
    int count() const { return static_cast<int>(m_points.size()); }

    void setColor(const QColor& c);
    QColor color() const { return m_color; }
    void setLabelsVisible(bool on);
    bool isLabelsVisible() const { return m_labels; }
    // A shadow behind the bars, the chart's three dimensions.
    void setDepth(bool on);
    bool hasDepth() const { return m_depth; }
    // 1 shows every bar; under 1 the bars shrink towards the middle.
    void setZoom(double Factor);

    // The bars that carry their category name and value at the present
    // size: every one when there is room, else every k-th, k as small as
    // lets the neighbouring texts shown stand apart.
    QList<int> labelledBars() const;

    QValueAxis* axisX() const { return m_x; }
    QValueAxis* axisY() const { return m_y; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void applyRanges();
    int textWidth(int i) const;
    QString valueText(int i) const;

    QChart* m_chart;
    QValueAxis *m_x, *m_y;
    QList<ChartPoint> m_points;
    QColor m_color{0x20, 0x9f, 0xdf};
    bool m_labels = true;
    double m_zoom = 1;
    bool m_depth = false;
    double m_low = 0, m_high = 1;
};
