/*
 * A two-page wizard that serves both sharing and moving clients. Page one opens the candidate
 * clients, narrows them with the filters and lets the operator tick rows through the SelectFlag
 * column. Page two moves operators between an available grid and a chosen grid and collects a
 * reason. Finish takes the ticked clients and the chosen operators in grid order and passes them
 * to ChangeClientOperators, then reports any clients it refused. bMove picks the texts and the
 * confirmation, and lets a system operator act for another operator. IniForm opens every data set
 * and fills the combo boxes, so it must run before Query, Next or Finish.
 */
#include "records/crm/ShareMove.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/windows/TypeBase.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Quote.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "records/crm/ShareMoveRules.h"
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <memory>
#include <string_view>

HV_WINDOW(TfrmShareClient, "frmShareClient", WindowOpenMode::MdiChild, "frmShareClient", "NKHShareClient");
HV_WINDOW(TfrmMoveClient, "frmMoveClient", WindowOpenMode::MdiChild, "frmMoveClient", "NKHMoveClient");

namespace {
// Both operator grids use this same pair of columns, so a row moved between them looks the same on
// either side.
QList<DBGrid::Column> operatorColumns()
{
    return {{QStringLiteral("UserCode"), tx("操作员代码", "Operator code"), 100, true},
            {QStringLiteral("UserName"), tx("操作员名称", "Operator name"), 140, true}};
}
} // namespace

