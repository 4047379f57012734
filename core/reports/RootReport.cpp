/*
 * Registers query windows from definition rows and builds each one: a toolbar, a filter panel made
 * from the row's controls, a line that explains the current condition, and a read-only grid. A
 * query puts the fixed and variable conditions into the stored SQL through ReportCondition and
 * FormatSQL. The variable condition comes from the filter panel, the advanced dialog or a period
 * shortcut, while windows with parameters open the SQL with a parameter map instead. Drill-downs
 * open another window through HandOverTo, which passes the condition in the shared Ctx and the
 * s_handOverNext flag and clears both when it returns. IniForm loads the SQL that every query
 * needs and opens the first rows.
 */
#include "core/reports/RootReport.h"
#include "core/data/BusinessHelpers.h"
#include "core/data/FilterString.h"
#include "core/windows/Lookups.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/windows/TypeBase.h"
#include "core/windows/WindowCatalogue.h"
#include "core/printing/XlsExport.h"
#include "core/data/OrderKinds.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include "platform/grid/DBGrid.h"
#include "platform/report/Report.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "core/reports/ReportFilter.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>
#include <deque>

namespace {

// Kept rows live in a deque so that the reference each registered factory captures stays valid as
// more rows are pushed, whereas a vector's growth would move them.
std::deque<QueryWindowDef>& rows()
{
    static std::deque<QueryWindowDef> r;
    return r;
}
// A second, contiguous copy of every row in registration order, returned by QueryWindowRows.
std::vector<QueryWindowDef>& rowList()
{
    static std::vector<QueryWindowDef> r;
    return r;
}

// The next report window is created for a drill-down: it opens on the
// handed-over query only, not on its own default condition first.
bool s_handOverNext = false;

// The hand-over values of one drill-down, cleared however it ends.
struct HandOver {
    HandOver(const QString& orderNo)
    {
        Ctx.OpenOrderNo = orderNo;
    }
    // Runs on every return from HandOverTo, so a passed condition lives only while the new window
    // is opened and prepared, and no later window picks it up.
    ~HandOver()
    {
        Ctx.PassedQueryStr.clear();
        Ctx.PassedQueryExplain.clear();
        Ctx.OpenOrderNo.clear();
        s_handOverNext = false;
    }
};

// The first shown window of the root window class whose object name matches, ignoring case; hidden
// windows count as not open.
TfrmRoot* openWindow(const QString& formName)
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* r = qobject_cast<TfrmRoot*>(w))
            if (r->objectName().compare(formName, Qt::CaseInsensitive) == 0 && !r->isHidden())
                return r;
    return nullptr;
}

// Kinds 8, 9 and 10 pick from a category tree (frmSupplierType, frmClientTpye and frmGoodsType)
// and keep a code besides the name shown.
bool isCategoryKind(int kind) { return kind == 8 || kind == 9 || kind == 10; }

} // namespace

bool RegisterQueryWindow(const QueryWindowDef& def, std::function<TfrmRootReport*(QWidget*, const QueryWindowDef&)> make,
                         const char* madeClass)
{
    rows().push_back(def);
    rowList().push_back(def);
    // The factory refers to the deque entry rather than the argument, because the entry outlives
    // this call.
    const QueryWindowDef& kept = rows().back();
    // The factory names the C++ class; a row without one of its own is the
    // query window class itself.
    const char* cls = !make ? "TfrmRootReport" : madeClass ? madeClass : kept.className;
    return WindowCatalogue::add(WindowClassInfo{kept.formName, cls,
                                                WindowOpenMode::MdiChild, kept.formName,
                                                kept.menu, [&kept, make](QWidget* parent) -> QWidget* {
                                                    // Without a factory the window is the plain query
                                                    // window built on the kept row.
                                                    return make ? make(parent, kept) : new TfrmRootReport(parent, kept);
                                                }});
}

const std::vector<QueryWindowDef>& QueryWindowRows() { return rowList(); }

// ---- the window ---------------------------------------------------------------

TfrmRootReport::TfrmRootReport(QWidget* parent, const QueryWindowDef& def)
    : TfrmRootMDI(parent, QString::fromLatin1(def.formName)), m_def(def)
{
    // The flag is read once and cleared at once, so only the window that HandOverTo opens sees it,
    // not any window this one creates.
    m_handOver = s_handOverNext;
    s_handOverNext = false;
    setWindowTitle(tx(def.zh, def.en));
    // An empty English log name leaves the default in place.
    if (*def.logNameEn)
        SetEnglishLogName(QString::fromUtf8(def.logNameEn));
    if (suiForm1Title)
        suiForm1Title->setText(windowTitle());
    dtsReport = new DataSet(this);
    dtsReport->setObjectName(QStringLiteral("dtsReport"));
    // The print data set is the report data set itself.
    frDBDataSet1 = dtsReport;
    strMDataSQL = QString::fromLatin1(def.sqlKey);
    intViewFormType = def.viewType;
    strFixQueryStr = QString::fromUtf8(def.fixedCondition);
    // In an English build the English footer list is used when it has entries; InitFooterSums
    // treats the first name as the caption column and the rest as summed.
    for (const char* f : Build::english() && !def.footerEn.empty() ? def.footerEn : def.footer)
        slstSumFields << QString::fromLatin1(f);
    // Built before the month dates below, because those are written into the period boxes that
    // buildWindow creates.
    buildWindow();

    // Windows with a period open on the current month.
    if (*def.dateField && !def.parameters) {
        const auto [begin, end] = setMonthDates();
        // The kept condition covers the same first and last day the boxes now show, wrapped in
        // parentheses like the conditions of the other paths.
        strQuerystr = QLatin1Char('(') + DayRangeCondition(QString::fromLatin1(def.dateField), begin, end) + QLatin1Char(')');
        strQueryExplain = tx("【 时间段:本月 】", def.monthExplainEn);
    }
}

