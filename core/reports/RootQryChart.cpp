/*
 * Turns the report's rows into a bar chart and a pie chart shown on two pages above the grid,
 * which moves into the lower pane of a vertical splitter. RedrawCharts reads the category and
 * value columns through ChartPoints and feeds the bars and two stacked pie series. It also fills a
 * list beside each chart with a colour swatch, a name and a percentage for each entry. BindChart
 * ties RedrawCharts to the data set's reset, so every reopen of the report redraws, and IniForm
 * takes the title and binds. The side panel's combo picks the page, and its check box and three
 * sliders set the depth, size, start angle and tilt.
 */
#include "core/reports/RootQryChart.h"
#include "core/reports/ChartBars.h"
#include "core/reports/ChartData.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QHash>
#include <QAction>
#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QPixmap>
#include <QSlider>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// How far the pie's depth lies behind it, a share of the chart's size.
constexpr double kPieDepth = 0.012;

// An antialiased chart view without background, legend or rubber band; the chart's own legend
// stays hidden because each page shows its legend in a separate list beside the chart.
QChartView* chartView(QWidget* parent, const char* name)
{
    auto* chart = new QChart;
    chart->setBackgroundVisible(false);
    chart->legend()->hide();
    auto* view = Named<QChartView>(parent, name);
    view->setChart(chart);
    view->setRenderHint(QPainter::Antialiasing);
    view->setRubberBand(QChartView::NoRubberBand);
    view->setBackgroundBrush(Qt::white);
    return view;
}

// A two-column legend list, the name column stretching and the percentage column sized to its
// text, fixed at 170 pixels; selection and focus are off so clicks leave it as drawn.
QTreeWidget* legendList(QWidget* parent, const char* name)
{
    auto* l = Named<QTreeWidget>(parent, name);
    l->setColumnCount(2);
    l->setHeaderHidden(true);
    l->setRootIsDecorated(false);
    l->setSelectionMode(QAbstractItemView::NoSelection);
    l->setFocusPolicy(Qt::NoFocus);
    l->header()->setStretchLastSection(false);
    l->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    l->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    l->setFixedWidth(170);
    return l;
}

// Reparents the view and legend into a new page so they sit side by side, the view taking all
// spare width, and appends the page as a tab; tab indexes therefore follow the order of the calls.
QWidget* page(QTabWidget* tabs, const char* name, const QString& caption, QChartView* view, QTreeWidget* legend)
{
    auto* p = Named<QWidget>(tabs, name);
    auto* row = new QHBoxLayout(p);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    view->setParent(p);
    legend->setParent(p);
    row->addWidget(view, 1);
    row->addWidget(legend);
    tabs->addTab(p, caption);
    return p;
}