TfrmShareMoveClient::TfrmShareMoveClient(QWidget* parent, const QString& name, bool Move)
    : TfrmRootMDI(parent, name), bMove(Move)
{
    setWindowTitle(Move ? tx("转移客户资料", "Transfer Client Data") : tx("共享客户资料", "Share Client Data"));
    // Operators that can be chosen as targets; no password or other column
    // the grids do not show. Operators name no department here.
    strOperatorSQL = QStringLiteral(
        " Select a.UserNo, a.UserCode, a.UserName, CAST(NULL AS citext) AS DepartmentName From JBUser a "
        "Where coalesce(a.SystemFlag,0)=0 And coalesce(a.StopFlag,0)=0");
    // The three data sets are owned by the window: dtsClient is the candidate list, dtsOperator
    // the operators still available and dtsSelectOperator the operators chosen. strOperatorSQL
    // gives the two operator sets the same four fields, with DepartmentName always null, because
    // MoveOperatorRow copies exactly those four.
    dtsClient = new DataSet(this);
    dtsClient->setObjectName(QStringLiteral("dtsClient"));
    dtsOperator = new DataSet(this);
    dtsOperator->setObjectName(QStringLiteral("dtsOperator"));
    dtsSelectOperator = new DataSet(this);
    dtsSelectOperator->setObjectName(QStringLiteral("dtsSelectOperator"));

    pgcMain = Named<QStackedWidget>(suiForm1, "pgcMain");
    m_body->addWidget(pgcMain, 1);

    // Page 1: choose the clients.
    tsQuery = Named<QWidget>(pgcMain, "tsQuery");
    pgcMain->addWidget(tsQuery);
    auto* v1 = new QVBoxLayout(tsQuery);
    auto* filters = new QGridLayout;
    auto label = [&](const QString& t, int r, int c) { filters->addWidget(new QLabel(t, tsQuery), r, c); };
    suiedtClientCode = Named<QLineEdit>(tsQuery, "suiedtClientCode");
    suiedtClientName = Named<QLineEdit>(tsQuery, "suiedtClientName");
    suiedtType = Named<QLineEdit>(tsQuery, "suiedtType");
    // This button and a double click in the area box (through eventFilter) both open the category
    // tree. autoDefault is off so that the button does not become the default button of the page.
    suibtType = Named<QPushButton>(tsQuery, "suibtType", QStringLiteral("......."));
    suibtType->setAutoDefault(false);
    suiedtType->installEventFilter(this);
    suicmbLevel = Named<QComboBox>(tsQuery, "suicmbLevel");
    suicmbSource = Named<QComboBox>(tsQuery, "suicmbSource");
    suicmbStatus = Named<QComboBox>(tsQuery, "suicmbStatus");
    label(tx("客户代码", "Client code"), 0, 0);
    filters->addWidget(suiedtClientCode, 0, 1);
    label(tx("客户名称", "Client name"), 0, 2);
    filters->addWidget(suiedtClientName, 0, 3);
    label(tx("客户区域", "Client area"), 0, 4);
    auto* typeBox = new QHBoxLayout;
    typeBox->setSpacing(0);
    typeBox->addWidget(suiedtType);
    typeBox->addWidget(suibtType);
    filters->addLayout(typeBox, 0, 5);
    label(tx("客户级别", "Client level"), 1, 0);
    filters->addWidget(suicmbLevel, 1, 1);
    label(tx("客户来源", "Client source"), 1, 2);
    filters->addWidget(suicmbSource, 1, 3);
    label(tx("客户状态", "Client state"), 1, 4);
    filters->addWidget(suicmbStatus, 1, 5);
    v1->addLayout(filters);
    dbgClient = Named<DBGrid>(tsQuery, "dbgClient");
    dbgClient->setDataSet(dtsClient);
    DrawSerialTitle(dbgClient);
    // The first column is a check box bound to SelectFlag. SetAllSelectFlag writes this field, and
    // tickedClients reads it to decide which clients the run covers.
    DBGrid::Column tick{QStringLiteral("SelectFlag"), tx("选择", "Choose"), 40};
    tick.kind = DBGrid::ColumnKind::CheckBox;
    QList<DBGrid::Column> cols{tick};
    const std::pair<const char*, QString> shown[] = {
        {"ClientCode", tx("客户代码", "Client code")},     {"ClientName", tx("客户名称", "Client name")},
        {"TypeName", tx("客户区域", "Client area")},       {"LevelName", tx("客户级别", "Client level")},
        {"ClientKindName", tx("客户类型", "Client kind")}, {"KHSoureceName", tx("客户来源", "Client source")},
        {"KHStatusNAme", tx("客户状态", "Client state")},  {"CreaditNAme", tx("信用等级", "Credit rank")},
        {"IndustryName", tx("行业类型", "Industry type")}, {"Demand", tx("客户需求描述", "Demand")}};
    // field is a const char*, so it is wrapped in a string_view to compare its text rather than
    // its pointer. ClientName gets 180 pixels of width and every other column gets 90.
    for (const auto& [field, title] : shown)
        cols.append({QString::fromLatin1(field), title, field == std::string_view("ClientName") ? 180 : 90, true});
    dbgClient->setColumns(cols);
    dbgClient->setFrozenCols(3);
    v1->addWidget(dbgClient, 1);
    auto* b1 = new QHBoxLayout;
    suibtQuery = AddButton(tsQuery, "suibtQuery", tx("查   询", "Query"), b1);
    suibtSelectAll = AddButton(tsQuery, "suibtSelectAll", tx("全选", "Select all"), b1);
    suibtClearAll = AddButton(tsQuery, "suibtClearAll", tx("全清", "Clear all"), b1);
    b1->addStretch(1);
    suibtNext = AddButton(tsQuery, "suibtNext", tx("下一步", "Next"), b1);
    suibtCancel1 = AddButton(tsQuery, "suibtCancel1", tx("取  消", "Cancel"), b1);
    v1->addLayout(b1);

    // Page 2: choose the target operators and give the reason.
    tsOperator = Named<QWidget>(pgcMain, "tsOperator");
    pgcMain->addWidget(tsOperator);
    auto* v2 = new QVBoxLayout(tsOperator);
    suigrpOperator = Named<QGroupBox>(tsOperator, "suigrpOperator", tx("选择所属用户", "Choose the owning operator"));
    auto* g = new QHBoxLayout(suigrpOperator);
    dbCmbOperator = Named<QComboBox>(suigrpOperator, "dbCmbOperator");
    g->addWidget(dbCmbOperator);
    g->addStretch(1);
    // The group stays hidden until IniForm shows it, which happens only when a system operator is
    // moving clients. suibtFinishClick reads the acting operator from the combo only while the
    // group is visible.
    suigrpOperator->setVisible(false);
    v2->addWidget(suigrpOperator);
    auto* lists = new QHBoxLayout;
    dbgOperator = Named<DBGrid>(tsOperator, "dbgOperator");
    dbgSelectOperator = Named<DBGrid>(tsOperator, "dbgSelectOperator");
    // Both operator grids are read-only with whole-row selection. Their rows can change only
    // through the arrow buttons and double clicks, each of which moves the current row.
    for (auto [grid, ds] : {std::pair{dbgOperator, dtsOperator}, std::pair{dbgSelectOperator, dtsSelectOperator}}) {
        grid->setDataSet(ds);
        grid->setReadOnly(true);
        grid->setRowSelect(true);
        grid->setColumns(operatorColumns());
    }
    auto* arrows = new QVBoxLayout;
    arrows->addStretch(1);
    suibtMoveOne = AddButton(tsOperator, "suibtMoveOne", QStringLiteral(">"), arrows);
    suibtMoveAll = AddButton(tsOperator, "suibtMoveAll", QStringLiteral(">>"), arrows);
    suibtBackOne = AddButton(tsOperator, "suibtBackOne", QStringLiteral("<"), arrows);
    suibtBackAll = AddButton(tsOperator, "suibtBackAll", QStringLiteral("<<"), arrows);
    arrows->addStretch(1);
    lists->addWidget(dbgOperator, 1);
    lists->addLayout(arrows);
    lists->addWidget(dbgSelectOperator, 1);
    v2->addLayout(lists, 1);
    v2->addWidget(new QLabel(tx("转移原因", "Reason"), tsOperator));
    suiMoveReason = Named<QPlainTextEdit>(tsOperator, "suiMoveReason");
    suiMoveReason->setFixedHeight(80);
    v2->addWidget(suiMoveReason);
    auto* b2 = new QHBoxLayout;
    b2->addStretch(1);
    suibtPrior = AddButton(tsOperator, "suibtPrior", tx("上一步", "Prior"), b2);
    suibtFinish = AddButton(tsOperator, "suibtFinish", tx("完  成", "Finish"), b2);
    suibtCancel2 = AddButton(tsOperator, "suibtCancel2", tx("取  消", "Cancel"), b2);
    v2->addLayout(b2);

    // Every button handler runs inside Guarded, so an exception thrown by a handler does not
    // escape the Qt slot.
    auto on = [this](QPushButton* b, std::function<void()> fn) {
        connect(b, &QPushButton::clicked, this, [fn] { Guarded(fn); });
    };
    on(suibtQuery, [this] { suibtQueryClick(); });
    on(suibtSelectAll, [this] { SetAllSelectFlag(1); });
    on(suibtClearAll, [this] { SetAllSelectFlag(0); });
    on(suibtNext, [this] { suibtNextClick(); });
    on(suibtType, [this] { suibtTypeClick(); });
    // The ">" and ">>" buttons move rows from the available list to the chosen list; "<" and "<<"
    // move them back. Both directions call the same two functions with the data sets swapped.
    on(suibtMoveOne, [this] { MoveOperatorRow(*dtsOperator, *dtsSelectOperator); });
    on(suibtMoveAll, [this] { MoveAllOperatorRows(*dtsOperator, *dtsSelectOperator); });
    on(suibtBackOne, [this] { MoveOperatorRow(*dtsSelectOperator, *dtsOperator); });
    on(suibtBackAll, [this] { MoveAllOperatorRows(*dtsSelectOperator, *dtsOperator); });
    // Going back keeps the chosen operators and the reason text. Each later Next appends one more
    // reason line.
    on(suibtPrior, [this] { pgcMain->setCurrentWidget(tsQuery); });
    on(suibtFinish, [this] { suibtFinishClick(); });
    on(suibtCancel1, [this] { Close(); });
    on(suibtCancel2, [this] { Close(); });
    connect(dbgOperator, &DBGrid::cellDoubleClicked, this,
            [this] { Guarded([this] { MoveOperatorRow(*dtsOperator, *dtsSelectOperator); }); });
    connect(dbgSelectOperator, &DBGrid::cellDoubleClicked, this,
            [this] { Guarded([this] { MoveOperatorRow(*dtsSelectOperator, *dtsOperator); }); });
    resize(1000, 600);
}

