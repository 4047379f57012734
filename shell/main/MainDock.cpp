/*
 * The simple desktop, an MDI child holding two closable groups: a daily turnover line chart and a
 * message area of four lists (notices, memos, documents to audit, business summary). At its first
 * showing both date pairs are set from the server's day, the lists are filled and, with the right,
 * the chart is drawn. The query buttons reload a part for the dates its boxes hold. Clicking a row
 * opens a window with a query string handed over through Ctx, and every window made that way is
 * kept in m_opened and closed with the desktop.
 */
#include "shell/main/MainDock.h"
#include "core/data/PubUtils.h"
#include "core/reports/ChartTicks.h"
#include "core/data/Rights.h"
#include "core/windows/WindowCatalogue.h"
#include "core/reports/RootReport.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include <QApplication>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QTreeWidget>
#include <QValueAxis>
#include <QVBoxLayout>

HV_WINDOW(TfrmMainDock, "frmMainDock", WindowOpenMode::MdiChild, "", "N51");

namespace {

// A group box whose caption carries a close button; closed, it stays away
// until the desktop opens again.
QFrame* makeGroup(QWidget* parent, const char* name, const QString& caption, QVBoxLayout*& body)
{
    // Callers put their content into body, the returned inner layout, which takes the group's
    // spare height.
    auto* group = Named<QFrame>(parent, name);
    group->setFrameShape(QFrame::StyledPanel);
    auto* lay = new QVBoxLayout(group);
    lay->setContentsMargins(6, 4, 6, 6);
    auto* head = new QHBoxLayout;
    auto* title = new QLabel(caption, group);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    head->addWidget(title, 1);
    // The button's name is the group's with "Close" appended, e.g. "lgChartClose".
    auto* close = Named<QToolButton>(group, (QByteArray(name) + "Close").constData());
    close->setText(QStringLiteral("\u00d7"));
    close->setAutoRaise(true);
    close->setToolTip(tx("关闭", "Close"));
    // The frame is only hidden, never deleted, so its widgets and loaders keep working while it is
    // away.
    QObject::connect(close, &QToolButton::clicked, group, [group] { group->hide(); });
    head->addWidget(close);
    lay->addLayout(head);
    body = new QVBoxLayout;
    lay->addLayout(body, 1);
    return group;
}

// A date pair with its "查询" button on one row.
QPushButton* dateRow(QWidget* parent, QVBoxLayout* into, DateBox*& begin, DateBox*& end, const char* beginName,
                     const char* endName, const char* buttonName)
{
    auto* row = new QHBoxLayout;
    auto dated = [&](const QString& caption, const char* name) {
        auto* label = new QLabel(caption, parent);
        auto* box = Named<DateBox>(parent, name);
        label->setBuddy(box);
        row->addWidget(label);
        row->addWidget(box);
        return box;
    };
    begin = dated(tx("开始时间：", "Begin:"), beginName);
    // The leading spaces set the end pair apart from the begin pair on the shared row.
    end = dated(tx("   结束时间：", "   End:"), endName);
    auto* button = Named<QPushButton>(parent, buttonName);
    button->setText(tx("查询", "Query"));
    row->addWidget(button);
    row->addStretch(1);
    into->addLayout(row);
    return button;
}

// A report-style list under its caption: caption column, a second text
// column and the row's key in a hidden third column (two columns for the
// summary).
QTreeWidget* list(QWidget* parent, QGridLayout* grid, int at, const char* name, const QString& caption, bool summary)
{
    auto* box = new QVBoxLayout;
    box->addWidget(new QLabel(caption, parent));
    auto* l = Named<QTreeWidget>(parent, name);
    l->setRootIsDecorated(false);
    l->setHeaderHidden(true);
    // Summary rows are caption and value only: the caption stretches and the value keeps 60
    // pixels.
    l->setColumnCount(summary ? 2 : 3);
    l->header()->setStretchLastSection(false);
    if (summary) {
        l->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        l->setColumnWidth(1, 60);
    } else {
        l->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        l->header()->setSectionResizeMode(1, QHeaderView::Stretch);
        l->setColumnHidden(2, true);
    }
    box->addWidget(l);
    // Lists fill the grid two to a row: at 0 goes to (0,0), 1 to (0,1), 2 to (1,0) and 3 to (1,1).
    grid->addLayout(box, at / 2, at % 2);
    return l;
}

// Appends one item per row without clearing, so LoadNotices can fill one list from several
// sources; callers clear first.
void fill(QTreeWidget* l, const QList<desk::ListRow>& rows)
{
    for (const desk::ListRow& r : rows)
        new QTreeWidgetItem(l, {r.caption, r.text, r.key});
}

// The key sits in the hidden third column; a null item, or a two-column summary row, gives an
// empty key.
QString keyOf(QTreeWidgetItem* item) { return item ? item->text(2) : QString(); }

// The day a box holds; null when blank.
QDate dayOf(const DateBox* box) { return box->isBlank() ? QDate() : box->date(); }

// Both boxes must hold a day; one blank box shows the message and stops the query.
bool validPair(const DateBox* begin, const DateBox* end)
{
    if (!begin->isBlank() && !end->isBlank())
        return true;
    ShowInfoMsg(tx("请选择开始日期和结束日期！", "Please choose the beginning date and ending date!"));
    return false;
}

} // namespace