// Rebuilds a legend from scratch: each point's share is taken of PositiveTotal, with a negative
// value shown as zero. A point without a colour of its own takes the first colour, or gray when
// the list is empty, so the bar legend, handed only the bar colour, paints every row alike.
void fillLegend(QTreeWidget* legend, const QList<ChartPoint>& points, const QList<QColor>& colours)
{
    legend->clear();
    const double total = PositiveTotal(points);
    // One swatch per colour, however many rows share it.
    QHash<QRgb, QIcon> swatches;
    QList<QTreeWidgetItem*> items;
    items.reserve(points.size());
    for (int i = 0; i < points.size(); ++i) {
        auto* item = new QTreeWidgetItem({points[i].label, PercentText(qMax(points[i].value, 0.0), total)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        const QColor c = colours.value(i, colours.value(0, Qt::gray));
        auto it = swatches.find(c.rgba());
        if (it == swatches.end()) {
            QPixmap swatch(10, 10);
            swatch.fill(c);
            it = swatches.insert(c.rgba(), QIcon(swatch));
        }
        item->setIcon(0, *it);
        items << item;
    }
    legend->addTopLevelItems(items);
}

// Adds a caption and a horizontal 0..100 slider under it to the column, starting at Position; the
// handlers are connected later in the constructor, so setting the value here runs none of them.
QSlider* track(QWidget* parent, QVBoxLayout* column, const char* name, const QString& caption, int position)
{
    column->addWidget(new QLabel(caption, parent));
    auto* s = Named<QSlider>(parent, name, Qt::Horizontal);
    s->setRange(0, 100);
    s->setValue(position);
    column->addWidget(s);
    return s;
}

} // namespace

TfrmRootQryChart::TfrmRootQryChart(QWidget* parent, const QueryWindowDef& def) : TfrmRootReport(parent, def)
{
    // The grid goes to the bottom under a splitter; the charts fill the middle.
    m_body->removeWidget(dbgReport);
    splChart = Named<QSplitter>(suiForm1, "splChart", Qt::Vertical);
    pnlChart = Named<QWidget>(splChart, "pnlChart");
    pnlReport = Named<QWidget>(splChart, "pnlReport");
    auto* report = new QVBoxLayout(pnlReport);
    report->setContentsMargins(0, 0, 0, 0);
    dbgReport->setParent(pnlReport);
    report->addWidget(dbgReport);
    splChart->addWidget(pnlChart);
    splChart->addWidget(pnlReport);
    // The splitter gives spare height to the charts (stretch 1) and none to the grid (stretch 0),
    // starting at 400 pixels over 154.
    splChart->setStretchFactor(0, 1);
    splChart->setStretchFactor(1, 0);
    splChart->setSizes({400, 154});
    m_body->addWidget(splChart, 1);

    auto* chartRow = new QHBoxLayout(pnlChart);
    chartRow->setContentsMargins(0, 0, 0, 0);
    PageControl1 = Named<QTabWidget>(pnlChart, "PageControl1");
    DBChart2 = chartView(PageControl1, "DBChart2");
    DBChart1 = chartView(PageControl1, "DBChart1");
    lstLegend2 = legendList(PageControl1, "lstLegend2");
    lstLegend1 = legendList(PageControl1, "lstLegend1");
    // The bar page is added first and the pie page second, so tab indexes 0 and 1 match the
    // combo's Bar and Pie items, which cmbChartTypeChange maps straight across.
    TabSheet1 = page(PageControl1, "TabSheet1", tx("柱状图", "Bar"), DBChart2, lstLegend2);
    TabSheet2 = page(PageControl1, "TabSheet2", tx("饼状图", "Pie"), DBChart1, lstLegend1);
    Series2 = new ChartBars(DBChart2->chart());
    // The pie's three dimensions: a darker copy of its slices without
    // texts, added first so that it lies behind, a little lower and to the
    // right.
    pieDepth = new QPieSeries(DBChart1->chart());
    pieDepth->setObjectName(QStringLiteral("pieDepth"));
    pieDepth->setHorizontalPosition(0.5 + kPieDepth);
    pieDepth->setVerticalPosition(0.5 + kPieDepth);
    Series1 = new QPieSeries(DBChart1->chart());
    Series1->setObjectName(QStringLiteral("Series1"));
    // Both pies start at the same size, and the zoom and rotation sliders always change both
    // together, so the depth stays lined up under the slices.
    for (QPieSeries* pie : {pieDepth, Series1}) {
        pie->setPieSize(0.7);
        DBChart1->chart()->addSeries(pie);
    }
    chartRow->addWidget(PageControl1, 1);
    suipopSaveBmp = Named<QMenu>(this, "suipopSaveBmp");
    QAction* n11 = suipopSaveBmp->addAction(QStringLiteral("保存图形"));
    n11->setObjectName(QStringLiteral("N11"));
    // Right-clicking anywhere on the chart pages offers the save menu, whose item runs the same
    // N11Click as the side button.
    PageControl1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PageControl1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { suipopSaveBmp->popup(PageControl1->mapToGlobal(at)); });

    Panel1 = Named<QWidget>(pnlChart, "Panel1");
    Panel1->setFixedWidth(122);
    auto* column = new QVBoxLayout(Panel1);
    cmbChartType = Named<QComboBox>(Panel1, "cmbChartType");
    cmbChartType->addItems({tx("柱状图", "Bar"), tx("饼状图", "Pie")});
    cmbChartType->setCurrentIndex(0);
    column->addWidget(cmbChartType);
    suiCheckBox1 = Named<QCheckBox>(Panel1, "suiCheckBox1", tx("三维立体图", "3D"));
    // Checked before the toggled signal is connected, so nothing applies the state yet; IniForm
    // calls suiCheckBox1Click to match the depth to it.
    suiCheckBox1->setChecked(true);
    column->addWidget(suiCheckBox1);
    suiTrackBar1 = track(Panel1, column, "suiTrackBar1", tx("缩放", "Zoom"), 100);
    suiTrackBar2 = track(Panel1, column, "suiTrackBar2", tx("左右旋转", "Rotation"), 0);
    suiTrackBar3 = track(Panel1, column, "suiTrackBar3", tx("上下旋转", "Elevation"), 0);
    SpeedButton1 = Named<QToolButton>(Panel1, "SpeedButton1");
    SpeedButton1->setText(tx("保存图形", "Save Picture"));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    column->addWidget(SpeedButton1);
    column->addStretch(1);
    chartRow->addWidget(Panel1);

    // dbgReportDblClick chooses its next step by comparing this text, so it must start as the hide
    // caption for the first click to hide the grid.
    tbB->setText(tx("隐藏网格", "Hide Condition"));
    connect(cmbChartType, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { cmbChartTypeChange(); }); });
    connect(suiCheckBox1, &QCheckBox::toggled, this, [this] { Guarded([this] { suiCheckBox1Click(); }); });
    connect(suiTrackBar1, &QSlider::valueChanged, this, [this] { Guarded([this] { suiTrackBar1Change(); }); });
    connect(suiTrackBar2, &QSlider::valueChanged, this, [this] { Guarded([this] { suiTrackBar2Change(); }); });
    connect(suiTrackBar3, &QSlider::valueChanged, this, [this] { Guarded([this] { suiTrackBar3Change(); }); });
    connect(n11, &QAction::triggered, this, [this] { GuardedAction([this] { N11Click(); }); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { GuardedAction([this] { N11Click(); }); });
}

