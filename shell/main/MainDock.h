#pragma once
#include "core/windows/RootFamily.h"
#include "shell/main/DesktopRules.h"
#include <QPointer>
#include <memory>

class Connection;
class DateBox;

class QChart;
class QChartView;
class QFrame;
class QLineSeries;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The desktop: for a range of days, the operator's memos, bulletins, stock
// alarms and birthdays, the documents waiting for audit, a business summary
// and a chart of daily delivery turnover. Each list row opens the window of
// its details; those windows close with the desktop. Its figures come from
// DesktopRules.
class TfrmMainDock : public TfrmRootMDI {
    Q_OBJECT
public:
    explicit TfrmMainDock(QWidget* parent = nullptr);
    ~TfrmMainDock() override;

    // The two groups, boxes with a close button of their own.
    QFrame* lgChart;
    QFrame* lgMessages;
    DateBox *dtSBeginDate, *dtSEndDate, *dtBeginDate, *dtEndDate;
    QPushButton *btSQuery, *btQuery;
    QChartView* dbChartLine;
    // Notices, memos, documents waiting for audit, business summary.
    QTreeWidget *cxListView2, *cxListView3, *cxListView9, *cxListView5;

    virtual void BindLineChart();
    virtual void UnbindLineChart();

    void LoadMemos();
    void LoadNotices();
    void LoadStockAlarms();
    void LoadPendingOrders();
    void LoadSalesSummary();

    // The two "查询" buttons.
    void ChartQueryClick();
    void MessageQueryClick();
    // Clicks on the rows of the three lists.
    void NoticeClick(QTreeWidgetItem* item);
    void MemoClick(QTreeWidgetItem* item);
    void PendingClick(QTreeWidgetItem* item);

    // The windows this desktop opened that are still open.
    QList<QWidget*> openedWindows() const { return m_opened.open(); }

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    QSize sizeHint() const override { return {900, 620}; }

private:
    // The messages group's loaders, each in its own guard.
    void loadMessages();
    void loadChart();
    // Opens form with the hand-over condition passed, an open instance
    // closed first; null when no such window is registered.
    QWidget* openHandedOver(const QString& form, const QString& passed);
    // A second session of the same login for the overstock count, opened at
    // first use; null inside a transaction or when it cannot open.
    Connection* sideSession();

    QLineSeries* m_series = nullptr;
    QList<desk::DayAmount> m_points;
    bool m_shown = false;
    OwnedWindows m_opened;
    std::unique_ptr<Connection> m_side;
};