TfrmRootReport::~TfrmRootReport() = default;

void TfrmRootReport::buildWindow()
{
    suitbHead = Named<QToolBar>(suiForm1, "suitbHead");
    m_body->addWidget(suitbHead);
    auto button = [this](const char* objName, QAction* a, const QString& caption) {
        return AddToolButton(suitbHead, objName, a, caption);
    };
    // The advanced-search button runs bQuery on a click and offers the simple and advanced modes
    // on its arrow.
    suitbAdd = button("suitbAdd", bQuery, tx("高级查询", "Advanced Search"));
    suiQaueryType = Named<QMenu>(this, "suiQaueryType");
    QAction* n8 = suiQaueryType->addAction(tx("简单查询", "Quik Search"));
    n8->setObjectName(QStringLiteral("N8"));
    QAction* n9 = suiQaueryType->addAction(tx("高级查询", "Advanced Search"));
    n9->setObjectName(QStringLiteral("N9"));
    suitbAdd->setMenu(suiQaueryType);
    suitbAdd->setPopupMode(QToolButton::MenuButtonPopup);
    bbtCC = button("bbtCC", bOtherC, tx("时间段", "Time"));
    suipopDateTime = Named<QMenu>(this, "suipopDateTime");
    const std::pair<const char*, std::pair<const char*, const char*>> periods[] = {
        {"N1", {"今   天", "Today"}},     {"N2", {"本   周", "This week"}},  {"N3", {"上   周", "Last week"}},
        {"N6", {"本   月", "This month"}}, {"N7", {"上   月", "Last month"}}, {"N4", {"本   年", "This year"}},
        {"N5", {"上   年", "Last year"}}};
    // Each period item hands its own name, N1 to N7, to periodClick, where PeriodOf turns it into
    // days.
    for (const auto& [item, caption] : periods) {
        QAction* a = suipopDateTime->addAction(tx(caption.first, caption.second));
        a->setObjectName(QString::fromLatin1(item));
        const QString name = QString::fromLatin1(item);
        connect(a, &QAction::triggered, this, [this, name] { GuardedAction([this, name] { periodClick(name); }); });
    }
    bbtCC->setMenu(suipopDateTime);
    bbtCC->setPopupMode(QToolButton::InstantPopup);
    suitbHead->addSeparator();
    bbtBB = button("bbtBB", bOtherB, tx("刷新", "Refresh"));
    bbtAA = button("bbtAA", bOtherA, tx("隐藏说明框", "Hide Condition"));
    suitbHead->addSeparator();
    suitbPrint = button("suitbPrint", bPrint, tx("打   印", "Print"));
    suitbPrint->setMenu(suiPrintMenu);
    suitbPrint->setPopupMode(QToolButton::MenuButtonPopup);
    suitbExcel = button("suitbExcel", bExcel, tx("导    出", "Export"));
    tbWord = button("tbWord", nullptr, QString());
    tbB = button("tbB", nullptr, tx("明  细", "List"));
    tbC = button("tbC", nullptr, tx("单据", "Bill"));
    suitbQuit = button("suitbQuit", bQuit, tx("退 出", "exit"));
    // These three start hidden; IniForm shows tbB for view type 1 and tbC for view type 2, and
    // nothing here shows tbWord.
    for (QToolButton* b : {tbWord, tbB, tbC})
        for (QAction* a : suitbHead->actions())
            if (suitbHead->widgetForAction(a) == b)
                a->setVisible(false);

    buildPanel();

    pnlQueryExplain = Named<QWidget>(suiForm1, "pnlQueryExplain");
    auto* explain = new QHBoxLayout(pnlQueryExplain);
    explain->setContentsMargins(4, 0, 4, 0);
    explain->addWidget(new QLabel(tx("查询条件：", "Condition of query:"), pnlQueryExplain));
    lblExplain = Named<QLabel>(pnlQueryExplain, "lblExplain");
    explain->addWidget(lblExplain, 1);
    m_body->addWidget(pnlQueryExplain);

    // The grid is read-only, with whole-row selection, row numbers and sorting by a click on a
    // column title.
    dbgReport = Named<DBGrid>(suiForm1, "dbgReport");
    dbgReport->setDataSet(dtsReport);
    dbgReport->setReadOnly(true);
    dbgReport->setRowSelect(true);
    dbgReport->setRowNumbers(true);
    dbgReport->setTitleSort(true);
    DrawSerialTitle(dbgReport);
    dbgReport->setPopupMenu(suiDetailMenu);
    m_body->addWidget(dbgReport, 1);
    // The column menu reads strMDataSQL each time it is used, so it follows the current module
    // key.
    const auto [n10, edtColumn] = AddColumnMenuItems(dbgReport, [this] { return strMDataSQL; },
                                                     tx("保存列界面", "Save interface"), nullptr,
                                                     tx("修改模块列", "Set Columns"));
    n10->setObjectName(QStringLiteral("N10"));
    edtColumn->setObjectName(QStringLiteral("NEdtColumn"));

    auto on = [this](QAction* a, void (TfrmRootReport::*fn)()) {
        connect(a, &QAction::triggered, this, [this, fn] { GuardedAction([this, fn] { (this->*fn)(); }); });
    };
    on(bQuery, &TfrmRootReport::bQueryExecute);
    on(n8, &TfrmRootReport::N8Click);
    on(n9, &TfrmRootReport::N9Click);
    on(bOtherA, &TfrmRootReport::bOtherAExecute);
    on(bOtherB, &TfrmRootReport::bOtherBExecute);
    on(bExcel, &TfrmRootReport::bExcelExecute);
    on(bQuit, &TfrmRootReport::bQuitExecute);
    // The List and Bill buttons and a double click on a row or on the blank area all go to the
    // virtual dbgReportDblClick, which derived windows can replace.
    connect(tbB, &QToolButton::clicked, this, [this] { GuardedAction([this] { dbgReportDblClick(); }); });
    connect(tbC, &QToolButton::clicked, this, [this] { GuardedAction([this] { dbgReportDblClick(); }); });
    connect(dbgReport, &DBGrid::cellDoubleClicked, this, [this] { GuardedAction([this] { dbgReportDblClick(); }); });
    connect(dbgReport, &DBGrid::blankDoubleClicked, this, [this] { GuardedAction([this] { dbgReportDblClick(); }); });
    // A query runs on the dates its boxes hold, never past a refused one.
    connect(suiBtQuery, &QPushButton::clicked, this, [this] { GuardedAction([this] {
        if (DatesTaken())
            suiBtQueryClick();
    }); });
    // Last, so that every box and button of the filter panel already exists.
    bindPickers();
}