TfrmMainDock::TfrmMainDock(QWidget* parent) : TfrmRootMDI(parent, QStringLiteral("frmMainDock"))
{
    // The chart group comes first, then the messages; each takes an equal share of the height.
    setWindowTitle(tx("简易桌面", "Simple Desktop"));

    QVBoxLayout* chartBody = nullptr;
    lgChart = makeGroup(this, "lgChart", tx("日营业额曲线图", "Daily Turnover"), chartBody);
    btSQuery = dateRow(lgChart, chartBody, dtSBeginDate, dtSEndDate, "dtSBeginDate", "dtSEndDate", "btSQuery");
    auto* chart = new QChart;
    chart->legend()->hide();
    dbChartLine = Named<QChartView>(lgChart, "dbChartLine", chart);
    dbChartLine->setRenderHint(QPainter::Antialiasing);
    dbChartLine->setMinimumHeight(200);
    chartBody->addWidget(dbChartLine, 1);
    m_body->addWidget(lgChart, 1);

    QVBoxLayout* messagesBody = nullptr;
    lgMessages = makeGroup(this, "lgMessages", tx("系统消息", "System Messages"), messagesBody);
    btQuery = dateRow(lgMessages, messagesBody, dtBeginDate, dtEndDate, "dtBeginDate", "dtEndDate", "btQuery");
    auto* grid = new QGridLayout;
    cxListView2 = list(lgMessages, grid, 0, "cxListView2", tx("公告信息", "Notices"), false);
    cxListView3 = list(lgMessages, grid, 1, "cxListView3", tx("个人备忘录", "Memos"), false);
    cxListView9 = list(lgMessages, grid, 2, "cxListView9", tx("待审核单据", "Documents to Audit"), false);
    cxListView5 = list(lgMessages, grid, 3, "cxListView5", tx("经营情况", "Business Summary"), true);
    messagesBody->addLayout(grid, 1);
    m_body->addWidget(lgMessages, 1);

    // Every handler runs under Guarded so a failing query or click does not escape the signal.
    connect(btSQuery, &QPushButton::clicked, this, [this] { Guarded([this] { ChartQueryClick(); }); });
    connect(btQuery, &QPushButton::clicked, this, [this] { Guarded([this] { MessageQueryClick(); }); });
    connect(cxListView2, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { Guarded([&] { NoticeClick(i); }); });
    connect(cxListView3, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { Guarded([&] { MemoClick(i); }); });
    connect(cxListView9, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { Guarded([&] { PendingClick(i); }); });
}

// ---- showing and the two queries --------------------------------------------------

void TfrmMainDock::FormShow()
{
    // Set up once: the MDI area shows a child again when the main window
    // itself comes up.
    if (m_shown)
        return;
    // Set before the base FormShow runs so a nested show does not set up twice.
    m_shown = true;
    TfrmRootMDI::FormShow();
    // When viewRightMissing reports true, nothing is loaded and the date boxes keep their initial
    // content.
    if (viewRightMissing())
        return;
    // Both pairs cover the server's day and the 15 days before it, 16 days inclusive.
    const QDate day = GetServerTime().date();
    for (DateBox* b : {dtBeginDate, dtSBeginDate})
        b->setDate(day.addDays(-15));
    for (DateBox* b : {dtEndDate, dtSEndDate})
        b->setDate(day);
    loadMessages();
    // The messages are already loaded; without SeeMonthMoney the chart group is hidden and never
    // queried.
    if (!CheckModuleRight(QStringLiteral("SeeMonthMoney"))) {
        lgChart->hide();
        return;
    }
    loadChart();
}