// Refills the box from the first column of sql. The leading empty entry gives currentText "", and
// ClientFilter treats an empty value as no filter.
void TfrmShareMoveClient::fillBox(QComboBox* box, const QString& sql)
{
    // The box is cleared first, so running IniForm again does not duplicate its entries.
    box->clear();
    // An empty entry first: no filter.
    box->addItem(QString());
    DataSet ds;
    ds.open(sql);
    for (ds.first(); !ds.eof(); ds.next())
        box->addItem(ds.field(0).asString());
}

void TfrmShareMoveClient::IniForm()
{
    TfrmRootMDI::IniForm();
    pgcMain->setCurrentWidget(tsQuery);
    // This fills strFixWhere with the current operator's visibility condition. Nothing in this
    // file reads strFixWhere afterwards.
    GetClientRightWhere(Ctx.CurUserNo, Ctx.CurUserCode, true, strFixWhere);
    // An empty ClientFilter filters nothing, so the first list shows every client the operator may
    // see.
    OpenCandidateClients(*dtsClient, {}, Ctx.CurUserNo);
    dbgClient->applyColumns();
    dtsOperator->open(strOperatorSQL + QStringLiteral(" Order By a.UserCode"));
    // strOperatorSQL ends inside a Where clause, so " And 1=2" can be appended. It opens the
    // chosen list with the same columns but no rows, giving MoveOperatorRow fields to write into.
    dtsSelectOperator->open(strOperatorSQL + QStringLiteral(" And 1=2"));
    // A system operator may act for another operator only when moving. The combo holds each active
    // non-system operator's name, with their UserNo as the item data. The first operator is
    // selected, or none (-1) when the list is empty.
    const bool actFor = bMove && IsSysUser(Ctx.CurUserCode);
    if (actFor) {
        dbCmbOperator->clear();
        DataSet ds;
        ds.open(QStringLiteral("Select UserNo,UserName From JBUser Where coalesce(StopFlag,0)=0 And "
                               "coalesce(SysTemFlag,0)=0 Order By UserCode"));
        for (ds.first(); !ds.eof(); ds.next())
            dbCmbOperator->addItem(ds.value(QStringLiteral("UserName")).toString(), ds.value(QStringLiteral("UserNo")));
        dbCmbOperator->setCurrentIndex(dbCmbOperator->count() > 0 ? 0 : -1);
    }
    suigrpOperator->setVisible(actFor);
    fillBox(suicmbSource, QStringLiteral("select KHSoureceName From KHBSourece Order By KHSoureceNo"));
    fillBox(suicmbLevel, QStringLiteral("select LevelName From JBClientLevel Order By ClientLevelNo"));
    fillBox(suicmbStatus, QStringLiteral("select KHStatusNAme From KHBStatus Order By KHStatusNo"));
}