TfrmRootQryChart::~TfrmRootQryChart()
{
    // The report data closes after the charts are gone.
    dtsReport->disconnect(this);
}

void TfrmRootQryChart::IniForm()
{
    // The base may already open the report here, before the reset connection exists, so BindChart
    // redraws once by itself to catch those rows.
    TfrmRootReport::IniForm();
    // The grid's button shows whatever the window's view type.
    for (QAction* a : suitbHead->actions())
        if (suitbHead->widgetForAction(a) == tbB)
            a->setVisible(true);
    // The combo chooses the page, so the tab bar is hidden and the bar page shown first, matching
    // the combo's initial index 0.
    PageControl1->tabBar()->hide();
    PageControl1->setCurrentIndex(0);
    strTitle = windowTitle();
    BindChart();
    // Applies the check box's initial checked state, which was set before its signal was
    // connected.
    suiCheckBox1Click();
}

void TfrmRootQryChart::BindChart()
{
    DBChart1->chart()->setTitle(strTitle);
    DBChart2->chart()->setTitle(strTitle);
    // m_bound keeps a second BindChart from connecting again, which would redraw twice on each
    // reset.
    if (!m_bound) {
        // Every reopen of the report redraws both charts.
        connect(dtsReport, &DataSet::reset, this, [this] { Guarded([this] { RedrawCharts(); }); });
        m_bound = true;
    }
    RedrawCharts();
}