void TfrmRootReport::buildPanel()
{
    pnlSimpleQuery = Named<QWidget>(suiForm1, "pnlSimpleQuery");
    pnlSimpleQuery->setMinimumHeight(54);
    // The conditions wrap onto more rows rather than squeeze in a narrow window.
    auto* row = new FlowLayout(pnlSimpleQuery);
    row->setContentsMargins(4, 2, 4, 2);
    // One widget per control row, in the row's order; FillSimpleQueryFilter later reads them back
    // in this same order.
    for (const ReportControlDef& c : m_def.controls) {
        const QString caption = tx(c.zh, c.en);
        QLabel* label = nullptr;
        // Check boxes and buttons carry their caption themselves, so only the other controls get a
        // label before them.
        if (!caption.isEmpty() && c.type != ReportControlDef::Type::Check && c.type != ReportControlDef::Type::Button) {
            label = new QLabel(caption, pnlSimpleQuery);
            row->addWidget(label);
        }
        QWidget* w = nullptr;
        switch (c.type) {
        case ReportControlDef::Type::Edit:
            w = Named<QLineEdit>(pnlSimpleQuery, c.name);
            break;
        case ReportControlDef::Type::Date:
            // A date edit with a calendar; left blank it adds no condition.
            w = Named<DateBox>(pnlSimpleQuery, c.name);
            break;
        case ReportControlDef::Type::Combo: {
            auto* box = Named<QComboBox>(pnlSimpleQuery, c.name);
            // An empty first item: a box left on it gives an empty value, which adds no condition.
            box->addItem(QString());
            for (const char* item : Build::english() && !c.itemsEn.empty() ? c.itemsEn : c.items)
                box->addItem(QString::fromUtf8(item));
            w = box;
            break;
        }
        case ReportControlDef::Type::Check:
            w = Named<QCheckBox>(pnlSimpleQuery, c.name);
            static_cast<QCheckBox*>(w)->setText(caption);
            break;
        case ReportControlDef::Type::Button:
            w = Named<QPushButton>(pnlSimpleQuery, c.name);
            static_cast<QPushButton*>(w)->setText(caption.isEmpty() ? QStringLiteral("...") : caption);
            break;
        }
        // Hint, HelpKeyword, Tag and HelpContext hold the field, caption, operator code and picker
        // kind; the filter, the pickers and the period boxes all find their controls through these
        // properties.
        w->setProperty("Hint", QString::fromLatin1(c.field));
        w->setProperty("HelpKeyword", caption);
        w->setProperty("Tag", c.code);
        w->setProperty("HelpContext", c.kind);
        row->addWidget(w);
        // A hidden control is still created and still read into the filter, so code can set a
        // condition through it.
        if (c.hidden) {
            w->hide();
            if (label)
                label->hide();
        }
    }
    suiBtQuery = Named<QPushButton>(pnlSimpleQuery, "suiBtQuery");
    suiBtQuery->setText(tx("查 询", "Search"));
    suiBtQuery->setAutoDefault(false);
    row->addWidget(suiBtQuery);
    m_body->addWidget(pnlSimpleQuery);
}

// Finds a widget by object name anywhere below the filter panel; null when no control has that
// name.
QWidget* TfrmRootReport::control(const QString& name) const { return pnlSimpleQuery->findChild<QWidget*>(name); }

// ---- value pickers --------------------------------------------------------------

void TfrmRootReport::bindPickers()
{
    // Only line edits with a picker kind get the filter, installed on this window, which handles
    // their events in eventFilter.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e->property("HelpContext").toInt() != 0)
            e->installEventFilter(this);
    // A button with a picker kind opens the same picker as its box and fills every box of that
    // kind.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        const int kind = b->property("HelpContext").toInt();
        if (kind != 0)
            connect(b, &QPushButton::clicked, this, [this, kind] { GuardedAction([this, kind] { pick(kind); }); });
    }
}

// A date box is tried before a plain line edit; any other control, or a missing name, reads as
// empty.
QString TfrmRootReport::editText(const char* name) const
{
    QWidget* w = control(QString::fromLatin1(name));
    if (auto* d = qobject_cast<DateBox*>(w))
        return d->text();
    auto* e = qobject_cast<QLineEdit*>(w);
    return e ? e->text() : QString();
}

