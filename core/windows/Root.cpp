#include "core/windows/Root.h"
#include "platform/ui/DefaultBox.h"
#include "platform/ui/DateBox.h"
#include "core/windows/WindowCatalogue.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/printing/PrintMenu.h"
#include "core/data/DataSetUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/report/Report.h"
#include "platform/ui/Guard.h"
#include "core/printing/ReportPrinting.h"
#include "core/data/OrderKinds.h"
#include "platform/ui/ImageList.h"
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <optional>

const QString ShortDateFormat = QStringLiteral("yyyy-MM-dd");
const QString LongTimeFormat = QStringLiteral("HH:mm:ss");

namespace {

struct ActionDef {
    const char* name;
    const char* caption;
    int image;
    const char* en = nullptr; // the English build's caption, where it differs
};
const ActionDef kActions[] = {
    {"bAdd", "bAdd", 1},           {"bEdit", "bEdit", 7},         {"bDeleteLine", "bDeleteLine", 6},
    {"bDeleteOrder", "bDeleteOrder", 5}, {"bSave", "bSave", 17},  {"bCancel", "bCancel", 2},
    {"bPrint", "bPrint", 23},      {"bExport", "bExport", 18},    {"bExcel", "bExcel", 8},
    {"bRed", "bRed", 24},          {"bCheck", "bCheck", 19},      {"bQuit", "bQuit", 16},
    {"bQuery", "bQuery", 13},      {"bCopy", "bCopy", 21},        {"bOtherA", "", 4},
    {"bOtherB", "bOtherB", 3},     {"bOtherC", "bOtherC", 2},     {"bOtherD", "bOtherD", 1},
    {"bFirOrder", "第一单", -1, "First"},   {"bLastOrder", "最后单", -1, "Last"},
    {"bPreOrder", "上一单", 11, "Previous"}, {"bNextOrder", "下一单", 10, "Next"},
    {"bUnCheck", "反审核", 25, "UnAudit"},
};

// The root window a control belongs to. A window of another kind on the
// way up (a message box or file dialog parented to a root window) owns its
// keys itself.
TfrmRoot* owningRoot(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* r = qobject_cast<TfrmRoot*>(p))
            return r;
        if (p->isWindow())
            return nullptr;
    }
    return nullptr;
}

// The view whose cell editor w is: the keys follow the view's rules while a
// cell is edited. w itself when it edits no cell.
QWidget* editedView(QWidget* w)
{
    QWidget* view = w;
    for (QWidget* p = w ? w->parentWidget() : nullptr; p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p))
            view = p;
    return view;
}

// The root window an action or shortcut belongs to (a menu's action too).
TfrmRoot* rootOf(QObject* o)
{
    for (; o; o = o->parent())
        if (auto* r = qobject_cast<TfrmRoot*>(o))
            return r;
    return nullptr;
}

// A control whose click makes the window act on what its boxes hold (not
// one that gives it up).
bool isActionButton(QObject* o)
{
    if (auto* tool = qobject_cast<QToolButton*>(o))
        return !IsDiscarding(tool) && !IsDiscarding(tool->defaultAction());
    return qobject_cast<QPushButton*>(o) && !IsDiscarding(o);
}

// The date box w is (or is the line of) while it is being typed into.
DateBox* typedBox(QWidget* w)
{
    auto* box = qobject_cast<DateBox*>(w);
    if (!box && w)
        box = qobject_cast<DateBox*>(w->parentWidget());
    return box && box->isTyping() ? box : nullptr;
}

// What Esc undoes first: a date box's typing, a grid cell's edit, a
// figure refused in its box.
bool hasTypingToUndo(QWidget* w) { return typedBox(w) || editedView(w) != w || !RefusalOf(w).isEmpty(); }

bool isGrid(QWidget* w) { return qobject_cast<QTableView*>(w) != nullptr; }
bool isMemo(QWidget* w) { return qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w); }
bool isTree(QWidget* w) { return qobject_cast<QTreeView*>(w) != nullptr; }

} // namespace