void TfrmShareMoveClient::suibtQueryClick()
{
    // Each combo passes its current text, so the empty first entry means that filter is not
    // applied. The area passes whatever the box holds, whether typed or picked from the tree.
    ClientFilter f{suiedtClientCode->text(), suiedtClientName->text(), suiedtType->text(),
                   suicmbLevel->currentText(), suicmbSource->currentText(), suicmbStatus->currentText()};
    OpenCandidateClients(*dtsClient, f, Ctx.CurUserNo);
    dbgClient->applyColumns();
}

// Sets SelectFlag on every row to Value (1 for Select all, 0 for Clear all). Controls are disabled
// during the loop so the grid is not redrawn once per row. The record number is restored
// afterwards so the grid's current row stays where it was. Nothing happens when the list is closed
// or empty.
void TfrmShareMoveClient::SetAllSelectFlag(int Value)
{
    if (!dtsClient->active() || dtsClient->isEmpty())
        return;
    dtsClient->disableControls();
    const int at = dtsClient->recNo();
    for (dtsClient->first(); !dtsClient->eof(); dtsClient->next()) {
        dtsClient->edit();
        dtsClient->setValue(QStringLiteral("SelectFlag"), Value);
        dtsClient->post();
    }
    dtsClient->setRecNo(at);
    dtsClient->enableControls();
}