// Writing to a missing name, or to a control of another type, does nothing.
void TfrmRootReport::setEditText(const char* name, const QString& text)
{
    QWidget* w = control(QString::fromLatin1(name));
    if (auto* d = qobject_cast<DateBox*>(w))
        d->setText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
}

// The first date box directly on the panel whose Tag equals Tag; empty when there is none.
QString TfrmRootReport::periodDate(int Tag) const
{
    for (DateBox* d : pnlSimpleQuery->findChildren<DateBox*>(Qt::FindDirectChildrenOnly))
        if (d->property("Tag").toInt() == Tag)
            return d->text();
    return {};
}

// The month around the server's time, not the local clock, in yyyy-MM-dd; the boxes are set and
// the same two strings are returned.
std::pair<QString, QString> TfrmRootReport::setMonthDates()
{
    const QDateTime now = GetServerTime();
    const QString begin = GetMonthBegin(0, now).date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString end = GetMonthEnd(0, now).date().toString(QStringLiteral("yyyy-MM-dd"));
    setPeriodDates(begin, end);
    return {begin, end};
}

void TfrmRootReport::setPeriodDates(const QString& Begin, const QString& End)
{
    for (DateBox* d : pnlSimpleQuery->findChildren<DateBox*>(Qt::FindDirectChildrenOnly)) {
        const int tag = d->property("Tag").toInt();
        // Tag 31 takes Begin and tag 32 takes End; other date boxes keep their text.
        if (tag == 31 || tag == 32)
            d->setText(tag == 31 ? Begin : End);
    }
}

bool TfrmRootReport::eventFilter(QObject* obj, QEvent* e)
{
    // Every window sees every event first: only its own boxes are its to pick for.
    if (auto* edit = qobject_cast<QLineEdit*>(obj); edit && isAncestorOf(edit)) {
        const int kind = edit->property("HelpContext").toInt();
        const bool enter = e->type() == QEvent::KeyPress
                           && (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return
                               || static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter);
        // Return, Enter or a double click on a box with a picker kind opens the picker; returning
        // true swallows the event so the key goes no further.
        if (kind != 0 && (enter || e->type() == QEvent::MouseButtonDblClick)) {
            Guarded([this, kind] { pick(kind); });
            return true;
        }
    }
    return TfrmRootMDI::eventFilter(obj, e);
}

void TfrmRootReport::pick(int Kind)
{
    QString text;
    // A category tree fills the box with the chosen name and keeps its code in the member for that
    // kind; a tree closed without a choice clears both.
    if (isCategoryKind(Kind)) {
        const char* form = Kind == 8 ? "frmSupplierType" : Kind == 9 ? "frmClientTpye" : "frmGoodsType";
        std::unique_ptr<QWidget> w(WindowCatalogue::create(QString::fromLatin1(form), this));
        auto* tree = qobject_cast<TfrmTypeBase*>(w.get());
        // A window that is not a TfrmTypeBase opens nothing and changes nothing.
        if (!tree)
            return;
        tree->exec();
        const bool chosen = !tree->strReturnTypeNo.isEmpty();
        text = chosen ? tree->strReturnTypeName : QString();
        QString& code = Kind == 8 ? strSupplierTypeNo : Kind == 9 ? strClientTypeNo : strGoodsTypeNo;
        code = chosen ? tree->strReturnAutoCode : QString();
    } else {
        DataSet ds;
        QString column;
        switch (Kind) {
        case 1:
            LookupSupplier(QStringLiteral("SupplierName"), {}, {}, ds), column = QStringLiteral("SupplierName");
            break;
        case 2:
            LookupClient(QStringLiteral("ClientName"), {}, {}, ds), column = QStringLiteral("ClientName");
            break;
        case 3:
        // Kinds 31 and 32 pick a store, as kind 3 does.
        case 31:
        case 32:
            LookupStore(QStringLiteral("StoreName"), {}, {}, ds), column = QStringLiteral("StoreName");
            break;
        case 4:
            LookupRePay(QStringLiteral("AccSubjectName"), {}, {}, ds), column = QStringLiteral("AccSubjectName");
            break;
        case 5:
            LookupDepartment(ds), column = QStringLiteral("DepartMentName");
            break;
        case 6:
            LookupCounterman(QStringLiteral("EmployeeName"), {}, {}, ds), column = QStringLiteral("EmployeeName");
            break;
        case 60:
            LookupEmployee(QStringLiteral("EmployeeName"), {}, {}, ds), column = QStringLiteral("EmployeeName");
            break;
        case 7:
            LookupGoods(QStringLiteral("GoodsName"), {}, {}, ds), column = QStringLiteral("GoodsName");
            break;
        case 11:
            LookupExpense(QStringLiteral("ExpenseName"), {}, {}, ds), column = QStringLiteral("ExpenseName");
            break;
        case 12:
            LookupQTShop(QStringLiteral("SHopName"), {}, {}, ds), column = QStringLiteral("ShopName");
            break;
        case 13:
            LookupCashier(QStringLiteral("CashierName"), {}, {}, ds), column = QStringLiteral("CashierName");
            break;
        case 14:
            LookupShopTem(QStringLiteral("ShopTemName"), {}, {}, ds), column = QStringLiteral("ShopTemName");
            break;
        // An unknown kind returns before any box is touched.
        default:
            return;
        }
        // The current row's value of the named column; a lookup that gives no row or lacks the
        // column leaves the text empty, and that empty text clears the boxes below.
        if (ds.active() && !ds.isEmpty() && ds.findField(column))
            text = ds.value(column).toString();
    }
    // Every line edit of the same kind gets the text, not only the one that asked.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e->property("HelpContext").toInt() == Kind)
            e->setText(text);
}

