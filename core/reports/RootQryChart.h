#pragma once
#include "core/reports/RootReport.h"

class ChartBars;
class QChartView;
class QCheckBox;
class QComboBox;
class QPieSeries;
class QSlider;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeWidget;

// A query window that counts or sums one value per category and shows it
// as a bar chart or a pie chart above the grid. The charts follow the report
// data: every query redraws them.
class TfrmRootQryChart : public TfrmRootReport {
    Q_OBJECT
public:
    TfrmRootQryChart(QWidget* parent, const QueryWindowDef& def);
    ~TfrmRootQryChart() override;

    QString strXvalue; // column of the category labels
    QString strYvalue; // column of the values
    QString strTitle;  // the charts' title: the window caption

    QWidget* pnlChart;
    QWidget* pnlReport;
    QSplitter* splChart;
    QTabWidget* PageControl1;
    QWidget *TabSheet1, *TabSheet2;
    QChartView *DBChart2, *DBChart1; // bar, pie
    ChartBars* Series2; // the bars, one item
    QPieSeries* Series1;
    QPieSeries* pieDepth; // Series1's depth, shown with the three dimensions
    QTreeWidget *lstLegend2, *lstLegend1;
    QMenu* suipopSaveBmp;
    QWidget* Panel1;
    QComboBox* cmbChartType;
    QCheckBox* suiCheckBox1;
    QSlider *suiTrackBar1, *suiTrackBar2, *suiTrackBar3;
    QToolButton* SpeedButton1;

    void IniForm() override;
    virtual void BindChart();
    // Fills both charts and their legends from the report's rows.
    void RedrawCharts();
    void dbgReportDblClick() override;
    void cmbChartTypeChange();
    void suiCheckBox1Click();
    void suiTrackBar1Change();
    void suiTrackBar2Change();
    void suiTrackBar3Change();
    void N11Click();
    // The page of the chart on show (chart and legend): what is saved.
    QWidget* ShownChart() const;

private:
    bool m_bound = false;
};