TfrmRoot::TfrmRoot(QWidget* parent, const QString& name) : QDialog(parent)
{
    setObjectName(name);
    strModuleNo = name;
    strMDataSQL = name;
    setWindowIcon(QApplication::windowIcon());
    createActions();
    suiDetailMenu = new QMenu(this);
    suiDetailMenu->setObjectName(QStringLiteral("suiDetailMenu"));
    suiPrintMenu = new QMenu(this);
    suiPrintMenu->setObjectName(QStringLiteral("suiPrintMenu"));
    dtsQuery = new DataSet(this);
    dtsQuery->setObjectName(QStringLiteral("dtsQuery"));
    qApp->installEventFilter(this);
}

TfrmRoot::~TfrmRoot()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void TfrmRoot::createActions()
{
    QAction** targets[] = {&bAdd,    &bEdit,    &bDeleteLine, &bDeleteOrder, &bSave,     &bCancel,    &bPrint,
                         &bExport, &bExcel,   &bRed,        &bCheck,       &bQuit,     &bQuery,     &bCopy,
                         &bOtherA, &bOtherB,  &bOtherC,     &bOtherD,      &bFirOrder, &bLastOrder, &bPreOrder,
                         &bNextOrder, &bUnCheck};
    int i = 0;
    for (const ActionDef& def : kActions) {
        auto* a = new QAction(def.en ? tx(def.caption, def.en) : QString::fromUtf8(def.caption), this);
        a->setObjectName(QString::fromLatin1(def.name));
        if (def.image >= 0)
            a->setIcon(ActionImage(def.image));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        SetTag(a, 0);
        addAction(a);
        *targets[i++] = a;
    }
    // Quit and cancel give up what was typed.
    MarkDiscarding(bQuit);
    MarkDiscarding(bCancel);
}