// ---- opening and querying -----------------------------------------------------------

void TfrmRootReport::IniForm()
{
    TfrmRootMDI::IniForm();
    for (QAction* a : suitbHead->actions()) {
        if (suitbHead->widgetForAction(a) == tbB)
            a->setVisible(intViewFormType == 1);
        if (suitbHead->widgetForAction(a) == tbC)
            a->setVisible(intViewFormType == 2);
    }
    // An empty part becomes the always-true " 1=1 " so the condition built from it stays valid.
    if (strFixQueryStr.trimmed().isEmpty())
        strFixQueryStr = QStringLiteral(" 1=1 ");
    if (strQuerystr.trimmed().isEmpty())
        strQuerystr = QStringLiteral(" 1=1 ");
    strReportSQL.clear();
    GetDataSQL(strMDataSQL, strReportSQL);
    // Without a data SQL the window stops here: the grid is not set up, and every query returns at
    // once because strReportSQL stays empty.
    if (strReportSQL.isEmpty())
        return;
    GetSQLTableName(strReportSQL, strMTableName);
    // A parameter window waits for its values, and a window opened by HandOverTo waits for the
    // query its prepare step runs, so neither opens on its default condition.
    if (!m_def.parameters && !m_handOver)
        openReport(FormatSQL(strReportSQL, ReportCondition(strFixQueryStr, strQuerystr)));
    lblExplain->setText(strQueryExplain);
    initDbGrid(dbgReport, strMDataSQL);
    IniPrintMenu();
    // Without a footer list the footer row is hidden entirely.
    if (!slstSumFields.isEmpty())
        InitFooterSums();
    else
        dbgReport->setFooterVisible(false);
}

void TfrmRootReport::initDbGrid(DBGrid* Grid, const QString& DataNo)
{
    // Reset first, so a grid that now has two columns or fewer ends with none frozen; with more
    // than two, the first two stay fixed.
    Grid->setFrozenCols(0);
    TfrmRootMDI::initDbGrid(Grid, DataNo);
    if (Grid->columnCount() > 2)
        Grid->setFrozenCols(2);
}

void TfrmRootReport::InitFooterSums()
{
    // For a footer list A, B, C, column A shows the total caption and B and C show sums; names
    // match ignoring case, and a column in no list keeps its footer as it was.
    for (int i = 0; i < dbgReport->columnCount(); ++i) {
        DBGrid::Column& c = dbgReport->column(i);
        if (c.fieldName.compare(slstSumFields.value(0), Qt::CaseInsensitive) == 0) {
            c.footer = DBGrid::FooterKind::Text;
            c.footerText = tx("合计", "Total");
        } else if (slstSumFields.mid(1).contains(c.fieldName, Qt::CaseInsensitive)) {
            c.footer = DBGrid::FooterKind::Sum;
        }
    }
    dbgReport->applyColumns();
    dbgReport->setFooterVisible(true);
}

bool TfrmRootReport::openReport(const QString& Sql, const QVariantMap& Params)
{
    try {
        // A database error is shown and gives false, and afterOpen then does not run.
        dtsReport->reopen(Sql, Params);
    } catch (const DbError& e) {
        ShowErrorMsg(e.message());
        return false;
    }
    afterOpen();
    return true;
}

void TfrmRootReport::afterOpen()
{
    // HideCostColumns runs on every opening, then SetCostPriceView runs on up to three cost column
    // names of the row, with missing ones passed as empty strings.
    HideCostColumns(*dtsReport);
    QStringList cost;
    for (const char* c : m_def.costColumns)
        cost << QString::fromLatin1(c);
    if (!cost.isEmpty())
        SetCostPriceView(*dtsReport, cost.value(0), cost.value(1), cost.value(2));
}

QStringList TfrmRootReport::knownFields() const
{
    // The fields the filter may name: those of the panel's controls plus this module's rows of the
    // condition table, the English table in an English build.
    QStringList known;
    for (const ReportControlDef& c : m_def.controls)
        if (*c.field)
            known << QString::fromLatin1(c.field);
    DbResult q = Db().select(QStringLiteral("SELECT FieldsName FROM %1 WHERE ModuleNo = ?")
                                 .arg(Build::english() ? QStringLiteral("XTFConditionE") : QStringLiteral("XTFCondition")),
                             {strModuleNo});
    while (q.next())
        known << q.value(0).toString().trimmed();
    return known;
}

bool TfrmRootReport::filterString(QString& Where, QString& Explain)
{
    // A condition the builder refuses is shown and gives false, and the caller then leaves the
    // shown rows as they are.
    try {
        BuildFilterString(*dtsQuery, knownFields(), Where, Explain);
        return true;
    } catch (const ConditionError& e) {
        ShowErrorMsg(e.message());
        return false;
    }
}

