/*
 * The base window for a document made of a header and lines. It builds the tool bar, the header
 * panel, the line grid and the bottom panel, and reads a document's optional version, header and
 * lines together before opening the two datasets from those results. Save, delete, audit, un-audit
 * and red reversal go to DocumentActions through the Held adapter; afterwards the window shows the
 * stored result and keeps a copy at its version. strMTableIDValue names the document every reread
 * reads. Prefetched lines (m_linesRead) and m_keepLines decide how dtsMainAfterOpen fills the
 * lines. m_action and m_saveLogged decide whether a log line is written inside the operation's
 * transaction or afterwards.
 */
#include "core/documents/RootOrder.h"
#include "core/documents/DocumentActions.h"
#include "core/data/DataModule.h"
#include "core/data/DataSetUtils.h"
#include "core/data/Numbering.h"
#include "core/data/PubUtils.h"
#include "core/printing/XlsExport.h"
#include "core/documents/DocumentKinds.h"
#include "core/documents/DocumentLog.h"
#include "core/documents/DocumentReferences.h"
#include "core/documents/DocumentSave.h"
#include "core/documents/OrderBillRules.h"
#include "core/documents/OrderPosting.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <utility>

namespace {

using Refusal = OrderRefusal;

// The box is chosen from the refusal's flags: asError wins over titled, and with neither set the
// text goes in an information box with an empty title.
void showRefusal(const Refusal& r)
{
    if (r.asError)
        ShowErrorMsg(r.text);
    else if (r.titled)
        ShowInfoMsg(r.text);
    else
        prompt::show(prompt::Icon::Information, QString(), r.text);
}

QString errorText(const std::exception& e) { return FailureReason(e); }

// In a catch block that shows a message and goes on: an error that must
// reach the caller instead, a lost session (for the reconnect) or any error
// inside a transaction (for its rollback).
void rethrowIfNotOurs(const std::exception& e)
{
    // The session check comes first, so a lost session is rethrown even outside a transaction. Any
    // other error outside a transaction is swallowed here, and the caller then shows its own
    // message.
    RethrowIfSessionLost(e);
    if (Db().inTransaction())
        throw;
}

} // namespace

// The window's document as the operations hold it.
class TfrmRootOrder::Held : public HeldDocument {
public:
    // Holds the window's two datasets. read and caption route back into the window, so the
    // operations reread the document and name its columns the window's way.
    explicit Held(TfrmRootOrder& w) : HeldDocument(*w.dtsMain, *w.dtsDetail), m_w(w) {}
    // Read the window's way, under the operation's lock: the window shows it.
    void read(const QString& Number, DbResult*, DbResult*, const QString&) override
    {
        // The DbResult arguments and the version are ignored. Setting the number and calling
        // RefreshOrder makes the window read that document afresh by number.
        m_w.strMTableIDValue = Number;
        m_w.RefreshOrder();
    }
    ColumnRanges::Caption caption(const QString& Column, bool Line) const override
    {
        // FieldCaption fills both the caption and whether the column is shown, taken from the
        // lines dataset when Line is set and from the header otherwise.
        ColumnRanges::Caption c;
        c.text = m_w.FieldCaption(Line ? *m_w.dtsDetail : *m_w.dtsMain, Column, &c.shown);
        return c;
    }
    // held() rebuilds this on every call, from the declaration or from the viewer fallback.
    DocumentDeclaration kind;

private:
    TfrmRootOrder& m_w;
};

TfrmRootOrder::TfrmRootOrder(QWidget* parent, const QString& name) : TfrmRootMDI(parent, name)
{
    dtsMain = new DataSet(this);
    dtsMain->setObjectName(QStringLiteral("dtsMain"));
    dtsDetail = new DataSet(this);
    dtsDetail->setObjectName(QStringLiteral("dtsDetail"));
    // Every open of the header runs dtsMainAfterOpen, which is where the lines are read and the
    // actions enabled, so any reader of the header also reads the lines.
    dtsMain->afterOpen = [this](DataSet&) { dtsMainAfterOpen(); };
    // Print templates read the lines first and the header second.
    frDBDataSet1 = dtsDetail;
    frDBDataSet2 = dtsMain;
    m_held = std::make_unique<Held>(*this);
    buildWindow();
    // The number the opener left in Ctx.OpenOrderNo becomes the document to read. IniForm reads it
    // through OpenOrderData and then clears the context value, so a later window does not open the
    // same number.
    strMTableIDValue = Ctx.OpenOrderNo;
}

TfrmRootOrder::~TfrmRootOrder()
{
    // The link handler refers to this window; the dataset outlives nothing here.
    dtsMain->afterOpen = nullptr;
}