namespace {
// Collects the ticked rows by index with valueAt, so the data set's cursor does not move. A flag
// counts as ticked when it reads as 1 or as true. OperatorRight travels along unchanged, including
// null, as the SeenRight value that ChangeClientOperators compares against.
QList<ChosenClient> tickedClients(DataSet& ds)
{
    QList<ChosenClient> out;
    if (!ds.active())
        return out;
    // Posting a pending edit first makes a check box that was just clicked count before the rows
    // are read.
    ds.checkBrowseMode();
    const int flag = ds.fieldIndex(QStringLiteral("SelectFlag"));
    const int key = ds.fieldIndex(QStringLiteral("ClientNo"));
    const int seen = ds.fieldIndex(QStringLiteral("OperatorRight"));
    for (int r = 0; r < ds.recordCount(); ++r)
        if (ds.valueAt(r, flag).toInt() == 1 || ds.valueAt(r, flag).toBool())
            out.append({ds.valueAt(r, key).toString(), ds.valueAt(r, seen)});
    return out;
}
} // namespace

void TfrmShareMoveClient::suibtNextClick()
{
    if (tickedClients(*dtsClient).isEmpty()) {
        ShowInfoMsg(bMove ? tx("请选择客户", "Please choose the client!") : tx("请选择客户", "Please choose client!"));
        return;
    }
    // The operator's name and the action go into the reason. Each pass through Next appends
    // another line, so going back and then forward again adds the line twice.
    suiMoveReason->appendPlainText(
        bMove ? tx("操作员：", "Operator: ") + Ctx.CurUserName + tx("  转移客户", "  transfered client")
              : tx("操作员：", "Operator: ") + Ctx.CurUserName + tx("  共享客户", "  shared client"));
    pgcMain->setCurrentWidget(tsOperator);
}

void TfrmShareMoveClient::suibtTypeClick()
{
    // The unique_ptr deletes the tree window when this method returns. If the created window is
    // not a TfrmTypeBase, the method returns without doing anything.
    std::unique_ptr<QWidget> w(WindowCatalogue::createRequired(QStringLiteral("frmClientTpye"), this));
    auto* tree = qobject_cast<TfrmTypeBase*>(w.get());
    if (!tree)
        return;
    tree->exec();
    // An empty returned name, as when the tree is closed without a choice, leaves the area box as
    // it was.
    if (!tree->strReturnTypeName.isEmpty())
        suiedtType->setText(tree->strReturnTypeName);
}

bool TfrmShareMoveClient::eventFilter(QObject* obj, QEvent* e)
{
    if (obj == suiedtType && e->type() == QEvent::MouseButtonDblClick) {
        Guarded([this] { suibtTypeClick(); });
        // Returning true consumes the double click, so the line edit does not also handle it.
        return true;
    }
    return TfrmRootMDI::eventFilter(obj, e);
}

// Appends a copy of the source's current row, with all four fields, to the target, then deletes
// the row from the source. Both lists start as all operators and no operators, so each operator
// sits in exactly one of them.
void TfrmShareMoveClient::MoveOperatorRow(DataSet& Source, DataSet& Target)
{
    if (!Source.active() || Source.isEmpty())
        return;
    Target.append();
    for (const char* f : {"UserNo", "UserCode", "UserName", "DepartmentName"})
        Target.setValue(QString::fromLatin1(f), Source.value(QString::fromLatin1(f)));
    Target.post();
    Source.remove();
}

void TfrmShareMoveClient::MoveAllOperatorRows(DataSet& Source, DataSet& Target)
{
    if (!Source.active() || Source.isEmpty())
        return;
    Source.disableControls();
    // All rows are copied before any is removed, so this loop walks an unchanged set. The while
    // loop then deletes from the top until the source is empty. For example, with three rows the
    // target gains three appended rows and the source loses its first row three times.
    for (Source.first(); !Source.eof(); Source.next()) {
        Target.append();
        for (const char* f : {"UserNo", "UserCode", "UserName", "DepartmentName"})
            Target.setValue(QString::fromLatin1(f), Source.value(QString::fromLatin1(f)));
        Target.post();
    }
    while (!Source.isEmpty()) {
        Source.first();
        Source.remove();
    }
    Source.enableControls();
}