void TfrmRootReport::FillSimpleQueryFilter(DataSet& DataSet)
{
    QList<FilterEntry> entries;
    // Direct children in creation order, so the entries follow the row's controls; labels, check
    // boxes and buttons add no entry.
    for (QWidget* w : pnlSimpleQuery->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        FilterEntry e{w->property("Hint").toString(), w->property("HelpKeyword").toString(), w->property("Tag").toInt(), {}};
        const int kind = w->property("HelpContext").toInt();
        if (auto* date = qobject_cast<DateBox*>(w)) {
            e.value = date->text();
            // An empty date adds no entry at all, so that side of the range is left out.
            if (e.value.isEmpty())
                continue;
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            e.value = edit->text();
            // A category box is filtered by the code the picker stored, with operator code 4; an
            // empty box gives an empty value, but any other text uses whatever code is stored.
            if (isCategoryKind(kind)) {
                const QString& code = kind == 8 ? strSupplierTypeNo : kind == 9 ? strClientTypeNo : strGoodsTypeNo;
                e.value = e.value.isEmpty() ? QString() : code;
                e.code = 4;
            }
        } else if (auto* box = qobject_cast<QComboBox*>(w)) {
            // The combo's current text, which is empty on the blank first item.
            e.value = box->currentText();
        } else {
            continue;
        }
        entries << e;
    }
    FillFilterRows(entries, DataSet);
}

void TfrmRootReport::suiBtQueryClick()
{
    // Parameter windows take their own path.
    if (m_def.parameters) {
        queryWithParameters();
        return;
    }
    if (strReportSQL.isEmpty())
        return;
    FillSimpleQueryFilter(*dtsQuery);
    QString where, explain;
    if (!filterString(where, explain))
        return;
    QString condition;
    if (!where.isEmpty()) {
        // The kept condition replaces the previous one; an empty filter clears it so the query
        // takes the fixed part alone.
        strQuerystr = KeptCondition(where);
        strQueryExplain = explain;
        condition = ReportCondition(strFixQueryStr, strQuerystr);
    } else {
        strQuerystr.clear();
        strQueryExplain.clear();
        condition = ReportCondition(strFixQueryStr, QString());
    }
    // A condition handed over by a drill-down replaces the whole condition, fixed part included,
    // for this one query; strQuerystr keeps the panel's condition.
    if (!Ctx.PassedQueryStr.isEmpty()) {
        condition = Ctx.PassedQueryStr;
        strQueryExplain = Ctx.PassedQueryExplain;
    }
    lblExplain->setText(strQueryExplain);
    openReport(FormatSQL(strReportSQL, condition));
    // Cleared after use, so the next click queries on the panel again.
    Ctx.PassedQueryStr.clear();
    Ctx.PassedQueryExplain.clear();
}

// The base window has nothing to ask for, so a parameter window that does not override this never
// queries.
bool TfrmRootReport::queryParameters(QVariantMap&) { return false; }

void TfrmRootReport::filterParameters(QVariantMap&) {}

bool TfrmRootReport::queryWithParameters()
{
    // The parameters first: a refused value leaves the rows shown.
    QVariantMap params;
    if (!queryParameters(params) || strReportSQL.isEmpty())
        return false;
    FillSimpleQueryFilter(*dtsQuery);
    QString where, explain;
    if (!filterString(where, explain))
        return false;
    // Derived windows may turn the built filter into parameters; the where text is not put into
    // the SQL, which opens as stored with the map.
    filterParameters(params);
    // The explanation is shown only when the filter named something.
    strQueryExplain = where.isEmpty() ? QString() : explain;
    lblExplain->setText(strQueryExplain);
    const bool opened = openReport(strReportSQL, params);
    Ctx.PassedQueryStr.clear();
    Ctx.PassedQueryExplain.clear();
    return opened;
}

void TfrmRootReport::AdvancedQuery()
{
    if (strReportSQL.isEmpty() || m_def.parameters)
        return;
    QString where, explain;
    // A cancelled dialog or an empty condition leaves the window as it was.
    if (!ShowFilterDialog(where, explain) || where.trimmed().isEmpty())
        return;
    // The filter panel and what is typed there go only once a condition is
    // taken: a dialog left without one leaves the window as it was.
    pnlSimpleQuery->setHidden(true);
    ClearControls();
    // The advanced condition replaces the kept one, wrapped in parentheses like the others.
    strQuerystr = QLatin1Char('(') + where + QLatin1Char(')');
    strQueryExplain = explain;
    lblExplain->setText(strQueryExplain);
    openReport(FormatSQL(strReportSQL, ReportCondition(strFixQueryStr, strQuerystr)));
}

void TfrmRootReport::QueryByPeriod(bool SimpleMode, const QString& Explain, const QDate& BeginDate, const QDate& EndDate)
{
    const QString begin = BeginDate.toString(QStringLiteral("yyyy-MM-dd"));
    const QString end = EndDate.toString(QStringLiteral("yyyy-MM-dd"));
    // With the filter panel shown, the period goes into its date boxes and the panel's query runs,
    // combining the period with whatever else is filled in.
    if (SimpleMode) {
        setPeriodDates(begin, end);
        suiBtQueryClick();
        return;
    }
    if (strReportSQL.isEmpty() || m_def.parameters)
        return;
    QStringList fields;
    // Otherwise the period applies to each condition field of this module marked DataType 3 and
    // TypeValue 2; a module with no such field does nothing.
    DbResult q = Db().select(QStringLiteral("SELECT FieldsName FROM %1 WHERE DataType = 3 AND TypeValue = 2 AND ModuleNo = ?")
                                 .arg(Build::english() ? QStringLiteral("XTFConditionE") : QStringLiteral("XTFCondition")),
                             {strModuleNo});
    while (q.next())
        if (!q.value(0).toString().trimmed().isEmpty())
            fields << q.value(0).toString().trimmed();
    if (fields.isEmpty())
        return;
    // This replaces the kept condition, so an advanced condition in force is dropped.
    strQuerystr = QLatin1Char('(') + PeriodCondition(fields, begin, end) + QLatin1Char(')');
    strQueryExplain = Explain;
    lblExplain->setText(strQueryExplain);
    openReport(FormatSQL(strReportSQL, ReportCondition(strFixQueryStr, strQuerystr)));
}

