/*
 * Builds the client-relations window: the inherited client list with its client-type tree above,
 * and eight read-only record grids on tabs below, one per row of kTabs. Scrolling or reopening the
 * list, and switching tabs, reload just the current tab for the current client. The record menu's
 * add, modify, open and delete first call PrepareDetailDialog, which points the strDetail fields
 * and dtsDetail at the current tab and creates that tab's dialog on first use. A save in the
 * dialog rereads the tab and returns to the saved key; share and transfer open their own windows,
 * whose saves reread the client list.
 */
#include "records/crm/ClientManage.h"
#include "records/crm/CrmCommon.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/windows/Select.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "records/crm/ClientRecords.h"
#include "records/crm/ShareMove.h"
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>

HV_WINDOW(TfrmClientManage, "frmClientManage", WindowOpenMode::MdiChild, "frmClientManage", "NKHManage");

namespace {
// One record tab: its two captions, the name of its SQL text for GetDataSQL, the table and key
// column used for ordering and deleting, the catalogue name of its dialog, the kind named in the
// menu items, and the grid's object name.
struct Tab {
    const char* caption;
    const char* captionEn;
    const char* sql;
    const char* table;
    const char* key;
    const char* dialog; // "" for the change log
    const char* label;
    const char* labelEn;
    const char* grid;
};
// The row index is the tab index everywhere: pgcDetail, dtsTab, dbgDetail, strTabSQL and m_dialogs
// all use the same i, so rows are listed in tab order.
const Tab kTabs[TfrmClientManage::TabCount] = {
    {"联 系 记 录", "Connection records", "KH_SQLContact", "KHContact", "ContactNo", "frmContactEdit", "联系记录",
     "Connection records", "dbgContact"},
    {"联 系 人", "Contact person", "KH_SQLContactMan", "KHContactMan", "LinkManNo", "frmContactManEdit", "联系人",
     "Contact person", "dbgContactMan"},
    {"销 售 机 会", "Sales opportunity", "KH_SQLSaleChance", "KHSaleChance", "SaleChanceNo", "frmKHSaleChance",
     "销售机会", "Sales opportunity", "dbgSaleChance"},
    {"服 务 记 录", "Service records", "KH_SQLSever", "KHServer", "KHSeverNo", "frmKHServer", "服务记录",
     "Service records", "dbgServer"},
    {"回 访 记 录", "Visit in turn records", "KH_SQLInterview", "KHInterview", "InteviewNo", "frmKHInterview",
     "回访记录", "Visit in turn records", "dbgInterview"},
    {"相 关 合 同", "Related contracts", "KH_SQLCompact", "KHCompact", "CompactNo", "frmKHCompact", "相关合同",
     "Related contracts", "dbgCompact"},
    {"终 止 客 户", "Terminate the cooperation", "KH_SQLStop", "KHStop", "StopNo", "frmKHStop", "终止合作",
     "Terminate the cooperation", "dbgStop"},
    {"经手人变更记录", "Operator changed records", "KH_SQLOPChange", "KHOPChange", "KHOPChangeNo", "", "", "",
     "dbgOPChange"},
};
QString u(const char* t) { return QString::fromUtf8(t); }
} // namespace