void TfrmMainDock::loadMessages()
{
    // One failing part leaves the others working.
    Guarded([this] { LoadMemos(); });
    Guarded([this] { LoadNotices(); });
    Guarded([this] { LoadPendingOrders(); });
    // Without SeeShopMoney the summary list is neither cleared nor filled.
    if (CheckModuleRight(QStringLiteral("SeeShopMoney")))
        Guarded([this] { LoadSalesSummary(); });
}

void TfrmMainDock::loadChart()
{
    // Unbinding first removes the old axes and points; without it each query would pile new axes
    // and points onto the last.
    UnbindLineChart();
    m_points = desk::DailyTurnover(dayOf(dtSBeginDate), dayOf(dtSEndDate));
    BindLineChart();
}

// A query runs on the dates its boxes hold, never past a refused one.
void TfrmMainDock::ChartQueryClick()
{
    // validPair is asked only once DatesTaken has returned true, so its message never follows a
    // refusal.
    if (DatesTaken() && validPair(dtSBeginDate, dtSEndDate))
        loadChart();
}

void TfrmMainDock::MessageQueryClick()
{
    if (DatesTaken() && validPair(dtBeginDate, dtEndDate))
        loadMessages();
}

// ---- loaders ----------------------------------------------------------------------

void TfrmMainDock::LoadPendingOrders()
{
    cxListView9->clear();
    fill(cxListView9, desk::PendingOrders(dayOf(dtBeginDate), dayOf(dtEndDate)));
}

void TfrmMainDock::LoadMemos()
{
    cxListView3->clear();
    fill(cxListView3, desk::Memos(Ctx.CurUserNo, dayOf(dtBeginDate), dayOf(dtEndDate)));
}

void TfrmMainDock::LoadNotices()
{
    cxListView2->clear();
    // Three sources fill the same list in turn: stock alarms, bulletins for the dates, then
    // birthdays within Ctx.AlarmBeforeDay days of the server's day; one that fails leaves the rows
    // of the others.
    Guarded([this] { LoadStockAlarms(); });
    Guarded([this] { fill(cxListView2, desk::Bulletins(dayOf(dtBeginDate), dayOf(dtEndDate))); });
    Guarded([this] { fill(cxListView2, desk::Birthdays(GetServerTime().date(), Ctx.AlarmBeforeDay)); });
}

void TfrmMainDock::LoadStockAlarms()
{
    // The overstock is counted on the second session while the shortage is
    // counted here; without that session, here after the shortage.
    std::future<int> over;
    // When there is no side session, or starting the count fails, over stays invalid and the
    // overstock is counted here.
    if (Connection* side = sideSession())
        Guarded([&] { over = desk::CountStockAlarm(*side, desk::StockAlarmSql(false)); });
    for (bool shortage : {true, false}) {
        Guarded([&] {
            // The shortage always runs here; the overstock takes the side count, where get waits
            // for it, or counts here when none was started. A row with an empty key has nothing to
            // show and is skipped.
            const desk::ListRow row = shortage || !over.valid() ? desk::StockAlarm(shortage)
                                                                 : desk::StockAlarm(false, over.get());
            if (!row.key.isEmpty())
                fill(cxListView2, {row});
        });
    }
}

TfrmMainDock::~TfrmMainDock() = default;

Connection* TfrmMainDock::sideSession()
{
    // It would not see what the shared connection has not committed yet.
    if (Db().inTransaction())
        return nullptr;
    // An open side connection is reused only while it points at the same database as the shared
    // one; otherwise a new one named "desktop" is opened with the shared connection's parameters.
    if (m_side && m_side->isOpen() && m_side->databaseName() == Db().databaseName())
        return m_side.get();
    m_side = std::make_unique<Connection>(QStringLiteral("desktop"));
    // A failed open leaves no side session, and the caller counts on the shared connection.
    if (!m_side->open(Db().params()))
        m_side.reset();
    return m_side.get();
}

void TfrmMainDock::LoadSalesSummary()
{
    cxListView5->clear();
    fill(cxListView5, desk::SalesSummary(dayOf(dtBeginDate), dayOf(dtEndDate), Ctx.PosFlag));
}

// ---- the chart ----------------------------------------------------------------------