void TfrmRootReport::periodClick(const QString& Item)
{
    QDate begin, end;
    QString explain;
    // Unknown items give false and nothing runs; whether the panel is shown chooses the mode.
    if (PeriodOf(Item, GetServerTime(), begin, end, explain))
        QueryByPeriod(!pnlSimpleQuery->isHidden(), explain, begin, end);
}

void TfrmRootReport::N8Click()
{
    // Showing the panel does not query; the label returns to the kept explanation.
    bQuery->setIconText(tx("简单查询", "Quik Search"));
    pnlSimpleQuery->setHidden(false);
    lblExplain->setText(strQueryExplain);
}

void TfrmRootReport::N9Click()
{
    bQuery->setIconText(tx("高级查询", "Advanced Search"));
    AdvancedQuery();
}

void TfrmRootReport::bQueryExecute()
{
    // The button's caption chooses: the advanced caption opens the dialog, and any other caption
    // shows the simple panel.
    if (suitbAdd->text() == tx("高级查询", "Advanced Search"))
        N9Click();
    else
        N8Click();
}

void TfrmRootReport::bOtherAExecute()
{
    // The caption tells the current state; each call flips both the caption and the panel.
    const bool hide = bbtAA->text() == tx("隐藏说明框", "Hide Condition");
    pnlQueryExplain->setHidden(hide);
    bbtAA->setText(hide ? tx("显示说明框", "Show Condition") : tx("隐藏说明框", "Hide Condition"));
}

void TfrmRootReport::bOtherBExecute()
{
    if (!dtsReport->active())
        return;
    // The same query again, with cost columns handled as after an opening; an inactive data set is
    // left alone, and an error is shown.
    try {
        dtsReport->requery();
        afterOpen();
    } catch (const DbError& e) {
        ShowErrorMsg(e.message());
    }
}

void TfrmRootReport::bExcelExecute() { ExportGridToChosenFile(dbgReport); }

void TfrmRootReport::bQuitExecute()
{
    dbgReport->setFooterVisible(false);
    Close();
}

// ---- drill-down -------------------------------------------------------------------

void TfrmRootReport::dbgReportDblClick() { ShowDetail(intViewFormType); }

void TfrmRootReport::ShowDetail(int ViewType)
{
    // Windows without a key column have no drill-down.
    if (!*m_def.drillKeyColumn)
        return;
    // A total without rows hands on an empty key: its detail opens empty.
    const bool row = dtsReport->active() && !dtsReport->isEmpty();
    const QString key = row ? dtsReport->value(QString::fromLatin1(m_def.drillKeyColumn)).toString().trimmed() : QString();
    // View type 1 opens the target query window on the total's condition narrowed to the key; view
    // type 2 opens the row's document.
    if (ViewType == 1 && *m_def.drillTarget) {
        const QString passed = DrillCondition(strQuerystr, QString::fromLatin1(m_def.drillKeyField), key);
        drillTo(QString::fromLatin1(m_def.drillTarget), passed, strQueryExplain, {}, [this](TfrmRootReport* detail) {
            // Date boxes and listed controls are copied only where both windows have a control of
            // that name.
            QStringList copied{QStringLiteral("dtBeginDate"), QStringLiteral("dtEndDate")};
            for (const char* c : m_def.copiedControls)
                copied << QString::fromLatin1(c);
            for (const QString& name : copied) {
                const QByteArray n = name.toLatin1();
                if (control(name) && detail->control(name))
                    detail->setEditText(n.constData(), editText(n.constData()));
            }
            // Then each listed column of the current row fills the named box of the detail window.
            for (const auto& [column, edit] : m_def.copiedColumns)
                detail->setEditText(edit, dtsReport->value(QString::fromLatin1(column)).toString());
            // The date boxes show the period the rows were taken for, not
            // what was typed since, nor nothing where the total has no boxes.
            QDate begin, end;
            if (PeriodInCondition(strQuerystr, begin, end))
                for (const auto& [name, day] : {std::pair{"dtBeginDate", begin}, std::pair{"dtEndDate", end}})
                    if (detail->control(QString::fromLatin1(name)))
                        detail->setEditText(name, day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString());
            // Last, so the detail window queries with every copied value and uses the handed-over
            // condition before HandOverTo clears it.
            detail->suiBtQueryClick();
        });
    } else if (ViewType == 2) {
        // A document needs a key, so an empty report or a blank key opens nothing.
        if (key.isEmpty())
            return;
        // The form comes from the row's document kind column when there is one, else from the
        // row's callback, else from the drill target.
        const QString form = *m_def.documentKindColumn
                                 ? OrderKindForm(dtsReport->value(QString::fromLatin1(m_def.documentKindColumn)).toString())
                             : m_def.documentForm ? m_def.documentForm(*this)
                                                  : QString::fromLatin1(m_def.drillTarget);
        if (!form.isEmpty())
            drillTo(form, {}, {}, key, {});
    }
}

QWidget* TfrmRootReport::OpenOrderForm(const QString& Kind)
{
    const QString form = OrderKindForm(Kind);
    // Read before anything can clear it; an unknown kind clears it and opens nothing.
    const QString orderNo = Ctx.OpenOrderNo;
    if (form.isEmpty()) {
        Ctx.OpenOrderNo.clear();
        return nullptr;
    }
    return drillTo(form, {}, {}, orderNo, {});
}