QAction* TfrmRoot::action(const QString& name) const
{
    for (QAction* a : actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

QList<QPair<QAction*, QString>> TfrmRoot::rightActions() const
{
    return {{bAdd, QStringLiteral("bAdd")},     {bEdit, QStringLiteral("bEdit")},
            {bDeleteOrder, QStringLiteral("bDelete")}, {bPrint, QStringLiteral("bPrint")},
            {bExcel, QStringLiteral("bExcel")}, {bCheck, QStringLiteral("bCheck")},
            {bRed, QStringLiteral("bRed")},     {bUnCheck, QStringLiteral("bUnCheck")}};
}

int TfrmRoot::Tag(const QAction* a) { return a->property("Tag").toInt(); }
void TfrmRoot::SetTag(QAction* a, int tag) { a->setProperty("Tag", tag); }

bool TfrmRoot::isSystemWindow(const QString& moduleNo)
{
    static const QStringList names{QStringLiteral("frmCreateAccount"), QStringLiteral("frmSplash"),
                                   QStringLiteral("frmUseAccount"), QStringLiteral("frmMain"),
                                   QStringLiteral("frmGuidForm")};
    return names.contains(moduleNo);
}

// ---- operation log -------------------------------------------------------

void TfrmRoot::WriteLog(const QString& UserName, const QString& Content)
{
    try {
        // Inside a caller's transaction a failed line must not abort it.
        std::optional<Transaction> savepoint;
        if (Db().inTransaction())
            savepoint.emplace(Db());
        InsertLogLine(UserName, Content);
        if (savepoint)
            savepoint->commit();
    } catch (const DbError& e) {
        RethrowIfSessionLost(e);
        ShowErrorMsg(tx("日志写入错误，连接服务器失败或日志已满！",
                        "Writing log has failed,cannot connect with the appointed server Or the log is full!"));
    }
}

void TfrmRoot::InsertLogLine(const QString& UserName, const QString& Content)
{
    Db().exec(LogLineSql(), LogLineValues(UserName, Content));
}

QString TfrmRoot::LogLineSql()
{
    // The server's clock, read by the statement itself.
    return QStringLiteral("INSERT INTO XTUserLog(UserNo, ActionDate, Computer, ActionContent) "
                          "VALUES (:UserNo, clock_timestamp()::timestamp(3), :Computer, :ActionContent)");
}

QVariantMap TfrmRoot::LogLineValues(const QString& UserName, const QString& Content)
{
    QString computer;
    GetLocalComputerName(computer);
    return {{QStringLiteral("UserNo"), UserName},
            {QStringLiteral("Computer"), computer},
            {QStringLiteral("ActionContent"), Content}};
}

// ---- rights --------------------------------------------------------------

void TfrmRoot::SetRight()
{
    OpNoViewRight = false;
    if (isSystemWindow(strModuleNo) || strModuleNo == QLatin1String("frmOpertorLogin"))
        return;
    // Before a login the connection is on the registry, which has no
    // modules: nothing to look up.
    if (Ctx.CurUserName.isEmpty())
        return;
    QString name;
    GetModuleName(strModuleNo, name);
    for (auto& [a, right] : rightActions()) {
        a->setEnabled(false);
        SetTag(a, 0);
    }
    if (IsSysUser(Ctx.CurUserCode) || name.isEmpty()) {
        for (auto& [a, right] : rightActions()) {
            a->setEnabled(true);
            SetTag(a, 1);
        }
        return;
    }
    const QString module = byBuild("XTModule");
    const QString base = QStringLiteral("SELECT a.*, c.AsRightName, c.RightTypeName FROM XTOPRight a "
                                        "LEFT JOIN %1 b ON a.ModuleId = b.ModuleId "
                                        "LEFT JOIN XTSysRight c ON a.RightTypeNo = c.RightTypeNo "
                                        "WHERE a.UserNo = ? AND b.ModuleNo = ? AND ")
                             .arg(module);
    const QVariantList args{Ctx.CurUserNo, strModuleNo};
    if (!Db().select(base + QStringLiteral("coalesce(c.SysFlag, 0) = 1"), args).next()) {
        OpNoViewRight = true;
        // Refused once: a window shown again while the message is up (or
        // after it) says nothing more. The message's own loop may close and
        // free this window.
        if (property("hvRightRefused").toBool())
            return;
        setProperty("hvRightRefused", true);
        QPointer<TfrmRoot> self(this);
        ShowInfoMsg(tx("对不起！您没有权限使用该功能，请与系统管理员联系!", "You are not authorized to use this function!"));
        if (self)
            PostClose();
        return;
    }
    DbResult q = Db().select(base + QStringLiteral("coalesce(c.SysFlag, 0) <> 1"), args);
    while (q.next()) {
        const QString right = q.value(QStringLiteral("asrightname")).toString();
        for (auto& [a, r] : rightActions()) {
            if (r == right) {
                a->setEnabled(true);
                SetTag(a, 1);
            }
        }
    }
}

// ---- grid, print menu, printing ------------------------------------------

void TfrmRoot::SetGridColor()
{
    for (DBGrid* g : findChildren<DBGrid*>()) {
        if (!g->dataSet())
            continue;
        g->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #%1; }")
                             .arg(QColor(0x39, 0x72, 0xC4).name().mid(1))); // 12874553 as BGR
    }
}

void TfrmRoot::initDbGrid(DBGrid* Grid, const QString& DataNo)
{
    DataSet fields;
    OpenDataField(DataNo, fields);
    if (!fields.active() || fields.isEmpty())
        return;
    QList<DBGrid::Column> columns;
    for (fields.first(); !fields.eof(); fields.next()) {
        DBGrid::Column c;
        c.fieldName = fields.fieldByName(QStringLiteral("SqFieldName")).asString();
        c.title = fields.fieldByName(QStringLiteral("CClientName")).asString();
        c.titleAlignment = Qt::AlignCenter;
        c.tag = fields.fieldByName(QStringLiteral("SerialNo")).asInteger();
        const int w = fields.fieldByName(QStringLiteral("ClientWidth")).asInteger();
        c.width = w >= 1 ? w : 90;
        c.readOnly = fields.fieldByName(QStringLiteral("ReadFlag")).asInteger() != 0;
        // Users' visibility never set: the designer's.
        const QVariant visible = fields.fieldByName(QStringLiteral("ClientVisibleFlag")).value();
        c.visible = (visible.isNull() ? fields.fieldByName(QStringLiteral("VisibleFlag")).value() : visible).toInt() != 0;
        // A yes/no flag that is only shown reads as a check mark (not the
        // two that name a kind: settlement type, receipt or issue).
        static const QStringList kinds{QStringLiteral("SettleTypeFlag"), QStringLiteral("InOutFlag")};
        if ((c.readOnly || Grid->isReadOnly()) && c.fieldName.endsWith(QLatin1String("Flag"), Qt::CaseInsensitive)
            && !kinds.contains(c.fieldName, Qt::CaseInsensitive)) {
            c.kind = DBGrid::ColumnKind::CheckBox;
            c.readOnly = true;
            c.alignment = Qt::AlignCenter;
        }
        for (const CodeName& n : m_codeNames.value(c.fieldName.toLower())) {
            c.keyList << n.code;
            c.pickList << n.name;
        }
        columns << c;
    }
    Grid->setColumns(columns);
    Grid->setTitleSort(true);
    Grid->applyColumns();
}

void TfrmRoot::DrawSerialTitle(DBGrid* Grid) { Grid->setRowNumbers(true); }

QList<TfrmRoot::CodeName> TfrmRoot::Numbered(const QStringList& Names)
{
    QList<CodeName> out;
    for (int i = 0; i < Names.size(); ++i)
        out.append({QString::number(i + 1), Names[i]});
    return out;
}

void TfrmRoot::ShowCodesAsNames(const QString& FieldName, const QList<CodeName>& Names)
{
    m_codeNames.insert(FieldName.toLower(), Names);
}

void TfrmRoot::ShowOrderKinds(const QString& FieldName)
{
    QList<CodeName> names;
    for (const OrderKind& k : OrderKinds())
        names.append({k.kind, k.caption});
    ShowCodesAsNames(FieldName, names);
}

void TfrmRoot::IniPrintMenu()
{
    LoadPrintMenu(strModuleNo, suiPrintMenu);
    for (QAction* a : suiPrintMenu->actions()) {
        if (a->isSeparator())
            continue;
        connect(a, &QAction::triggered, this, [this, a] { PrintMenuClick(a); });
    }
}

bool TfrmRoot::CanPrint() { return false; }

void TfrmRoot::SetReportVariables(report::Report& report)
{
    // A value, not an expression: the engine never evaluates variables.
    report.setVariable(QStringLiteral("操作员"), Ctx.CurUserName);
    // Codes the template's symbology refuses print blank, and the user hears
    // of them once, before the pages show.
    report.onUndrawnBarcodes([](const QList<report::UndrawnBarcode>& codes) {
        ShowWarnMsg(report::undrawnBarcodesMessage(codes));
    });
}

void TfrmRoot::PrintMenuClick(QAction* Sender)
{
    GuardedAction([this, Sender] {
        if (!Sender || !CanPrint())
            return;
        try {
            const QString item = Sender->objectName();
            if (item == QLatin1String("Designer")) {
                if (auto* manager = qobject_cast<TfrmRoot*>(WindowCatalogue::create(QStringLiteral("frmReportDesign"), this))) {
                    std::unique_ptr<TfrmRoot> owned(manager);
                    manager->setProperty("PrintModule", strModuleNo);
                    manager->frDBDataSet1 = frDBDataSet1;
                    manager->frDBDataSet2 = frDBDataSet2;
                    if (auto* dlg = qobject_cast<QDialog*>(manager))
                        dlg->exec();
                }
                // Later: rebuilding deletes the item whose click is running.
                QMetaObject::invokeMethod(this, [this] { Guarded([this] { IniPrintMenu(); }); }, Qt::QueuedConnection);
                return;
            }
            bool isNumber = false;
            const int reportNo = item.mid(2).toInt(&isNumber);
            if (!item.startsWith(QLatin1String("Pm")) || !isNumber)
                return;
            DbResult q = Db().select(QStringLiteral("SELECT ReportName, Report FROM XTReport WHERE ReportNo = ?"), {reportNo});
            const bool found = q.next();
            frReport1 = std::make_unique<report::Report>(
                report::ReportTemplate::fromXml(found ? q.value(1).toByteArray() : QByteArray()));
            BindWindowData(*frReport1, frDBDataSet1, frDBDataSet2);
            SetReportVariables(*frReport1);
            frReport1->layout().title = q.value(0).toString();
            // No parent: this window's key handling (Enter, Esc) reaches every
            // widget that has it above them.
            if (Ctx.PrintPrivew)
                frReport1->showPreview(nullptr);
            else
                PrintDirect(*frReport1, this);
        } catch (const report::ReportError& e) {
            ShowErrorMsg(e.message());
        }
    });
}

// ---- showing, closing, keys ----------------------------------------------

void TfrmRoot::IniForm() {}

void TfrmRoot::SetImeName(const QString&)
{
    // Input methods are chosen by the desktop on Linux; nothing to store.
}

void TfrmRoot::ClearControls()
{
    for (QWidget* w : findChildren<QWidget*>()) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (!qobject_cast<QComboBox*>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
                e->clear();
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            c->setCurrentIndex(-1);
            if (c->isEditable())
                c->clearEditText();
        } else if (auto* l = qobject_cast<QListWidget*>(w)) {
            l->clear();
        } else if (auto* m = qobject_cast<QTextEdit*>(w)) {
            m->clear();
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
            m->clear();
        } else if (auto* d = qobject_cast<DateBox*>(w)) {
            // A box that must hold a date keeps it.
            if (d->blankAllowed())
                d->setBlank();
        } else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
            s->clear();
        }
    }
}