TfrmClientManage::TfrmClientManage(QWidget* parent) : TfrmTypeTreeInfo(parent, QStringLiteral("frmClientManage"))
{
    setWindowTitle(tx("客户进程管理", "Client Management"));
    strMDataSQL = QStringLiteral("SQLClient");
    strMTableName = QStringLiteral("JBClient");
    strBTableKey = QStringLiteral("ClientNo");
    strWhere = QStringLiteral("1=1");
    SetTypeTree(*this, "JBClientType", "TypeNo", "TypeCode", "TypeName");
    AddTypeTree("suitreeClientType", tx("客户类别", "Client type"));
    setRootSetForm(qobject_cast<TfrmRootSet*>(WindowCatalogue::createRequired(QStringLiteral("frmClientEdit"), this)));

    // The client list above, the records below.
    auto* splMain = Named<QSplitter>(suiForm1, "splMain");
    splMain->setOrientation(Qt::Vertical);
    // splBody leaves the body layout for the vertical splitter, so the list and the tabs share the
    // height, 300 to 260 at first, and the splitter takes the body's stretch.
    m_body->removeWidget(splBody);
    splMain->addWidget(splBody);
    pgcDetail = Named<QTabWidget>(splMain, "pgcDetail");
    // All eight record tabs stay in sight: no scroll arrows over a squeezed bar.
    pgcDetail->setUsesScrollButtons(false);
    splMain->addWidget(pgcDetail);
    splMain->setSizes({300, 260});
    m_body->addWidget(splMain, 1);

    suipmDetail = Named<QMenu>(this, "suipmDetail");
    auto item = [this](const char* name, const QString& caption) {
        QAction* a = suipmDetail->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    miDetailAdd = item("miDetailAdd", tx("新增", "Add"));
    miDetailEdit = item("miDetailEdit", tx("修改", "Modify"));
    miDetailDelete = item("miDetailDelete", tx("删除", "Delete"));
    miDetailOpen = item("miDetailOpen", tx("打开", "Open"));
    for (int i = 0; i < TabCount; ++i) {
        const Tab& t = kTabs[i];
        // Stays empty until FormShow fetches it; OpenClientDetail skips a tab whose text is empty,
        // so nothing is queried before the window is shown.
        strTabSQL[i].clear();
        dtsTab[i] = new DataSet(this);
        dtsTab[i]->setObjectName(QStringLiteral("dts") + QLatin1String(t.table));
        dbgDetail[i] = Named<DBGrid>(pgcDetail, t.grid);
        dbgDetail[i]->setDataSet(dtsTab[i]);
        dbgDetail[i]->setReadOnly(true);
        dbgDetail[i]->setRowSelect(true);
        dbgDetail[i]->setPopupMenu(suipmDetail);
        pgcDetail->addTab(dbgDetail[i], tx(u(t.caption), u(t.captionEn)));
        // The change-log tab's dialog name is empty, so its grid opens nothing on a double click.
        if (*t.dialog)
            connect(dbgDetail[i], &DBGrid::cellDoubleClicked, this, [this] { Guarded([this] { DetailOpen(); }); });
    }
    auto on = [this](QAction* a, void (TfrmClientManage::*fn)()) {
        connect(a, &QAction::triggered, this, [this, fn] { GuardedAction([this, fn] { (this->*fn)(); }); });
    };
    on(miDetailAdd, &TfrmClientManage::DetailAdd);
    on(miDetailEdit, &TfrmClientManage::DetailEdit);
    on(miDetailDelete, &TfrmClientManage::DetailDelete);
    on(miDetailOpen, &TfrmClientManage::DetailOpen);
    connect(pgcDetail, &QTabWidget::currentChanged, this, [this] { Guarded([this] { OpenClientDetail(); }); });

    // A new client goes into a category of the last level.
    disconnect(bAdd, &QAction::triggered, this, nullptr);
    // The disconnect above drops this window's handlers on bAdd's triggered signal, so Add runs
    // just ClientAdd, whose level check comes before bAddExecute.
    on(bAdd, &TfrmClientManage::ClientAdd);

    miShareClient = suiDetailMenu->addAction(tx("共享客户", "Share client"));
    miShareClient->setObjectName(QStringLiteral("miShareClient"));
    miMoveClient = suiDetailMenu->addAction(tx("移交客户", "Transfer client"));
    miMoveClient->setObjectName(QStringLiteral("miMoveClient"));
    connect(miShareClient, &QAction::triggered, this, [this] { GuardedAction([this] { OpenShareMove(false); }); });
    connect(miMoveClient, &QAction::triggered, this, [this] { GuardedAction([this] { OpenShareMove(true); }); });

    dtsBaseData->afterScroll = [this](DataSet&) { Guarded([this] { OpenClientDetail(); }); };
    dtsBaseData->afterOpen = [this](DataSet&) { Guarded([this] { OpenClientDetail(); }); };
    resize(1100, 700);
}

void TfrmClientManage::FormShow()
{
    TfrmTypeTreeInfo::FormShow();
    for (int i = 0; i < TabCount; ++i) {
        // Fetched here, not in the constructor, with each grid's columns set up from the same SQL
        // name.
        GetDataSQL(QString::fromLatin1(kTabs[i].sql), strTabSQL[i]);
        initDbGrid(dbgDetail[i], QString::fromLatin1(kTabs[i].sql));
    }
    pgcDetail->setCurrentIndex(0);
    OpenClientDetail();
}

QString TfrmClientManage::currentClient() const
{
    // No open list or no row means no client; callers treat the empty string as nothing to do.
    if (!dtsBaseData->active() || dtsBaseData->isEmpty())
        return {};
    return dtsBaseData->value(QStringLiteral("ClientNo")).toString();
}

void TfrmClientManage::OpenClientDetail()
{
    const int i = pgcDetail->currentIndex();
    if (i < 0 || strTabSQL[i].isEmpty())
        return;
    const QString client = currentClient();
    DataSet* ds = dtsTab[i];
    if (client.isEmpty()) {
        // Without a client no client's records are shown.
        ds->close();
        return;
    }
    // The tab's text is narrowed to one client by a bound parameter and ordered by its key; for
    // the contact tab the order is a.ContactNo.
    ds->open(FormatSQL(strTabSQL[i], QStringLiteral("a.ClientNo = ?")) + QStringLiteral(" Order By a.")
                 + QLatin1String(kTabs[i].key),
             {client});
    dbgDetail[i]->applyColumns();
    // The menu items name the tab's kind; on the change-log tab the label is empty, so they read
    // plain Add, Modify and Delete.
    const QString label = tx(u(kTabs[i].label), u(kTabs[i].labelEn)).trimmed();
    miDetailAdd->setText(tx("新增", "Add ") + label);
    miDetailEdit->setText(tx("修改", "Modify ") + label);
    miDetailDelete->setText(tx("删除", "Delete ") + label);
}

// Every record action calls this first: it points dtsDetail and the strDetail fields at the
// current tab before showDialog or DetailDelete use them.
bool TfrmClientManage::PrepareDetailDialog()
{
    const int i = pgcDetail->currentIndex();
    if (i < 0 || !*kTabs[i].dialog)
        return false;
    strDetailSQL = strTabSQL[i];
    strDetailTable = QString::fromLatin1(kTabs[i].table);
    strDetailKey = QString::fromLatin1(kTabs[i].key);
    dtsDetail = dtsTab[i];
    // One dialog per kind, made the first time it is needed.
    if (!m_dialogs[i]) {
        // A catalogue name that is missing or bound to another class raises an exception rather
        // than leaving the tab without a dialog.
        auto* d = qobject_cast<TfrmKHRecordEdit*>(WindowCatalogue::createRequired(QString::fromLatin1(kTabs[i].dialog), this));
        if (!d)
            throw std::logic_error(std::string("no record dialog ") + kTabs[i].dialog);
        // After a save the tab is reread if open, and the cursor returns to the dialog's
        // strKeyValue; m_dialogs is a QPointer and is checked again inside.
        connect(d, &TfrmRoot::recordSaved, this, [this, i] {
            Guarded([this, i] {
                if (dtsTab[i]->active()) {
                    dtsTab[i]->requery();
                    if (m_dialogs[i])
                        dtsTab[i]->locate(QString::fromLatin1(kTabs[i].key), m_dialogs[i]->strKeyValue);
                }
            });
        });
        m_dialogs[i] = d;
    }
    frmRootClientSet = m_dialogs[i];
    return true;
}

void TfrmClientManage::showDialog(int EditFlag)
{
    // The dialog gets the current client on every call; EditFlag is 1 to add, 2 to modify and 3 to
    // open, as DetailAdd, DetailEdit and DetailOpen pass it.
    frmRootClientSet->strClientNo = currentClient();
    ShowRecordDialog(*frmRootClientSet, *dtsDetail, strDetailSQL, strDetailTable, strDetailKey, EditFlag);
}

void TfrmClientManage::DetailAdd()
{
    if (!PrepareDetailDialog())
        return;
    // Adding is refused with a message while no organization code is set; without a client it
    // quietly does nothing.
    if (Ctx.OrgDptNo.isEmpty()) {
        ShowInfoMsg(tx("请在本单位信息中设置机构标志", "Please set the organization code in the company information"));
        return;
    }
    if (currentClient().isEmpty())
        return;
    showDialog(1);
}

void TfrmClientManage::DetailEdit()
{
    // Modifying needs the client, an open tab with a row, and a key on that row; if any is missing
    // the action does nothing.
    if (!PrepareDetailDialog() || currentClient().isEmpty() || !dtsDetail->active() || dtsDetail->isEmpty()
        || dtsDetail->value(strDetailKey).isNull())
        return;
    showDialog(2);
}

void TfrmClientManage::DetailOpen()
{
    if (!PrepareDetailDialog() || currentClient().isEmpty() || !dtsDetail->active() || dtsDetail->isEmpty())
        return;
    showDialog(3);
}

void TfrmClientManage::DetailDelete()
{
    if (!PrepareDetailDialog() || !dtsDetail->active() || dtsDetail->isEmpty())
        return;
    const QVariant key = dtsDetail->value(strDetailKey);
    if (key.isNull())
        return;
    // A row with SysFlag 1 cannot be deleted; tables without that column skip the test.
    if (Field* f = dtsDetail->findField(QStringLiteral("SysFlag")); f && f->asInteger() == 1) {
        ShowErrorMsg(tx("系统默认，不能删除", "System defalut data can not be delete!"));
        return;
    }
    if (!prompt::yesNo(tx("询问", "Hint"), tx("确实要删除该资料吗？", "Are you sure to delete the data?")))
        return;
    WriteLog(Ctx.CurUserName, tx("删除", "Delete") + strModuleCName + miDetailDelete->text() + key.toString());
    const QString client = dtsDetail->value(QStringLiteral("ClientNo")).toString();
    DeleteRecord(*dtsDetail, strDetailKey, key, [&] {
        // The delete runs in one transaction: a sale chance's goods lines first, then the record
        // itself, with the table and key names passed through CheckIdent before they go into the
        // SQL text.
        Transaction t(Db());
        if (strDetailTable == QLatin1String("KHSaleChance"))
            Db().exec(QStringLiteral("DELETE FROM KHSaleChanceDetail WHERE SaleChanceNo = ?"), {key});
        // The KHStop update runs after this delete and uses the client read before it, so with two
        // stop records deleting one leaves StopFlag at 1 and deleting the second sets it to 0.
        Db().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(CheckIdent(strDetailTable), CheckIdent(strDetailKey)),
                  {key});
        // A client whose last end of cooperation goes works again.
        if (strDetailTable == QLatin1String("KHStop"))
            Db().exec(QStringLiteral("UPDATE JBClient SET StopFlag = 0 WHERE ClientNo = ? AND NOT EXISTS "
                                     "(SELECT 1 FROM KHStop WHERE ClientNo = ?)"),
                      {client, client});
        t.commit();
    });
}