void TfrmRootQryChart::RedrawCharts()
{
    // The same points feed both charts: the bars take them as they are, the pie after PieSlices
    // gathers the minor values.
    const QList<ChartPoint> points = ChartPoints(*dtsReport, strXvalue, strYvalue);

    // Bars: every row, values and names where they can be read.
    Series2->setPoints(points);
    // The bar legend is handed only the series colour, so fillLegend paints each of its rows with
    // it.
    fillLegend(lstLegend2, points, {Series2->color()});

    // Pie: percentages, the minor values gathered.
    Series1->clear();
    // Both pies are emptied before either is refilled, keeping slice i of the depth under slice i
    // of the pie.
    pieDepth->clear();
    const QList<ChartPoint> slices = PieSlices(points, tx("其他", "Other"));
    const double total = PositiveTotal(slices);
    QList<QColor> colours;
    // Colours of our own: the chart's theme gives none before it draws.
    static const QColor palette[] = {QColor(0x20, 0x9f, 0xdf), QColor(0x99, 0xca, 0x53), QColor(0xf6, 0xa6, 0x25),
                                     QColor(0x6d, 0x5f, 0xd5), QColor(0xbf, 0x59, 0x3e), QColor(0x3c, 0xb3, 0x71),
                                     QColor(0xe0, 0x4f, 0x8a), QColor(0x70, 0x70, 0x70)};
    for (const ChartPoint& p : slices) {
        QPieSlice* s = Series1->append(p.label, p.value);
        // The palette cycles by slice index: with eight colours, the ninth slice (index 8) takes
        // the first colour again.
        s->setColor(palette[colours.size() % std::size(palette)]);
        // The slice shows its percentage of the positive total; the name appears only in the
        // legend.
        s->setLabel(PercentText(p.value, total));
        s->setLabelVisible(true);
        colours << s->color();
        QPieSlice* depth = pieDepth->append(p.label, p.value);
        // The depth slice has the same value in a colour darkened by a factor of 160, with its
        // border in that same colour so no outline shows.
        depth->setColor(s->color().darker(160));
        depth->setBorderColor(depth->color());
    }
    // The legend gets the colours actually given to the slices, so its swatches match the pie.
    fillLegend(lstLegend1, slices, colours);
}

void TfrmRootQryChart::dbgReportDblClick()
{
    // The grid's double click and its button show or hide the grid instead
    // of drilling down.
    if (tbB->text() == tx("隐藏网格", "Hide Condition")) {
        pnlReport->hide();
        tbB->setText(tx("显示网格", "Show Condition"));
    } else {
        pnlReport->show();
        tbB->setText(tx("隐藏网格", "Hide Condition"));
    }
}

// Tab index equals combo index: 0 is the bar page, 1 the pie page.
void TfrmRootQryChart::cmbChartTypeChange() { PageControl1->setCurrentIndex(cmbChartType->currentIndex()); }

void TfrmRootQryChart::suiCheckBox1Click()
{
    // Qt Charts draws flat: the three dimensions become a depth behind the
    // slices and the bars, drawn by the charts themselves (an effect over
    // the whole chart would shadow every text as well and show it twice).
    Series2->setDepth(suiCheckBox1->isChecked());
    // Only the pie's depth series hides; Series1 stays drawn either way.
    pieDepth->setVisible(suiCheckBox1->isChecked());
}

void TfrmRootQryChart::suiTrackBar1Change()
{
    // Zoom: the pie's size and the bars' plot, 100 the whole.
    const double factor = qMax(suiTrackBar1->value(), 10) / 100.0;
    for (QPieSeries* pie : {pieDepth, Series1})
        pie->setPieSize(0.7 * factor);
    Series2->setZoom(factor);
}

void TfrmRootQryChart::suiTrackBar2Change()
{
    // Rotation: where the pie starts.
    const qreal start = suiTrackBar2->value() * 3.6;
    for (QPieSeries* pie : {pieDepth, Series1}) {
        pie->setPieStartAngle(start);
        pie->setPieEndAngle(start + 360);
    }
}

void TfrmRootQryChart::suiTrackBar3Change()
{
    // Elevation: the pie tilted away, drawn flatter.
    DBChart1->setTransform(QTransform::fromScale(1.0, 1.0 - suiTrackBar3->value() * 0.006));
}

QWidget* TfrmRootQryChart::ShownChart() const
{
    // Chosen by the combo's caption, not the tab index; the page holds both the chart and its
    // legend list, so the saved picture includes the legend.
    return cmbChartType->currentText() == tx("饼状图", "Pie") ? TabSheet2 : TabSheet1;
}

void TfrmRootQryChart::N11Click()
{
    // A cancelled dialog gives an empty name, and nothing is saved.
    QString file = prompt::saveFile(tx("保存图形", "Save Picture"), {}, QStringLiteral("Bitmaps (*.bmp)"));
    if (file.isEmpty())
        return;
    // Only a name without any suffix gets .bmp: "chart" becomes "chart.bmp", while "chart.png"
    // keeps its name but is still written as BMP, because the format is named explicitly.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".bmp");
    QWidget* chart = ShownChart();
    // grab renders the page as it is shown; a failed write is reported with the file name.
    if (!chart->grab().save(file, "BMP"))
        ShowErrorMsg(tx("保存图形失败：", "Saving the picture has failed: ") + file);
}