void TfrmRoot::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The MDI area hides and shows a child again when another one takes
    // the maximized place: that is no new showing (no new query, rights
    // check or log line), and the rows and the current row stay.
    if (e->spontaneous() || (m_shownInMdi && mdiFrame()))
        return;
    m_shownInMdi = mdiFrame() != nullptr;
    Guarded([this] { FormShow(); });
    // A figure the window shows in a box, a default or read, is replaced by
    // what is typed there.
    SelectDefaultFigures(this);
}

void TfrmRoot::FormShow()
{
    SetImeName(Ctx.ImeNameSel);
    QPointer<TfrmRoot> self(this);
    SetRight();
    if (!self)
        return;
    if (!OpNoViewRight)
        IniForm();
    // Nobody to log for before a login (the progress of creating the first
    // account set), and no log table on the registry.
    if (!isSystemWindow(strModuleNo) && !Ctx.CurUserName.isEmpty()) {
        strModuleCName = LogName();
        // A window that names nothing (a progress or busy box) leaves no
        // empty line behind.
        if (!strModuleCName.isEmpty()) {
            WriteLog(Ctx.CurUserName, tx(" 进入", " Enter") + strModuleCName + tx(" 模块", " Module"));
            m_logged = true;
        }
    }
    // The posted close of SetRight ends a modal dialog once its loop runs
    // (hiding it before would leave the loop waiting); others close at once.
    if (OpNoViewRight && !isModal())
        Close();
}