void TfrmRootOrder::buildWindow()
{
    suitbHead = Named<QToolBar>(suiForm1, "suitbHead");
    m_body->addWidget(suitbHead);
    auto button = [this](const char* objName, QAction* a, const QString& caption) {
        return AddToolButton(suitbHead, objName, a, caption);
    };
    suitbAdd = button("suitbAdd", bAdd, tx("新  增", "Add"));
    suitbEdit = button("suitbEdit", bEdit, tx("修   改", "Edit"));
    suitbDeleteLine = button("suitbDeleteLine", bDeleteLine, tx("删除行", "Del Line"));
    suitbDeleteOrder = button("suitbDeleteOrder", bDeleteOrder, tx("删  除", "Delete"));
    suitbCancel = button("suitbCancel", bCancel, tx("取消", "Cancel"));
    suitbHead->addSeparator();
    suitbSave = button("suitbSave", bSave, tx("保  存", "Save"));
    suitbPrc = button("suitbPrc", bCheck, tx("审 核", "Audit"));
    suitbUnCheck = button("suitbUnCheck", bUnCheck, tx("反审核", "UnAudit"));
    suitbCopyOrder = button("suitbCopyOrder", bCopy, tx("拷贝单", "Copy"));
    suitbRed = button("suitbRed", bRed, tx("冲 红", "Invalid"));
    suitbHead->addSeparator();
    suitbQuery = button("suitbQuery", bQuery, tx("查询单", "Query"));
    suitbPrint = button("suitbPrint", bPrint, tx("打   印", "Print"));
    // With MenuButtonPopup, clicking the button runs bPrint and the arrow opens suiPrintMenu.
    suitbPrint->setMenu(suiPrintMenu);
    suitbPrint->setPopupMode(QToolButton::MenuButtonPopup);
    suitbExcel = button("suitbExcel", bExcel, tx("导  出", "Export"));
    btAA = button("btAA", bOtherA, QString());
    btBB = button("btBB", bOtherB, QString());
    suitbCheck = button("suitbCheck", bOtherC, QString());
    suitbQuit = button("suitbQuit", bQuit, tx("退 出", "Quit"));
    // Hidden by design: tool bar widgets hide through their actions.
    for (QToolButton* b : {suitbCopyOrder, suitbRed, btAA, btBB, suitbCheck})
        for (QAction* a : suitbHead->actions())
            if (suitbHead->widgetForAction(a) == b)
                a->setVisible(false);

    pnlMain = Named<QWidget>(suiForm1, "pnlMain");
    auto* head = new QGridLayout(pnlMain);
    lblTitle = Named<QLabel>(pnlMain, "lblTitle", tx("单  据  名  称", "Bill"));
    lblTitle->setAlignment(Qt::AlignCenter);
    QFont f = lblTitle->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    lblTitle->setFont(f);
    // The red stamp stands beside the title, not over it.
    head->addWidget(lblTitle, 0, 0, 1, 5);
    dbOrderNo = Named<QLineEdit>(pnlMain, "dbOrderNo");
    dbOrderNo->setReadOnly(true);
    // The number is display only: it is read-only and disabled here, and EditOrder keeps it
    // read-only.
    dbOrderNo->setEnabled(false);
    // Only the new-document action writes the date: never typed.
    dbOrderDate = Named<DateBox>(pnlMain, "dbOrderDate");
    dbOrderDate->setReadOnly(true);
    suidbOperator = Named<QLineEdit>(pnlMain, "suidbOperator");
    suidbOperator->setReadOnly(true);
    suidbOperator->setEnabled(false);
    // Both stamps are text labels; showImages shows or hides them from the header's flags.
    imgRed = Named<QLabel>(pnlMain, "imgRed", tx("红单", "Red"));
    imgRed->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    head->addWidget(new QLabel(tx("单据编号", "Bill No"), pnlMain), 1, 0);
    head->addWidget(dbOrderNo, 1, 1);
    head->addWidget(new QLabel(tx("单据日期", "Date"), pnlMain), 1, 2);
    head->addWidget(dbOrderDate, 1, 3);
    head->addWidget(new QLabel(tx("制单人", "Operator"), pnlMain), 1, 4);
    head->addWidget(suidbOperator, 1, 5);
    head->addWidget(imgRed, 0, 5);
    // A right click on the header panel pops up suiOrderMenu, which is connected further down.
    pnlMain->setContextMenuPolicy(Qt::CustomContextMenu);
    m_body->addWidget(pnlMain);

    auto* pnlDetail = Named<QWidget>(suiForm1, "pnlDetail");
    auto* detailBox = new QVBoxLayout(pnlDetail);
    detailBox->setContentsMargins(0, 0, 0, 0);
    dbgDetail = Named<DBGrid>(pnlDetail, "dbgDetail");
    dbgDetail->setDataSet(dtsDetail);
    dbgDetail->setRowNumbers(true);
    dbgDetail->setAutoSort(false);
    dbgDetail->setAppendOnDown(true);
    dbgDetail->setPopupMenu(suiDetailMenu);
    // The lambda reads strDDataSQL when the menu asks for it, not now, so lines SQL set after this
    // point is still used.
    AddColumnMenuItems(dbgDetail, [this] { return strDDataSQL; });
    detailBox->addWidget(dbgDetail, 1);
    lblRecordCount = Named<QLabel>(pnlDetail, "lblRecordCount", tx("合计记录：", "Records:"));
    // The record count label starts hidden.
    lblRecordCount->hide();
    detailBox->addWidget(lblRecordCount);
    m_body->addWidget(pnlDetail, 1);

    pnlBottom = Named<QWidget>(suiForm1, "pnlBottom");
    auto* bottom = new QHBoxLayout(pnlBottom);
    suidbCheckMan = Named<QLineEdit>(pnlBottom, "suidbCheckMan");
    suidbCheckMan->setReadOnly(true);
    // Only the audit writes the auditor: never typed, not even while editing.
    suidbCheckMan->setEnabled(false);
    dbCheckDate = Named<DateBox>(pnlBottom, "dbCheckDate");
    dbCheckDate->setReadOnly(true);
    imgCheck = Named<QLabel>(pnlBottom, "imgCheck", tx("已审核", "Audited"));
    imgHasRed = Named<QLabel>(pnlBottom, "imgHasRed", tx("已冲红", "Invalided"));
    bottom->addWidget(new QLabel(tx("审核人", "Auditor"), pnlBottom));
    bottom->addWidget(suidbCheckMan);
    bottom->addWidget(new QLabel(tx("审核日期", "Audit Date"), pnlBottom));
    bottom->addWidget(dbCheckDate);
    bottom->addWidget(new QLabel(tx("状态", "State"), pnlBottom));
    bottom->addWidget(imgCheck);
    bottom->addWidget(imgHasRed);
    bottom->addStretch(1);
    m_body->addWidget(pnlBottom);

    // These bindings tie the boxes to dtsMain's columns. setControlsReadOnly later finds bound
    // widgets through DataLink::of, so an unbound widget keeps its state when the window switches
    // between entering and browsing.
    DataLink::bind(dbOrderNo, *dtsMain, QStringLiteral("OrderNo"));
    DataLink::bind(dbOrderDate, *dtsMain, QStringLiteral("OrderDate"));
    DataLink::bind(suidbOperator, *dtsMain, QStringLiteral("Operator"));
    DataLink::bind(suidbCheckMan, *dtsMain, QStringLiteral("CheckMan"));
    DataLink::bind(dbCheckDate, *dtsMain, QStringLiteral("CheckDate"));

    // The header's context menu; red reversal is reached only here.
    suiOrderMenu = Named<QMenu>(this, "suiOrderMenu");
    // An entry with a null target stands for a separator.
    struct Item {
        QString caption;
        QAction* target;
        QKeySequence keys;
    };
    const QList<Item> items{
        {tx("新增", "Add"), bAdd, QKeySequence(Qt::CTRL | Qt::Key_A)},
        {tx("修改", "Edit"), bEdit, QKeySequence(Qt::CTRL | Qt::Key_E)},
        {tx("删除行", "Delete Line"), bDeleteLine, QKeySequence(Qt::CTRL | Qt::Key_D)},
        {tx("删除单", "Delete Bill"), bDeleteOrder, QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {tx("取消", "Cancel"), bCancel, QKeySequence(Qt::CTRL | Qt::Key_B)},
        {tx("保存", "Save"), bSave, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {tx("审核", "Audit"), bCheck, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)},
        {tx("反审核", "UnAudit"), bUnCheck, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_U)},
        {tx("冲红", "Invalid"), bRed, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R)},
        {tx("查询单", "Query"), bQuery, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {QString(), nullptr, {}},
        {tx("第一单", "First"), bFirOrder, QKeySequence(Qt::CTRL | Qt::Key_Home)},
        {tx("上一单", "Previous"), bPreOrder, QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
        {tx("下一单", "Next"), bNextOrder, QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
        {tx("最后单", "Last"), bLastOrder, QKeySequence(Qt::CTRL | Qt::Key_End)},
    };
    for (const Item& it : items) {
        if (!it.target) {
            suiOrderMenu->addSeparator();
            continue;
        }
        QAction* m = suiOrderMenu->addAction(it.caption);
        m->setShortcut(it.keys);
        // WidgetWithChildrenShortcut limits the keys to this window and its children, so two open
        // document windows do not both answer the same shortcut.
        m->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The menu item copies its target's enabled state now and on every later change, so what
        // SetsuiToolar and dtsMainAfterOpen set shows in the menu too.
        m->setEnabled(it.target->isEnabled());
        QAction* target = it.target;
        connect(target, &QAction::changed, m, [m, target] { m->setEnabled(target->isEnabled()); });
        // Triggering the target action runs the same guarded handler as the tool bar button,
        // including its refusal display.
        connect(m, &QAction::triggered, target, [target] { target->trigger(); });
        // Adding the item to the window keeps its shortcut active while the menu is closed.
        addAction(m);
    }
    connect(pnlMain, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { suiOrderMenu->popup(pnlMain->mapToGlobal(p)); });

    // An action ends in a sentence in the window, whatever stopped it.
    auto on = [this](QAction* a, void (TfrmRootOrder::*fn)()) {
        connect(a, &QAction::triggered, this, [this, fn] {
            // A Refusal that escapes an Execute method is shown here and does not reach
            // GuardedAction; any other exception goes on to GuardedAction.
            GuardedAction([this, fn] {
                try {
                    (this->*fn)();
                } catch (const Refusal& r) {
                    showRefusal(r);
                }
            });
        });
    };
    on(bAdd, &TfrmRootOrder::bAddExecute);
    on(bEdit, &TfrmRootOrder::bEditExecute);
    on(bDeleteLine, &TfrmRootOrder::bDeleteLineExecute);
    on(bDeleteOrder, &TfrmRootOrder::bDeleteOrderExecute);
    on(bCancel, &TfrmRootOrder::bCancelExecute);
    on(bSave, &TfrmRootOrder::bSaveExecute);
    on(bCheck, &TfrmRootOrder::bCheckExecute);
    on(bUnCheck, &TfrmRootOrder::bUnCheckExecute);
    on(bRed, &TfrmRootOrder::bRedExecute);
    on(bCopy, &TfrmRootOrder::bCopyExecute);
    on(bFirOrder, &TfrmRootOrder::bFirOrderExecute);
    on(bPreOrder, &TfrmRootOrder::bPreOrderExecute);
    on(bNextOrder, &TfrmRootOrder::bNextOrderExecute);
    on(bLastOrder, &TfrmRootOrder::bLastOrderExecute);
    on(bExcel, &TfrmRootOrder::bExcelExecute);
    on(bQuit, &TfrmRootOrder::bQuitExecute);
    on(bPrint, &TfrmRootOrder::bPrintExecute);
    on(bQuery, &TfrmRootOrder::bQueryExecute);
    // Sort markers also go through the guard; dbgDetailSortMarkingChanged applies them only while
    // browsing.
    connect(dbgDetail, &DBGrid::sortMarkingChanged, this, [this] { Guarded([this] { dbgDetailSortMarkingChanged(); }); });
}

// ---- opening ----------------------------------------------------------------

void TfrmRootOrder::FormShow()
{
    TfrmRootMDI::FormShow();
    SetSumFooter();
}

void TfrmRootOrder::IniForm()
{
    TfrmRootMDI::IniForm();
    // The stamps stay hidden until the header opens; dtsMainAfterOpen then shows them from the
    // flags.
    showImages(false, false, false);
    // Reads the document named by strMTableIDValue, which the constructor took from
    // Ctx.OpenOrderNo.
    OpenOrderData();
    if (!strDDataSQL.isEmpty())
        initDbGrid(dbgDetail, strDDataSQL);
    // The grid never sorts on its own: lines keep the SerialNo order they are read in, and the
    // clerk's markers are applied only by dbgDetailSortMarkingChanged.
    dbgDetail->setAutoSort(false);
    IniPrintMenu();
    Ctx.OpenOrderNo.clear();
}

void TfrmRootOrder::OpenOrderData()
{
    // The window starts in the browse state, showing a stored document rather than an entry in
    // progress.
    SetsuiToolar(3);
    strMsql.clear();
    GetDataSQL(strMDataSQL, strMsql);
    GetKeyField(strMDataSQL, strMTableID);
    // Without the header's SELECT text or its key column, no document is read and the datasets
    // stay as they are.
    if (strMsql.isEmpty() || strMTableID.isEmpty())
        return;
    // Lines SQL is optional; a header-only window leaves strDSql empty, and dtsMainAfterOpen then
    // reads no lines.
    if (!strDDataSQL.isEmpty()) {
        strDSql.clear();
        GetDataSQL(strDDataSQL, strDSql);
        GetKeyField(strDDataSQL, strDTableID);
    }
    readDocument(strMTableIDValue);
}

void TfrmRootOrder::openMaster(const QString& sql, DbResult* answer)
{
    // A failed open closes the datasets; a lost session must not take the
    // shown document with it: the header is put back from its copy, the
    // lines stay as they were (dtsMainAfterOpen reads them with reopen).
    DataSet shownMain;
    shownMain.assign(*dtsMain);
    try {
        // CheckIdent is called here only for its check, inside the try, so a rejected key column
        // ends in the same handling as a failed open.
        CheckIdent(strMTableID);
        // A result already fetched, for example by readDocument's batch, is opened as the result
        // of sql; otherwise the header is queried now.
        if (answer)
            dtsMain->open(*answer, sql);
        else
            dtsMain->open(sql);
    } catch (const std::exception& e) {
        if (auto* db = dynamic_cast<const DbError*>(&e); db && db->connectionLost())
            dtsMain->assign(shownMain);
        rethrowIfNotOurs(e);
        // Any other failure outside a transaction ends here, shown as an error in the module's SQL
        // whatever caused it.
        ShowErrorMsg(tx("该模块SQL语句有语法错误", "The SQL sentence of the DD has solecism"));
    }
}

void TfrmRootOrder::dtsMainAfterOpen()
{
    if (!strDSql.isEmpty()) {
        ControlsDisabled off(*dtsDetail);
        try {
            // An empty header opens the lines with where 1=2, so the lines dataset gets its fields
            // but no rows. A new document can then be entered and padded with blank rows.
            const QString sql = dtsMain->isEmpty() ? strDSql + QStringLiteral(" where 1=2")
                                                   : linesSql(dtsMain->value(strMTableID).toString());
            // Read beside the shown lines, which a failure leaves in place
            // when the session is lost; any other failure closes them.
            try {
                // The lines are filled in one of three ways. Kept lines, set by showSaved or
                // showPosted, are only rewound. Lines prefetched for exactly this SQL are opened
                // from that result, and std::exchange clears the slot so it is used once.
                // Otherwise the lines are queried.
                if (m_keepLines && dtsDetail->active())
                    dtsDetail->first();
                else if (m_linesRead && m_linesRead->first == sql)
                    dtsDetail->open(*std::exchange(m_linesRead, std::nullopt)->second, sql);
                else
                    dtsDetail->reopen(sql);
            } catch (const std::exception& e) {
                if (auto* db = dynamic_cast<const DbError*>(&e); !db || !db->connectionLost())
                    dtsDetail->close();
                // The outer catch rethrows a lost session or an error inside a transaction, and
                // shows any other error as an SQL error.
                throw;
            }
            // Lines are read-only after every read; SetsuiToolar with 1 or 2 makes them writable
            // for entry.
            dbgDetail->setReadOnly(true);
            // The grid's columns follow the stored settings as the window
            // read them; they are laid out again only when the lines come
            // with other fields (settings saved meanwhile show when the
            // window opens again).
            if (const QStringList fields = dtsDetail->fieldNames(); fields != m_gridFields) {
                initDbGrid(dbgDetail, strDDataSQL);
                SetSumFooter();
                m_gridFields = fields;
            }
            dbgDetail->setAutoSort(false);
        } catch (const std::exception& e) {
            rethrowIfNotOurs(e);
            ShowErrorMsg(tx("该模块SQL语句有语法错误", "The SQL sentence of the DD has solecism"));
        }
    }
    auto flag = [this](const char* name) {
        Field* f = dtsMain->findField(QString::fromLatin1(name));
        // A missing flag column or an empty header reads as 0, so such a document counts as not
        // audited and not reversed.
        return f && !dtsMain->isEmpty() ? f->asInteger() : 0;
    };
    const bool checked = flag("CheckFlag") == 1;
    // Edit, delete and audit are enabled only on a document that is not audited, and only for
    // actions whose Tag is 1. Reversal and un-audit are enabled only on an audited document.
    for (QAction* a : {bEdit, bDeleteOrder, bCheck})
        a->setEnabled(!checked && Tag(a) == 1);
    for (QAction* a : {bRed, bUnCheck})
        a->setEnabled(checked && Tag(a) == 1);
    // RedFlag or HasRed set to 1 turns off both reversal and un-audit, even on an audited
    // document.
    if (flag("RedFlag") == 1 || flag("HasRed") == 1) {
        bRed->setEnabled(false);
        bUnCheck->setEnabled(false);
    }
    showImages(checked, flag("RedFlag") == 1, flag("HasRed") == 1);
}

void TfrmRootOrder::showImages(bool check, bool red, bool hasRed)
{
    imgCheck->setVisible(check);
    imgRed->setVisible(red);
    imgHasRed->setVisible(hasRed);
}

// With no fetched results, reload reads strMTableIDValue afresh through readDocument.
void TfrmRootOrder::RefreshOrder() { reload(nullptr, nullptr); }

QString TfrmRootOrder::headerSql(const QString& number) const
{
    // The number is quoted by QuotedStr into a filter on the key column, appended to the header's
    // SELECT text.
    return strMsql + QStringLiteral(" where %1=%2").arg(strMTableID, QuotedStr(number));
}

QString TfrmRootOrder::linesSql(const QString& key) const
{
    // The lines come in SerialNo order, the same order in which showSaved gives them row + 1 as
    // their serial.
    return strDSql + QStringLiteral(" where %1=%2 Order By SerialNo").arg(CheckIdent(strDTableID), QuotedStr(key));
}

void TfrmRootOrder::reload(DbResult* header, DbResult* lines, const QString& version)
{
    // Pending edits are cancelled before any read, so a reload never posts half-entered values.
    if (dtsDetail->isEditing())
        dtsDetail->cancel();
    if (dtsMain->isEditing())
        dtsMain->cancel();
    // With no header SQL there is nothing to read, so the header is simply closed.
    if (strMsql.isEmpty()) {
        dtsMain->close();
        return;
    }
    // Without a fetched header, the document is read anew by number, at the given version when one
    // is passed.
    if (!header) {
        readDocument(strMTableIDValue, version);
        return;
    }
    // Fetched lines are parked under the lines SQL for this number. dtsMainAfterOpen, run by the
    // open below, uses them only if its own SQL matches.
    if (lines)
        m_linesRead.emplace(linesSql(strMTableIDValue), std::make_shared<DbResult>(std::move(*lines)));
    // When reload returns, the guard drops any parked lines that were not used, so a stale result
    // never serves a later open.
    const auto forget = qScopeGuard([this] { m_linesRead.reset(); });
    openMaster(headerSql(strMTableIDValue), header);
}

void TfrmRootOrder::readDocument(const QString& number, const QString& known)
{
    // The held copy is forgotten first; keepCopy records a new one only once a version is known.
    m_held->forget();
    // An empty number opens an empty header, and through dtsMainAfterOpen empty lines, ready for a
    // new document.
    if (number.isEmpty()) {
        openMaster(strMsql + QStringLiteral(" where 1=2"));
        return;
    }
    // The version first: a change that commits between it and the rows
    // makes a save refuse, never pass over it. A window that stores nothing
    // (a viewer) has none.
    std::vector<Connection::Query> queries;
    std::vector<DbResult> r;
    try {
        CheckIdent(strMTableID);
        // The version is asked for only where a table is stored and no version was passed in;
        // versionSql binds the number as :No.
        if (!strMTableName.isEmpty() && known.isEmpty())
            queries.push_back(
                {QStringLiteral("SELECT %1").arg(held().versionSql(QStringLiteral(":No"))), {}, {{QStringLiteral("No"), number}}});
        queries.push_back({headerSql(number), {}, {}});
        if (!strDSql.isEmpty())
            queries.push_back({linesSql(number), {}, {}});
        // r holds one result per query, in the order they were pushed: version, header, lines.
        r = Db().selectTogether(queries);
    } catch (const std::exception& e) {
        rethrowIfNotOurs(e);
        openMaster(headerSql(number)); // says what is wrong the usual way
        return;
    }
    // header is the index of the header's result: 1 when a version query came first, 0 otherwise.
    // For example, with a table and no known version, r is {version, header, lines}, so header is
    // 1 and the lines are r[2].
    const size_t header = strMTableName.isEmpty() || !known.isEmpty() ? 0 : 1;
    // A version passed in wins. Otherwise the version row's first value is used, or an empty
    // string when no version was asked for or no row came back.
    const QString version = !known.isEmpty() ? known : header && r[0].next() ? r[0].value(0).toString() : QString();
    // A lines result exists only when strDSql was set and its query was pushed.
    if (r.size() > header + 1)
        m_linesRead.emplace(linesSql(number), std::make_shared<DbResult>(std::move(r[header + 1])));
    const auto forget = qScopeGuard([this] { m_linesRead.reset(); });
    openMaster(headerSql(number), &r[header]);
    // Without a version, for example in a viewer or when no row came back, no copy is kept.
    if (!version.isEmpty())
        keepCopy(number, version);
}

void TfrmRootOrder::SetSumFooter()
{
    // Without a list of summed fields, the footer is hidden.
    if (!slstFieldNames) {
        dbgDetail->setFooterVisible(false);
        return;
    }
    for (int i = 0; i < dbgDetail->columnCount(); ++i)
        dbgDetail->column(i).footer = DBGrid::FooterKind::None;
    // The first listed field carries the Total caption and each later field a column sum. A listed
    // field missing from the grid is skipped but keeps its position, so if the first is missing,
    // no column shows the caption.
    for (int k = 0; k < slstFieldNames->size(); ++k) {
        const int c = dbgDetail->findColumn(slstFieldNames->at(k));
        if (c < 0)
            continue;
        DBGrid::Column& col = dbgDetail->column(c);
        if (k == 0) {
            col.footer = DBGrid::FooterKind::Text;
            col.footerText = tx("合计", "Total");
        } else {
            col.footer = DBGrid::FooterKind::Sum;
        }
    }
    dbgDetail->applyColumns();
    dbgDetail->setFooterVisible(true);
}

// ---- window states ------------------------------------------------------------

void TfrmRootOrder::setControlsReadOnly(QWidget* panel, bool ro)
{
    // Only the panel's direct children that are bound to a column are visited. Check boxes and
    // combo boxes have no read-only mode, so they are disabled instead.
    for (QWidget* w : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The date and the audit date are never typed; the other dates
        // are entered like the rest of the header.
        if (!DataLink::of(w) || w == dbOrderDate || w == dbCheckDate)
            continue;
        if (auto* d = qobject_cast<DateBox*>(w))
            d->setReadOnly(ro);
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setReadOnly(ro);
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            m->setReadOnly(ro);
        else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QComboBox*>(w))
            w->setEnabled(!ro);
    }
}

void TfrmRootOrder::SetsuiToolar(int intType)
{
    // intType 1 (new) and 2 (edit) mean entering and 3 means browsing. Any other value applies
    // only the Tag rule below.
    if (intType >= 1 && intType <= 3) {
        const bool entering = intType != 3;
        for (QAction* a : {bAdd, bEdit})
            a->setEnabled(!entering);
        for (QAction* a : {bCancel, bSave, bDeleteLine})
            a->setEnabled(entering);
        bCopy->setEnabled(true);
        bQuit->setEnabled(true);
        // While entering, navigation, query, print, delete and audit are off, so no other document
        // can replace the one being typed.
        for (QAction* a : {bDeleteOrder, bPrint, bQuery, bFirOrder, bPreOrder, bNextOrder, bLastOrder, bCheck})
            a->setEnabled(!entering);
        // Reversal and un-audit start off in every state; dtsMainAfterOpen sets them from the
        // flags on the next header open.
        bRed->setEnabled(false);
        bUnCheck->setEnabled(false);
        setControlsReadOnly(pnlMain, !entering);
        setControlsReadOnly(pnlBottom, !entering);
        dbgDetail->setReadOnly(!entering);
    }
    // Whatever the state, an action whose Tag is 0 stays off.
    for (QAction* a : {bAdd, bEdit, bDeleteOrder, bPrint, bExcel, bCheck, bRed, bUnCheck})
        if (Tag(a) == 0)
            a->setEnabled(false);
}

void TfrmRootOrder::SetBrowseState() { SetsuiToolar(3); }

void TfrmRootOrder::NewOrder()
{
    // Both datasets must be open so that their fields exist; otherwise no new document is started.
    if (!dtsMain->active() || !dtsDetail->active())
        return;
    if (dtsMain->isEditing())
        dtsMain->cancel();
    if (dtsDetail->isEditing())
        dtsDetail->cancel();
    ClearDataSet(*dtsMain);
    {
        ControlsDisabled off(*dtsDetail);
        ClearDataSet(*dtsDetail);
        // The cleared lines get kBlankRows empty rows to type into.
        AddBlankRows(*dtsDetail, kBlankRows);
    }
    // intEdit 1 marks adding; SaveOrder and bSaveExecute read it to choose between the add and
    // modify steps.
    intEdit = 1;
    SetsuiToolar(1);
}

void TfrmRootOrder::EditOrder()
{
    if (dtsMain->isEmpty())
        return;
    dbOrderNo->setReadOnly(true);
    dtsMain->edit();
    // While editing, the lines are sorted by SerialNo when they have that column.
    if (dtsDetail->findField(QStringLiteral("SerialNo")))
        dtsDetail->setSort(QStringLiteral("SerialNo"));
    intEdit = 2;
    SetsuiToolar(2);
    // The stamps are hidden while editing.
    showImages(false, false, false);
}

void TfrmRootOrder::bAddExecute()
{
    NewOrder();
    showImages(false, false, false);
}

void TfrmRootOrder::bEditExecute() { EditOrder(); }

void TfrmRootOrder::bDeleteLineExecute()
{
    // Removes only the current line, and only when there is one.
    if (dtsDetail->active() && !dtsDetail->isEmpty())
        dtsDetail->remove();
}

void TfrmRootOrder::bCancelExecute()
{
    showImages(false, false, false);
    SetsuiToolar(3);
    // The entry is thrown away by rereading the stored document; reload cancels pending edits
    // first.
    RefreshOrder();
    // grbSelectType and chkCollateMoney are looked up by name and disabled only in windows that
    // have them.
    for (const char* name : {"grbSelectType", "chkCollateMoney"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->setEnabled(false);
}

void TfrmRootOrder::bQuitExecute() { Close(); }
void TfrmRootOrder::bPrintExecute() {}
void TfrmRootOrder::bQueryExecute() {}

bool TfrmRootOrder::FormCloseQuery()
{
    if (!TfrmRootMDI::FormCloseQuery())
        return false;
    // When OpNoViewRight is set or Save is off, the window closes without asking.
    if (OpNoViewRight || !bSave->isEnabled())
        return true;
    return AskCloseUnsaved(tx("提示", "Hint"),
                           tx("数据没有保存，确实要退出吗？", "The data haven't been saved .,are you sure to exit?"));
}

void TfrmRootOrder::FormClose()
{
    // The edits not saved go with the window.
    if (dtsDetail->isEditing())
        dtsDetail->cancel();
    if (dtsMain->isEditing())
        dtsMain->cancel();
    dbgDetail->setFooterVisible(false);
    TfrmRootMDI::FormClose();
}

// ---- navigation -----------------------------------------------------------------

void TfrmRootOrder::openOn(const QString& number)
{
    // Setting the number first means a later RefreshOrder rereads this same document.
    strMTableIDValue = number;
    readDocument(number);
}

// step: 0 first, -1 previous, 1 next, 2 last.
void TfrmRootOrder::navigate(const QString& sql, const QVariantList& params, int step)
{
    if (strMsql.isEmpty())
        return;
    const QVariant found = Db().scalar(sql, params);
    // When no document exists in that direction, only the matching Previous or Next action goes
    // off; first and last disable nothing.
    if (found.isNull()) {
        if (step == -1)
            bPreOrder->setEnabled(false);
        else if (step == 1)
            bNextOrder->setEnabled(false);
        return;
    }
    openOn(found.toString());
    // After a hit: first (0) turns Previous off and Next on, last (2) turns Previous on and Next
    // off, previous (-1) turns Next on, and next (1) turns Previous on. For example, step 2 sets
    // Previous to true here and Next to false just below.
    if (step == 0 || step == 2)
        bPreOrder->setEnabled(step == 2);
    if (step != -1)
        bNextOrder->setEnabled(step != 2);
    if (step == -1)
        bNextOrder->setEnabled(true);
    if (step == 1)
        bPreOrder->setEnabled(true);
}

void TfrmRootOrder::bFirOrderExecute()
{
    // Min and Max follow the key column's order as the database compares it.
    navigate(QStringLiteral("Select Min(%1) As OrderNo From %2").arg(CheckIdent(strMTableID), CheckIdent(strMTableName)),
             {}, 0);
}

void TfrmRootOrder::bLastOrderExecute()
{
    navigate(QStringLiteral("Select Max(%1) As OrderNo From %2").arg(CheckIdent(strMTableID), CheckIdent(strMTableName)),
             {}, 2);
}

void TfrmRootOrder::bPreOrderExecute()
{
    const QString key = CheckIdent(strMTableID), table = CheckIdent(strMTableName);
    // With no current number, Previous goes to the last document and Next goes to the first.
    if (strMTableIDValue.isEmpty())
        navigate(QStringLiteral("select max(%1) As OrderNo from %2").arg(key, table), {}, -1);
    else
        navigate(QStringLiteral("select max(%1) As OrderNo from %2 where %1 < ?").arg(key, table), {strMTableIDValue}, -1);
}

void TfrmRootOrder::bNextOrderExecute()
{
    const QString key = CheckIdent(strMTableID), table = CheckIdent(strMTableName);
    if (strMTableIDValue.isEmpty())
        navigate(QStringLiteral("select min(%1) As OrderNo from %2").arg(key, table), {}, 1);
    else
        navigate(QStringLiteral("select min(%1) As OrderNo from %2 where %1 > ?").arg(key, table), {strMTableIDValue}, 1);
}

// ---- helpers -----------------------------------------------------------------------

void TfrmRootOrder::failsAloud(const std::function<void()>& operation)
{
    try {
        // Only a lost connection is shown here; every DbError is rethrown, and other exceptions
        // pass through untouched.
        operation();
    } catch (const DbError& e) {
        // A lost session, wherever it struck: the clerk learns the bill was
        // not saved (audited, reversed), then the application reconnects.
        if (e.connectionLost())
            ShowSaveError(e);
        throw;
    }
}

void TfrmRootOrder::ShowSaveError(const std::exception& E)
{
    const QString head = tx("单据保存失败！失败原因：", "Saving bill has failed!Reason: ");
    auto* db = dynamic_cast<const DbError*>(&E);
    // A unique-key violation reads as a duplicate number; otherwise the reference refusal's text
    // is used if ReferenceRefusal finds one, and failing that the failure's own reason.
    if (db && db->uniqueViolation())
        ShowErrorMsg(head + tx("单号不允许重复，而您输入的单号已经存在。", "the same bill number exists."));
    else if (const QString referred = ReferenceRefusal(E); !referred.isEmpty())
        ShowErrorMsg(head + referred);
    else
        ShowErrorMsg(head + errorText(E));
}

// ---- the kind ---------------------------------------------------------------------------

void TfrmRootOrder::DeclareDocument(const DocumentDeclaration& declaration)
{
    // Only a pointer is kept, so the declaration must outlive the window.
    m_declaration = &declaration;
    strMTableName = declaration.table;
    // Numbering in bCopyExecute uses the rules' bill name, falling back to the table's name when
    // that is empty.
    strJBBillName = declaration.rules.billName.isEmpty() ? declaration.table : declaration.rules.billName;
    strDTableName = declaration.detailTable;
    strMDataSQL = declaration.masterSql;
    strDDataSQL = declaration.detailSql;
}

HeldDocument& TfrmRootOrder::held()
{
    // The kind and the SQL are set afresh on each call, so changes to the window's SQL fields
    // since the last call reach the operations.
    Held& d = *m_held;
    // A window that declares no kind (a viewer) stores and posts nothing of its own.
    d.kind = m_declaration ? *m_declaration : DocumentDeclaration{strMTableName, strDTableName, {}, {}, {}, {}, {}};
    // Its postings read the window they run for.
    d.kind.module = objectName();
    d.setKind(d.kind);
    d.setSql(strMsql, strMTableID, strDSql, strDTableID);
    return d;
}

QWidget* TfrmRootOrder::ControlOf(const QString& Field)
{
    // The header control bound to the column, or to the name its lookup shows.
    QStringList names{Field};
    // For each of tags 1 to 8 and 60 whose lookup numbers Field, the lookup's name column is tried
    // too.
    for (int tag : {1, 2, 3, 4, 5, 6, 7, 8, 60})
        if (const TagLookup* t = FindTagLookup(tag); t && Field.compare(QString::fromLatin1(t->numberField), Qt::CaseInsensitive) == 0)
            names << QString::fromLatin1(t->nameField);
    // A Field ending in No also tries the same stem with Name, for example PartnerNo gives
    // PartnerName.
    if (Field.endsWith(QLatin1String("No"), Qt::CaseInsensitive))
        names << Field.chopped(2) + QStringLiteral("Name");
    const QList<DataLink*> links = findChildren<DataLink*>();
    // Names are tried in the order collected, the column itself first; only visible controls bound
    // to dtsMain count.
    for (const QString& name : names)
        for (DataLink* l : links)
            if (l->dataSet() == dtsMain && l->fieldName().compare(name, Qt::CaseInsensitive) == 0 && l->control()
                && l->control()->isVisibleTo(this))
                return l->control();
    // OrderDate falls back to dbOrderDate even when no visible bound control was found.
    if (Field.compare(QStringLiteral("OrderDate"), Qt::CaseInsensitive) == 0)
        return dbOrderDate;
    return nullptr;
}

void TfrmRootOrder::goToRefused(const Refusal& r, bool linesRead)
{
    // A header field focuses its control, if one is found, and nothing else is done.
    if (!r.field.isEmpty()) {
        if (QWidget* c = ControlOf(r.field))
            c->setFocus();
        return;
    }
    // Going to a line needs open lines and either a positive serial or a bookmark.
    if (!dtsDetail->active() || (r.serial <= 0 && r.mark < 0))
        return;
    // Lines read again since: found by their number.
    if (!linesRead && r.mark >= 0 && dtsDetail->bookmarkValid(r.mark))
        dtsDetail->gotoBookmark(r.mark);
    else if (r.serial <= 0 || !dtsDetail->locate(QStringLiteral("SerialNo"), r.serial))
        return;
    // Without a column, the cursor stays on the line and the grid is not focused.
    if (r.column.isEmpty())
        return;
    // The grid cell is the dataset's current record in that column.
    if (const int col = dbgDetail->findColumn(r.column); col >= 0 && dbgDetail->model())
        dbgDetail->setCurrentIndex(dbgDetail->model()->index(dtsDetail->recNo(), col));
    dbgDetail->setFocus();
}

void TfrmRootOrder::refuse(const QString& text, QString& ErrMsg)
{
    // ErrMsg receives the text for the log line, and the text is shown in the untitled information
    // box.
    ErrMsg = text;
    showRefusal(Refusal{text, false});
}

// ---- save -----------------------------------------------------------------------------

void TfrmRootOrder::SaveOrder(QString& ErrMsg)
{
    ErrMsg.clear();
    // The grid's open cell editor is committed and pending record edits are posted, so the save
    // reads what is on screen.
    dbgDetail->commitEdit();
    if (dtsMain->isEditing())
        dtsMain->post();
    if (dtsDetail->isEditing())
        dtsDetail->post();
    // The clerk is taken to what refused the save once the window shows all
    // its lines again.
    std::optional<Refusal> refused;
    const auto goThere = qScopeGuard([this, &refused] {
        if (refused)
            goToRefused(*refused, false);
    });
    ControlsDisabled off(*dtsDetail);
    // Padding is restored on every exit, while the controls are still off. Guards are destroyed in
    // reverse order, so this runs before goThere moves to the refused place.
    const auto pad = qScopeGuard([this] {
        if (dtsDetail->active())
            AddBlankRows(*dtsDetail, kBlankRows);
    });
    // intEdit 1 is set only by NewOrder; any other value saves as a change to a stored document.
    const bool adding = intEdit == 1;
    try {
        DocumentActions::Options o;
        // The success line goes with the commit.
        if (m_saveLogged && !*m_saveLogged)
            o.logModule = strModuleCName;
        DocumentActions::Done done = DocumentActions::save(held(), adding, o);
        if (done.logged)
            m_saveLogged = true;
        showSaved(done);
        dropUnstoredLines();
    } catch (const Refusal& r) {
        // The transaction is rolled back; the window keeps what was entered.
        ErrMsg = r.logged();
        if (!r.text.isEmpty())
            showRefusal(r);
        // The refusal is kept for goThere, which runs once the blank rows are back.
        refused = r;
        return;
    } catch (const std::exception& e) {
        RethrowIfSessionLost(e); // told by bSaveExecute; the window keeps what was entered
        // A figure out of range on a line moves the cursor to that row and keeps its bookmark and
        // column for goToRefused. On the header, the column is kept so that its control gets the
        // focus.
        if (auto* f = dynamic_cast<const ColumnRanges::FigureOutOfRange*>(&e); f && f->dataSet == dtsDetail && f->row >= 0) {
            dtsDetail->setRecNo(f->row);
            Refusal at;
            at.mark = dtsDetail->bookmark();
            at.column = f->column;
            refused = at;
        } else if (f && f->dataSet == dtsMain) {
            // The header's box that holds it.
            Refusal at;
            at.field = f->column;
            refused = at;
        }
        ShowSaveError(e);
        ErrMsg = errorText(e);
        return;
    }
    // The window returns to browsing only after a successful save; a refusal or failure returns
    // earlier and leaves the entry open.
    SetsuiToolar(3);
}

void TfrmRootOrder::dropUnstoredLines()
{
    // Once saved, the window shows what was stored: the lines kept back
    // while the save could still be refused (blank ones) go.
    const QString stored = held().kind().rules.savedLines;
    if (stored.isEmpty() || !dtsDetail->active())
        return;
    // Rows are walked from the last one down, so a removal never shifts a row still to be checked.
    for (int r = dtsDetail->recordCount() - 1; r >= 0; --r)
        if (!dtsDetail->matches(r, stored)) {
            dtsDetail->setRecNo(r);
            dtsDetail->remove();
        }
}

void TfrmRootOrder::showSaved(DocumentActions::Done& saved)
{
    // The window shows the document as stored: its lines with the numbers
    // the save gave them.
    const QString& OrderNo = saved.number;
    const QString& version = saved.version;
    std::vector<DbResult>& read = saved.read;
    const DocumentSave::Written& written = saved.written;
    strMTableIDValue = OrderNo;
    // When nothing was read back or no version came with it, the document is read at the save's
    // version if there is one, and by number otherwise.
    if (read.empty() || version.isEmpty()) {
        // A long document is read after the commit, at the version the
        // commit answered (read before these rows, as readDocument reads it).
        if (!version.isEmpty() && !strMsql.isEmpty() && !strMTableName.isEmpty()) {
            reload(nullptr, nullptr, version);
            return;
        }
        RefreshOrder();
        return;
    }
    // When only the header was read back and the lines were written as held, the window keeps its
    // own lines instead of reading them again.
    if (read.size() == 1 && written.linesAsHeld && !strDSql.isEmpty() && dtsDetail->active()) {
        // The lines stay, with their number, their serials and the values
        // the server gave the columns the save left to it: those it stored,
        // where it held some back.
        const QString stored = held().kind().rules.savedLines;
        if (!stored.isEmpty())
            FilterDataSet(*dtsDetail, stored);
        const auto unfilter = qScopeGuard([this, &stored] {
            if (!stored.isEmpty())
                FilterDataSet(*dtsDetail, QString());
        });
        // given maps a column index to a function of the row that gives the stored value. For
        // example, when the save numbered the lines, the third shown line gets SerialNo 3.
        std::vector<std::pair<int, std::function<QVariant(int)>>> given;
        if (Field* f = dtsDetail->findField(QStringLiteral("OrderNo")))
            given.emplace_back(f->index(), [&OrderNo](int) { return QVariant(OrderNo); });
        if (Field* f = dtsDetail->findField(QStringLiteral("SerialNo")); f && written.numbered)
            given.emplace_back(f->index(), [](int row) { return QVariant(row + 1); });
        for (int i = 0; i < written.columns.size(); ++i)
            if (Field* f = dtsDetail->findField(written.columns[i]))
                given.emplace_back(f->index(), [v = written.values.value(i)](int) { return v; });
        // If holdAsStored does not take the values, the document is read again at the save's
        // version.
        if (!dtsDetail->holdAsStored(given)) {
            reload(nullptr, nullptr, version);
            return;
        }
        // m_keepLines makes dtsMainAfterOpen only rewind the lines during this one reload; the
        // guard clears it afterwards.
        m_keepLines = true;
        const auto kept = qScopeGuard([this] { m_keepLines = false; });
        reload(&read[0], nullptr);
        keepCopy(OrderNo, version);
        return;
    }
    // Otherwise the header's result, and the lines' result when there is one, open the window.
    reload(&read[0], read.size() > 1 ? &read[1] : nullptr);
    keepCopy(OrderNo, version);
}

void TfrmRootOrder::bSaveExecute()
{
    // When DatesTaken returns false, nothing is saved and nothing is logged.
    if (!DatesTaken())
        return;
    showImages(false, false, false);
    QString ErrMsg;
    // false tells SaveOrder that it may log inside its transaction. The guard empties the optional
    // afterwards, so a SaveOrder call from elsewhere never does.
    m_saveLogged = false;
    const auto done = qScopeGuard([this] { m_saveLogged.reset(); });
    failsAloud([&] { SaveOrder(ErrMsg); });
    const bool adding = intEdit == 1;
    // The number is read after the save, so a successful save logs the stored number and a refused
    // one logs the number as entered.
    const QString number = dbOrderNo->text();
    if (!ErrMsg.isEmpty()) {
        WriteLog(Ctx.CurUserName, saveLogLine(adding, number, false, ErrMsg));
        return;
    }
    for (const char* name : {"grbSelectType", "chkCollateMoney"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->setEnabled(false);
    strMTableIDValue = dtsMain->value(QStringLiteral("OrderNo")).toString();
    // The success line is written here only when the save's transaction did not already write it.
    if (!*m_saveLogged)
        WriteLog(Ctx.CurUserName, saveLogLine(adding, number, true, {}));
}

QString TfrmRootOrder::saveLogLine(bool adding, const QString& number, bool ok, const QString& reason) const
{
    const DocumentLog::Step step = adding ? DocumentLog::Step::Add : DocumentLog::Step::Modify;
    return ok ? DocumentLog::Done(step, strModuleCName, number)
              : DocumentLog::Failed(step, strModuleCName, number, reason);
}

// ---- delete ----------------------------------------------------------------------------

void TfrmRootOrder::bDeleteOrderExecute()
{
    if (!prompt::yesNo(tx("提示", "Hint"), tx("删除该单后不能恢复，确认要删除该单吗？",
                                              "The bill deleted cannot be restored, Are you sure to delete the bill of "
                                              "document?")))
        return;
    if (dtsMain->isEmpty())
        return;
    const QString number = dtsMain->value(QStringLiteral("OrderNo")).toString();
    QString failure;
    try {
        // A refusal supplies its text and any other error its reason. A lost session leaves
        // through RethrowIfSessionLost with no message and no log line.
        DocumentActions::remove(held(), number);
    } catch (const Refusal& r) {
        failure = r.text;
    } catch (const std::exception& e) {
        RethrowIfSessionLost(e);
        failure = errorText(e);
    }
    if (failure.isEmpty()) {
        WriteLog(Ctx.CurUserName, DocumentLog::Done(DocumentLog::Step::Delete, strModuleCName, number));
    } else {
        ShowErrorMsg(tx("删除单据失败！，原因：", "Deleting bill has failed!The reason:") + failure);
        WriteLog(Ctx.CurUserName, DocumentLog::Failed(DocumentLog::Step::Delete, strModuleCName, number, failure));
    }
    // The document is reread by number whether the delete succeeded or not.
    RefreshOrder();
}

// ---- audit, un-audit, reversal -----------------------------------------------------------

void TfrmRootOrder::keepCopy(const QString& number, const QString& version)
{
    m_held->keep(number, version);
}

void TfrmRootOrder::runPosting(const QString& OrderNo, QString& ErrMsg,
                               const std::function<DocumentActions::Done(HeldDocument&)>& operation)
{
    // strMTableIDValue is set first, so any reread, including Held::read called by the operation,
    // reads this number.
    strMTableIDValue = OrderNo;
    HeldDocument& d = held();
    DocumentActions::Done done;
    done.number = OrderNo;
    std::optional<Refusal> refused;
    {
        // The grid is laid out once, after the reload that follows the operation.
        ControlsDisabled off(*dtsDetail);
        try {
            done = operation(d);
            if (m_action && done.logged)
                m_action->logged = true;
        } catch (const Refusal& r) {
            // Clearing the version makes showPosted read the document again by number.
            done.version.clear();
            ErrMsg = r.logged();
            if (!r.text.isEmpty())
                showRefusal(r);
            refused = r;
        } catch (const std::exception& e) {
            done.version.clear();
            RethrowIfSessionLost(e); // told by runAction
            ShowSaveError(e);
            ErrMsg = errorText(e);
        }
        // The held copy is dropped before showing; showPosted's keepCopy records a new one when a
        // version came back.
        m_held->forget();
        showPosted(d, done);
    }
    // The line a posting refused, in the lines as they are read again.
    if (refused)
        goToRefused(*refused, true);
}

void TfrmRootOrder::showPosted(HeldDocument& d, DocumentActions::Done& done)
{
    if (done.version.isEmpty()) {
        RefreshOrder();
        return;
    }
    // afterPosting chooses how to show the result: keep the lines and open the header, open what
    // was read, read at the version, or read again.
    switch (DocumentActions::afterPosting(d, done)) {
    case DocumentActions::Shown::KeepLines: {
        m_keepLines = true;
        const auto kept = qScopeGuard([this] { m_keepLines = false; });
        reload(&done.read[0], nullptr);
        break;
    }
    case DocumentActions::Shown::Read:
        reload(&done.read[0], done.read.size() > 1 ? &done.read[1] : nullptr);
        break;
    case DocumentActions::Shown::AtVersion:
        reload(nullptr, nullptr, done.version);
        break;
    case DocumentActions::Shown::Again:
        RefreshOrder();
        break;
    }
    keepCopy(done.number, done.version);
}

void TfrmRootOrder::CheckOrder(DataSet& Main, DataSet&, QString& ErrMsg)
{
    ErrMsg.clear();
    // An empty header is refused before any posting is attempted.
    if (Main.isEmpty())
        return refuse(DocumentActions::emptyBillText(held().kind()), ErrMsg);
    const QString number = Main.value(QStringLiteral("OrderNo")).toString();
    // What the kind asks on the way, this window asks with its dialogs.
    runPosting(number, ErrMsg,
               [&](HeldDocument& d) { return DocumentActions::audit(d, number, *this, actionOptions()); });
}

void TfrmRootOrder::UnCheckOrder(DataSet& Main, DataSet&, QString& ErrMsg)
{
    ErrMsg.clear();
    // An empty header passes an empty number on to unAudit.
    const QString number = Main.isEmpty() ? QString() : Main.value(QStringLiteral("OrderNo")).toString();
    runPosting(number, ErrMsg, [&](HeldDocument& d) { return DocumentActions::unAudit(d, number, actionOptions()); });
}

void TfrmRootOrder::RedOrder(DataSet& Main, DataSet&, QString& ErrMsg)
{
    ErrMsg.clear();
    const QString number = Main.isEmpty() ? QString() : Main.value(QStringLiteral("OrderNo")).toString();
    QString redNo;
    try {
        const DocumentActions::Done done = DocumentActions::reverse(held(), number, actionOptions());
        redNo = done.number;
        if (m_action && done.logged)
            m_action->logged = true;
    } catch (const Refusal& r) {
        ErrMsg = r.logged();
        if (!r.text.isEmpty())
            showRefusal(r);
    } catch (const std::exception& e) {
        RethrowIfSessionLost(e); // told by runAction
        ShowSaveError(e);
        ErrMsg = errorText(e);
    }
    // Refused or failed, the window shows the document as stored now, as after
    // a refused audit; done, it shows the red copy.
    m_held->forget();
    // On success the window moves to the red copy's number; otherwise it rereads the original
    // document.
    if (ErrMsg.isEmpty())
        strMTableIDValue = redNo;
    RefreshOrder();
}

DocumentActions::Options TfrmRootOrder::actionOptions() const
{
    DocumentActions::Options o;
    // The module is passed only during runAction and only until an operation reports that it
    // logged, so later operations in the same action do not write a second line.
    if (m_action && !m_action->logged)
        o.logModule = strModuleCName;
    return o;
}

QString TfrmRootOrder::actionLogLine(DocumentLog::Step step, const QString& number, bool ok, const QString& reason) const
{
    return ok ? DocumentLog::Done(step, strModuleCName, number)
              : DocumentLog::Failed(step, strModuleCName, number, reason);
}

void TfrmRootOrder::runAction(DocumentLog::Step step, void (TfrmRootOrder::*op)(DataSet&, DataSet&, QString&),
                              bool checkShown)
{
    // The number is taken before the operation; it is the one the log line names.
    const QString number = dbOrderNo->text();
    QString ErrMsg;
    // A successful operation writes its log line inside its own transaction.
    m_action = Action{step, false};
    const auto done = qScopeGuard([this] { m_action.reset(); });
    failsAloud([&] { (this->*op)(*dtsMain, *dtsDetail, ErrMsg); });
    // On success the audited stamp follows checkShown, which is true for audit and reversal and
    // false for un-audit.
    if (ErrMsg.isEmpty()) {
        imgCheck->setVisible(checkShown);
        strMTableIDValue = dtsMain->value(QStringLiteral("OrderNo")).toString();
    }
    // The line is written here on failure, or on success when no operation logged it inside its
    // transaction.
    if (!ErrMsg.isEmpty() || !m_action->logged)
        WriteLog(Ctx.CurUserName, actionLogLine(step, number, ErrMsg.isEmpty(), ErrMsg));
}

void TfrmRootOrder::bCheckExecute() { runAction(DocumentLog::Step::Audit, &TfrmRootOrder::CheckOrder, true); }

void TfrmRootOrder::bUnCheckExecute() { runAction(DocumentLog::Step::UnAudit, &TfrmRootOrder::UnCheckOrder, false); }

void TfrmRootOrder::bRedExecute()
{
    if (!prompt::yesNo(tx("提示", "Hint"), tx("冲红后红单将保存，确认要冲红该单吗？",
                                              "Invailding the bill and create a new bill,are you sure to invaild it?")))
        return;
    runAction(DocumentLog::Step::Red, &TfrmRootOrder::RedOrder, true);
}

// ---- copy -------------------------------------------------------------------------------

void TfrmRootOrder::bCopyExecute()
{
    // Copying is possible only while adding is enabled.
    if (!bAdd->isEnabled())
        return;
    // Kept in memory, so two running programs never share a copy.
    DataSet main, detail;
    main.assign(*dtsMain);
    detail.assign(*dtsDetail);
    // The copy starts a new document through the Add button. If that did not reach entry, meaning
    // intEdit is not 1 or Save is off, nothing is copied.
    suitbAdd->click();
    if (intEdit != 1 || !bSave->isEnabled())
        return;
    dtsMain->assign(main);
    {
        ControlsDisabled off(*dtsDetail);
        dtsDetail->assign(detail);
        // Each column listed in the rules' redCleared is set to 0 on every copied line that has
        // it.
        for (const QString& p : held().kind().rules.redCleared)
            if (dtsDetail->findField(p))
                for (dtsDetail->first(); !dtsDetail->eof(); dtsDetail->next()) {
                    dtsDetail->edit();
                    dtsDetail->setValue(p, 0);
                    dtsDetail->post();
                }
        AddBlankRows(*dtsDetail, kBlankRows);
    }
    if (dtsMain->isEmpty())
        dtsMain->append();
    else
        dtsMain->edit();
    QString preview;
    // OrderNo shows a number from GetBillNo for strJBBillName in place of the copied one.
    GetBillNo(strJBBillName, 0, preview);
    dtsMain->setValue(QStringLiteral("OrderNo"), preview);
    // Header columns named by copyReset are reset: those listed in HeaderFlags become 0 and the
    // rest become null.
    const QStringList flags(DocumentActions::HeaderFlags.begin(), DocumentActions::HeaderFlags.end());
    for (const QString& name : DocumentActions::copyReset(held().kind()))
        if (Field* f = dtsMain->findField(name))
            f->setValue(flags.contains(name, Qt::CaseInsensitive) ? QVariant(0) : QVariant());
    showImages(false, false, false);
    // The grid becomes writable so the copied lines can be changed before saving.
    dbgDetail->setReadOnly(false);
}

// ---- printing, export, sorting -----------------------------------------------------------

bool TfrmRootOrder::CanPrint()
{
    if (dtsMain->active() && !dtsMain->isEmpty())
        return true;
    ShowInfoMsg(tx("没有可打印的数据！", "No data can be printed!"));
    return false;
}

void TfrmRootOrder::PrintMenuClick(QAction* Sender)
{
    ControlsDisabled off(*dtsDetail);
    // Lines whose key column is blank are removed so they are not printed; the guard puts the
    // padding back afterwards.
    if (dtsDetail->active() && !strDTableID.isEmpty())
        DeleteBlankRows(*dtsDetail, strDTableID);
    const auto pad = qScopeGuard([this] {
        if (dtsDetail->active())
            AddBlankRows(*dtsDetail, kBlankRows);
    });
    TfrmRootMDI::PrintMenuClick(Sender);
}

void TfrmRootOrder::bExcelExecute()
{
    QString file = prompt::saveFile(tx("导出", "Export"), QString(), QStringLiteral("Excel (*.xls)"));
    if (file.isEmpty())
        return;
    file += QStringLiteral(".xls");
    ExportGridToExcel(dbgDetail, file);
}

void TfrmRootOrder::dbgDetailSortMarkingChanged()
{
    // Sort markers apply only while browsing; while entering, or with no lines open, the lines
    // keep their order.
    if (!dtsDetail->active() || bSave->isEnabled())
        return;
    // The markers are joined with commas into the sort spec; for example, two markers A and B give
    // "A,B".
    dtsDetail->setSort(dbgDetail->sortMarkers().join(QStringLiteral(",")));
}