QWidget* TfrmRootReport::HandOverTo(QWidget* owner, const QString& moduleNo, const QString& passed,
                                    const QString& passedExplain, const QString& orderNo,
                                    const std::function<void(TfrmRootReport*)>& prepare)
{
    // From here on, every return clears the hand-over values.
    HandOver handOver(orderNo);
    if (!WindowCatalogue::find(moduleNo))
        return nullptr;
    // An open window of that module is closed first, so the new one starts on the handed-over
    // query; if closing is refused and the window is still shown, nothing opens. The QPointer
    // notices a window deleted by its closing.
    if (TfrmRoot* open = openWindow(moduleNo)) {
        QPointer<TfrmRoot> alive(open);
        if (!open->Close() && alive && !alive->isHidden())
            return nullptr;
    }
    // Set only around the open call, so only the window created there reads it.
    s_handOverNext = true;
    QPointer<QWidget> w = WindowCatalogue::open(moduleNo, owner);
    s_handOverNext = false;
    auto* root = qobject_cast<TfrmRoot*>(w.data());
    // A window the user may not view, or one that hid itself on opening, counts as not opened.
    if (!w || (root && (root->viewRightMissing() || root->isHidden())))
        return nullptr;
    // Only query windows take the condition and the prepare step; the values stay in Ctx until
    // this function returns.
    if (auto* report = qobject_cast<TfrmRootReport*>(w.data())) {
        Ctx.PassedQueryStr = passed;
        Ctx.PassedQueryExplain = passedExplain;
        if (prepare)
            prepare(report);
    }
    return w;
}

TfrmRootReport* TfrmRootReport::OpenPendingOfKind(QWidget* owner, const QString& Kind)
{
    const std::optional<OrderKind> kind = FindOrderKind(Kind);
    if (!kind)
        return nullptr;
    // The list is chosen by the kind's code; its type box shows the caption.
    const QString passed = QStringLiteral(" coalesce(CheckFlag,0)=0 And OrderKind=") + QuotedStr(kind->kind);
    return qobject_cast<TfrmRootReport*>(HandOverTo(owner, QStringLiteral("frmQryAllOrderMsg"), passed, {}, {},
                                                    [caption = kind->caption](TfrmRootReport* w) {
                                                        if (auto* box = qobject_cast<QComboBox*>(
                                                                w->control(QStringLiteral("suicmbOrderType"))))
                                                            box->setCurrentText(caption);
                                                        w->suiBtQueryClick();
                                                    }));
}

QWidget* TfrmRootReport::drillTo(const QString& moduleNo, const QString& passed, const QString& passedExplain,
                                 const QString& orderNo, const std::function<void(TfrmRootReport*)>& prepare)
{
    // Drilled windows are recorded so that closing this window closes them first.
    return m_drilled.add(HandOverTo(this, moduleNo, passed, passedExplain, orderNo, prepare));
}

QList<QWidget*> TfrmRootReport::drilledWindows() const { return m_drilled.open(); }

// Every drilled window must agree to close before the base is asked; a refusal keeps this window
// open.
bool TfrmRootReport::FormCloseQuery() { return m_drilled.closeAll() && TfrmRootMDI::FormCloseQuery(); }

// ---- printing ---------------------------------------------------------------------

bool TfrmRootReport::CanPrint()
{
    // Printing needs at least one row; otherwise the user is told and nothing prints.
    if (dtsReport->active() && !dtsReport->isEmpty())
        return true;
    ShowInfoMsg(tx("没有可打印的数据！", "No data can be printed!"));
    return false;
}

void TfrmRootReport::SetReportVariables(report::Report& report)
{
    TfrmRootMDI::SetReportVariables(report);
    report.setVariable(QStringLiteral("查询条件"), strQueryExplain);
    if (!Build::english())
        report.setVariable(QStringLiteral("打印员"), Ctx.CurUserName);
    // The total line of the default templates: what the footer shows under
    // each column, empty under the others.
    const QString total = QStringLiteral("合计.");
    // Every field first gets an empty total, so a template that names a column without a footer
    // prints blank; with the footer shown, each footer column then gets the grid's footer value.
    for (const QString& field : dtsReport->fieldNames())
        report.setVariable(total + field, QString());
    for (int i = 0; dbgReport->footerVisible() && i < dbgReport->columnCount(); ++i)
        if (dbgReport->column(i).footer != DBGrid::FooterKind::None)
            report.setVariable(total + dbgReport->column(i).fieldName, dbgReport->footerValue(i));
    // Applies the template's order after the variables are set.
    frDBDataSet1Open(report);
}

void TfrmRootReport::frDBDataSet1Open(const report::Report& report)
{
    // The template's StortStr variable names the order; when it is empty or the data set is
    // closed, the order stays as it is.
    const QString order = report.layout().variable(QStringLiteral("StortStr")).trimmed();
    if (order.isEmpty() || !dtsReport->active())
        return;
    // Only an order of the report's own columns; another prints as it stands.
    try {
        dtsReport->setSort(order);
    } catch (const DataSetError&) {
    }
}

void TfrmRootReport::PrintMenuClick(QAction* Sender)
{
    // The template's order is for the print only: the grid keeps its own.
    const QString sort = dtsReport->active() ? dtsReport->sort() : QString();
    // The guard restores the saved order when the function leaves, by return or by exception, and
    // only when the print changed it.
    const auto restore = qScopeGuard([this, sort] {
        if (dtsReport->active() && dtsReport->sort() != sort)
            dtsReport->setSort(sort);
    });
    // The data set's controls are off while printing and come back when off goes out of scope.
    ControlsDisabled off(*dtsReport);
    TfrmRootMDI::PrintMenuClick(Sender);
}