QString TfrmRoot::LogName() const
{
    if (Build::english() && !m_englishLogName.isEmpty())
        return m_englishLogName;
    QString name;
    GetModuleName(strModuleNo, name);
    return name.isEmpty() ? windowTitle() : name;
}

bool TfrmRoot::FormCloseQuery() { return true; }

void TfrmRoot::FormClose()
{
    if (isSystemWindow(strModuleNo) || OpNoViewRight || !m_logged)
        return;
    m_logged = false;
    if (strModuleCName.isEmpty())
        strModuleCName = windowTitle();
    WriteLog(Ctx.CurUserName, tx(" 退出", " Exit") + strModuleCName + tx(" 模块", " Module"));
}

void TfrmRoot::FormActivate() { update(); }

bool TfrmRoot::mayClose()
{
    // A query that fails keeps the window open with what it holds.
    bool close = false;
    Guarded([&] { close = FormCloseQuery(); });
    return close;
}

bool TfrmRoot::AskCloseUnsaved(const QString& title, const QString& text, prompt::Icon icon,
                               prompt::Answer defaultAnswer)
{
    if (m_closeAgreed)
        return true;
    if (!m_askedWithOthers)
        return prompt::yesNo(title, text, icon, defaultAnswer);
    // Among other windows the question says whose work it is, and the
    // window is in front while it asks.
    if (QMdiSubWindow* f = mdiFrame(); f && f->mdiArea())
        f->mdiArea()->setActiveSubWindow(f);
    else
        raise();
    const QString name = windowTitle().trimmed();
    return prompt::yesNo(title, name.isEmpty() ? text : name + tx("：", ": ") + text, icon, defaultAnswer);
}