void TfrmMainDock::BindLineChart()
{
    QChart* chart = dbChartLine->chart();
    // The series is made once and kept across queries; only its points and the axes are replaced.
    if (!m_series) {
        m_series = new QLineSeries;
        chart->addSeries(m_series);
    }
    QPen pen(Qt::red);
    pen.setWidth(2);
    m_series->setPen(pen);
    m_series->setPointLabelsVisible(true);
    m_series->setPointLabelsFormat(QStringLiteral("@yPoint"));
    QStringList days;
    double top = 0;
    for (int i = 0; i < m_points.size(); ++i) {
        // Points are placed at their index i and the x axis names the categories by day, so the
        // two line up by position.
        days << m_points[i].day.toString(QStringLiteral("yyyy-MM-dd"));
        m_series->append(i, m_points[i].amount);
        top = std::max(top, m_points[i].amount);
    }
    auto* x = new QBarCategoryAxis;
    x->setObjectName(QStringLiteral("ChartDays"));
    x->append(days);
    auto* y = new QValueAxis;
    // The y range runs from zero to a tenth above the largest amount, rounded by SetRoundRange;
    // e.g. a top of 500 asks for 550. With no positive amount it is 0 to 1.
    SetRoundRange(y, 0, top > 0 ? top * 1.1 : 1);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    m_series->attachAxis(x);
    m_series->attachAxis(y);
}

void TfrmMainDock::UnbindLineChart()
{
    QChart* chart = dbChartLine->chart();
    // Every axis is removed and deleted, since BindLineChart makes new ones on each query.
    for (QAbstractAxis* a : chart->axes()) {
        chart->removeAxis(a);
        delete a;
    }
    // Any series other than the kept one is removed and deleted, and the kept one loses only its
    // points.
    for (QAbstractSeries* s : chart->series())
        if (s != m_series) {
            chart->removeSeries(s);
            delete s;
        }
    if (m_series)
        m_series->clear();
}

// ---- clicks --------------------------------------------------------------------------

void TfrmMainDock::NoticeClick(QTreeWidgetItem* item)
{
    const QString key = keyOf(item);
    if (key.isEmpty())
        return;
    // These two keys are the stock alarm rows and open the shortage or overstock report.
    if (key == QLatin1String("lack") || key == QLatin1String("Over")) {
        const QString form = key == QLatin1String("lack") ? QStringLiteral("frmQryCKGoodsLack")
                                                          : QStringLiteral("frmQryCKOverTotal");
        // An open report is restored; only one made here belongs to the desktop.
        const bool open = FormExists(form);
        QWidget* w = WindowCatalogue::open(form, this);
        if (!open)
            m_opened.add(w);
    } else if (key.startsWith(QLatin1String("BH:"))) {
        openHandedOver(QStringLiteral("frmCardsInfo"), QStringLiteral(" CardsCode= ") + QuotedStr(key.mid(3)));
    } else {
        openHandedOver(QStringLiteral("frmAfficheInfo"), QStringLiteral(" AfficheNo=") + QuotedStr(key));
    }
}

void TfrmMainDock::MemoClick(QTreeWidgetItem* item)
{
    const QString key = keyOf(item);
    if (!key.isEmpty())
        openHandedOver(QStringLiteral("frmFZMemory"), QStringLiteral(" FZMemoryNo=") + QuotedStr(key));
}

void TfrmMainDock::PendingClick(QTreeWidgetItem* item)
{
    // Rows with an empty first column open nothing; the window opened for the key joins the
    // desktop's own.
    if (item && !item->text(0).isEmpty())
        m_opened.add(TfrmRootReport::OpenPendingOfKind(this, keyOf(item)));
}

QWidget* TfrmMainDock::openHandedOver(const QString& form, const QString& passed)
{
    // A form the catalogue does not know gives null and leaves Ctx untouched.
    if (!WindowCatalogue::find(form))
        return nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        auto* open = qobject_cast<TfrmRoot*>(w);
        // Only the first visible window of that form is closed so it can reopen with the new
        // query.
        if (!open || open->objectName() != form || open->isHidden())
            continue;
        // The pointer tells whether the window was deleted during its Close; if it still stands
        // visible, the open is given up.
        QPointer<TfrmRoot> alive(open);
        if (!open->Close() && alive && !alive->isHidden())
            return nullptr;
        break;
    }
    Ctx.PassedQueryStr = passed;
    Ctx.PassedQueryTarget = form;
    // The handed-over query is cleared once the open returns or throws, so no later open picks it
    // up.
    const auto cleared = qScopeGuard([] {
        Ctx.PassedQueryStr.clear();
        Ctx.PassedQueryTarget.clear();
    });
    return m_opened.add(WindowCatalogue::open(form, this));
}

bool TfrmMainDock::FormCloseQuery()
{
    // The windows it opened are its own and close with it.
    return m_opened.closeAll() && TfrmRootMDI::FormCloseQuery();
}