void TfrmClientManage::ClientAdd()
{
    // No category chosen in the tree: the dialog starts without one and the
    // clerk chooses it there, as in the client list.
    QTreeWidgetItem* node = suitreeType ? suitreeType->currentItem() : nullptr;
    // Outside the English build a category with children is refused; the English build adds at any
    // level.
    if (node && !Build::english() && node->childCount() > 0) {
        prompt::show(prompt::Icon::Information, tx("提示", "Hint"), tx("只能在最后一级增加！ ", "Only at the last level! "));
        return;
    }
    bAddExecute();
}

void TfrmClientManage::OpenShareMove(bool Move)
{
    if (currentClient().isEmpty())
        return;
    if (Move && IsSysUser(Ctx.CurUserCode)) {
        ShowInfoMsg(tx("系统管理员不能移交客户，请共享客户！",
                       "The sytem administrator can not transfer client,Please share the client!"));
        return;
    }
    // Opened as every window is (a tab of the work area in tabbed view,
    // brought back from minimised): its own frame is the area's to place.
    auto* w = qobject_cast<TfrmShareMoveClient*>(
        WindowCatalogue::open(Move ? QStringLiteral("frmMoveClient") : QStringLiteral("frmShareClient"), this));
    if (!w)
        return;
    // UniqueConnection keeps ShareMoveDone to one connection if the same window comes back on a
    // later call.
    connect(w, &TfrmRoot::recordSaved, this, &TfrmClientManage::ShareMoveDone, Qt::UniqueConnection);
    // The window is filled with this client's code and its query is run at once, so it opens on
    // the current client.
    w->suiedtClientCode->setText(dtsBaseData->value(QStringLiteral("ClientCode")).toString());
    w->suibtQuery->click();
}

void TfrmClientManage::ShareMoveDone()
{
    // The current key is passed to reread so the list can come back to the same client; with the
    // list closed an empty QVariant is passed.
    Guarded([this] { reread(dtsBaseData->active() ? dtsBaseData->value(strBTableKey) : QVariant()); });
}