void TfrmRoot::closeEvent(QCloseEvent* e)
{
    const bool agreed = mayClose();
    m_closeAgreed = false;
    if (!agreed) {
        e->ignore();
        return;
    }
    Guarded([this] { FormClose(); });
    // QDialog's close handling ends in reject(), which must not start a
    // second close of its own.
    const bool wasClosing = m_inCloseEvent;
    m_inCloseEvent = true;
    QDialog::closeEvent(e);
    m_inCloseEvent = wasClosing;
}

// ---- closing several windows ------------------------------------------------

namespace {
CloseAgreement* g_gathering = nullptr;
}

CloseAgreement::CloseAgreement() : m_outer(g_gathering) { g_gathering = this; }

CloseAgreement::~CloseAgreement()
{
    if (m_active)
        g_gathering = m_outer;
}

CloseAgreement* CloseAgreement::gathering() { return g_gathering; }

bool CloseAgreement::ask(QWidget* w)
{
    auto* root = qobject_cast<TfrmRoot*>(w);
    if (!root || m_agreed.contains(root))
        return true;
    root->m_askedWithOthers = true;
    const bool agreed = root->mayClose();
    root->m_askedWithOthers = false;
    if (agreed)
        m_agreed << root;
    return agreed;
}

void CloseAgreement::keep()
{
    if (!m_active)
        return;
    m_active = false;
    g_gathering = m_outer;
    for (const QPointer<TfrmRoot>& w : m_agreed)
        if (w)
            w->m_closeAgreed = true;
}

bool CloseAgreement::closeAll(const QList<QWidget*>& windows)
{
    if (CloseAgreement* outer = gathering()) {
        for (QWidget* w : windows)
            if (!outer->ask(w))
                return false;
        return true;
    }
    QList<QPointer<QWidget>> all;
    {
        CloseAgreement agreement;
        for (QWidget* w : windows) {
            if (!agreement.ask(w))
                return false;
            all << w;
        }
        agreement.keep();
    }
    // One closing may take others with it (the windows it opened).
    for (const QPointer<QWidget>& w : all) {
        if (!w || w->isHidden())
            continue;
        bool closed;
        if (auto* root = qobject_cast<TfrmRoot*>(w.data()))
            closed = root->Close();
        else if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            closed = frame->close();
        else
            closed = w->close();
        if (!closed && w && !w->isHidden())
            return false;
    }
    return true;
}

bool TfrmRoot::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        Guarded([this] { FormActivate(); });
    return QDialog::event(e);
}

QMdiSubWindow* TfrmRoot::mdiFrame() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

bool TfrmRoot::Close()
{
    if (m_closing)
        return false;
    m_closing = true;
    bool ok;
    if (QMdiSubWindow* f = mdiFrame()) {
        QPointer<TfrmRoot> self(this);
        ok = f->close();
        if (!self)
            return true;
    } else {
        ok = QWidget::close();
    }
    m_closing = false;
    return ok;
}

void TfrmRoot::PostClose() { QMetaObject::invokeMethod(this, "Close", Qt::QueuedConnection); }

void TfrmRoot::reject()
{
    if (m_closing || m_inCloseEvent || mdiFrame())
        QDialog::reject();
    else
        Close();
}