void TfrmShareMoveClient::suibtFinishClick()
{
    if (!dtsSelectOperator->active() || dtsSelectOperator->isEmpty()) {
        ShowInfoMsg(bMove ? tx("请选择需转移的目的操作员", "Please choose the shared destination operator!")
                          : tx("请选择需共享的目的操作员", "Please choose the shared destination operator!"));
        return;
    }
    // Looking for clients is browsing; sharing or moving them changes them.
    if (!WriteRightOrSay(strModuleNo, QStringLiteral("bEdit")))
        return;
    if (bMove && !prompt::yesNo(tx("询问", "Hint"), tx("确实要转移客户资料？", "Are you sure to transfer the clients data?"),
                                prompt::Icon::Question))
        return;
    // The run acts for the operator chosen by a system operator; the
    // session's own operator stays who he is.
    QString actingNo = Ctx.CurUserNo, actingName = Ctx.CurUserName;
    // By default the run acts for the session's operator. It switches to the combo's operator only
    // when moving, the group is visible and an entry is selected. Sharing always acts for the
    // session's operator.
    if (bMove && suigrpOperator->isVisible() && dbCmbOperator->currentIndex() >= 0) {
        actingNo = dbCmbOperator->currentData().toString();
        actingName = dbCmbOperator->currentText();
    }
    QList<TargetOperator> targets;
    // Targets are taken in the chosen grid's row order, which is the order ChangeClientOperators
    // processes them in.
    for (int r = 0; r < dtsSelectOperator->recordCount(); ++r)
        targets.append({dtsSelectOperator->valueAt(r, dtsSelectOperator->fieldIndex(QStringLiteral("UserNo"))).toString(),
                        dtsSelectOperator->valueAt(r, dtsSelectOperator->fieldIndex(QStringLiteral("UserName"))).toString()});
    // The ticked clients are read before controls are disabled. Both paths below enable the
    // controls again before showing any message.
    const QList<ChosenClient> clients = tickedClients(*dtsClient);
    dtsClient->disableControls();
    dtsSelectOperator->disableControls();
    QStringList refused;
    try {
        refused = ChangeClientOperators(clients, targets, suiMoveReason->toPlainText(), bMove, actingNo, actingName);
    } catch (const std::exception& e) {
        dtsClient->enableControls();
        dtsSelectOperator->enableControls();
        prompt::show(prompt::Icon::Error, tx("错误", "Hint"),
                     (bMove ? tx("转移资料失败！原因：", "Transfering the data has faild! Reason: ")
                            : tx("共享失败！原因：", "Sharing the data has faild! Reason:  "))
                         + FailureReason(e));
        // Once the error has been shown, RethrowIfSessionLost may pass it on. If it returns, the
        // window stays on page two with both lists and the reason unchanged, ready for another
        // try.
        RethrowIfSessionLost(e);
        return;
    }
    dtsClient->enableControls();
    dtsSelectOperator->enableControls();
    // recordSaved is emitted before any message, even when some clients were refused, because the
    // others have changed.
    Q_EMIT recordSaved();
    const QString done = bMove ? tx("转移资料完毕", "Transfering the data has succeeded!")
                               : tx("共享完毕", "Sharing the data has succeeded!");
    if (refused.isEmpty()) {
        ShowInfoMsg(done);
    } else {
        // Moved meanwhile by another workstation: those stay where they went.
        const QString why = (bMove ? tx("以下客户已不再属于%1，未转移：\n%2",
                                        "These clients are no longer %1's and were not transferred:\n%2")
                                   : tx("以下客户已不再属于%1，未共享：\n%2",
                                        "These clients are no longer %1's and were not shared:\n%2"))
                                .arg(actingName, refused.join(QLatin1Char('\n')));
        // If at least one client went through, the success text comes first, followed by the
        // refused list. If every client was refused, only the list is shown. For example, with 5
        // ticked and 2 refused both parts appear; with 2 ticked and 2 refused only the list
        // appears.
        ShowWarnMsg(refused.size() < clients.size() ? done + QLatin1Char('\n') + why : why);
    }
    PostClose();
}

// The two windows differ only in their name and in bMove.
TfrmShareClient::TfrmShareClient(QWidget* parent) : TfrmShareMoveClient(parent, QStringLiteral("frmShareClient"), false) {}

TfrmMoveClient::TfrmMoveClient(QWidget* parent) : TfrmShareMoveClient(parent, QStringLiteral("frmMoveClient"), true) {}