void TfrmRoot::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        Close();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TfrmRoot::DatesTaken()
{
    // Its own boxes, not those of the windows it holds (the main window's
    // work area).
    DateBox* box = RefusedDateBox(this, [this](const DateBox* b) { return owningRoot(const_cast<DateBox*>(b)) == this; });
    // Then a figure typed that is no number (a grid cell's, a box's).
    QWidget* refused = box ? box : RefusedControl(this, [this](const QWidget* w) { return owningRoot(const_cast<QWidget*>(w)) == this; });
    if (!refused)
        return true;
    const QString sentence = box ? box->refusal() : RefusalOf(refused);
    refused->setFocus(Qt::OtherFocusReason);
    const QPointer<QWidget> alive(refused);
    ShowErrorMsg(sentence);
    if (alive && alive->isVisible())
        alive->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TfrmRoot::eventFilter(QObject* obj, QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A button acts on what the boxes hold: not while a date box holds
        // a text that is no date.
        auto* w = qobject_cast<QWidget*>(obj);
        if (isActionButton(obj) && w->isEnabled() && owningRoot(w) == this && isVisible() && !DatesTaken())
            return true;
        break;
    }
    case QEvent::Shortcut:
        if (rootOf(obj) == this && isVisible() && !IsDiscarding(obj) && !DatesTaken())
            return true;
        break;
    case QEvent::KeyPress: {
        if (!m_keyPreview || !obj->isWidgetType())
            break;
        auto* w = static_cast<QWidget*>(obj);
        QWidget* focus = QApplication::focusWidget();
        if (!((w == focus || (!focus && w == this)) && owningRoot(w) == this && isVisible()))
            break;
        auto* key = static_cast<QKeyEvent*>(e);
        // The first Esc gives back what the box or the cell held; only an
        // Esc with nothing to undo acts for the window.
        if (key->key() == Qt::Key_Escape && hasTypingToUndo(w))
            break;
        if (DateBox* box = typedBox(w)) {
            // Leaving the box ends its typing there; a text that is no date
            // stays, red. A function key acts only on dates taken.
            const bool leaving = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
            if (leaving && !box->takeTypedDate())
                return true;
            if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35 && !DatesTaken())
                return true;
        }
        bool handled = false;
        Guarded([&] { handled = FormKeyDown(key); });
        if (handled)
            return true;
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(obj, e);
}

namespace {
// Focusable controls of root in tab order.
QList<QWidget*> tabChain(QWidget* root)
{
    QList<QWidget*> out;
    QWidget* w = root;
    do {
        w = w->nextInFocusChain();
        if (w != root && root->isAncestorOf(w) && w->isVisibleTo(root) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            out << w;
    } while (w && w != root);
    return out;
}
} // namespace

bool TfrmRoot::FormKeyDown(QKeyEvent* e)
{
    QWidget* focus = editedView(QApplication::focusWidget());
    auto moveFocus = [this, focus](bool forward) {
        const QList<QWidget*> chain = tabChain(this);
        if (chain.isEmpty())
            return;
        QWidget* from = focus;
        while (from && !chain.contains(from) && from != this)
            from = from->parentWidget();
        int i = chain.indexOf(from);
        i = i < 0 ? (forward ? 0 : chain.size() - 1) : (i + (forward ? 1 : -1) + chain.size()) % chain.size();
        chain[i]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    };
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focus && (isGrid(focus) || isMemo(focus) || isTree(focus)))
            return false;
        UpKey = false;
        moveFocus(true);
        return true;
    case Qt::Key_Escape:
        Close();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const bool up = e->key() == Qt::Key_Up;
        if (focus) {
            if (isMemo(focus) || isTree(focus))
                return false;
            QComboBox* combo = qobject_cast<QComboBox*>(focus);
            if (!combo && focus->parentWidget())
                combo = qobject_cast<QComboBox*>(focus->parentWidget());
            if (combo && (combo->view()->isVisible() || (e->modifiers() & Qt::AltModifier)
                          || combo->property("dataAware").toBool()))
                return false;
            if (auto* grid = qobject_cast<DBGrid*>(focus)) {
                // A grid with a dataset keeps both keys, also while it has no
                // rows; Up leaves it only from the first row.
                if (DataSet* ds = grid->dataSet())
                    if (!up || ds->isEmpty() || ds->recNo() > 0)
                        return false;
            } else if (auto* grid = qobject_cast<QTableView*>(focus)) {
                const bool hasRows = grid->model() && grid->model()->rowCount() > 0;
                if (hasRows && (!up || grid->currentIndex().row() > 0))
                    return false;
            }
            if (auto* list = qobject_cast<QListView*>(focus)) {
                const int row = list->currentIndex().row();
                const int last = list->model() ? list->model()->rowCount() - 1 : -1;
                if ((up && row > 0) || (!up && row < last))
                    return false;
            }
        }
        UpKey = up;
        moveFocus(!up);
        return true;
    }
    default:
        return false;
    }
}
