/*
 * Implements the client base-data window. A combo box chooses one of the ten look-up tables, and
 * each table has its own read-only grid page in a stacked widget. One shared dialog class, driven
 * by a page number, edits a row of any of these tables. The combo index, the stacked page index,
 * the dialog's page and the crmLookup row all refer to the same table. Add, modify, open and
 * delete first call PrepareBaseDataDialog, which points strDetailSQL, strDetailTable,
 * strDetailKey, dtsDetail and frmRootSet at the active page; ShowRecordDialog and DeleteRecord
 * then work on those. A saved record requeries its page's data set and moves to the saved key.
 */
#include "records/crm/KHBaseData.h"
#include "records/crm/CrmCommon.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Quote.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

HV_WINDOW(TfrmKHBaseData, "frmKHBaseData", WindowOpenMode::MdiChild, "frmKHBaseData", "NKHBaseData");
HV_WINDOW(TfrmClientSoureEdit, "frmClientSoureEdit", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmClientStatusEdit, "frmClientStatusEdit", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmCllientKindEdit, "frmCllientKindEdit", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmIndustryEdit, "frmIndustryEdit", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmCreditLevelEdit, "frmCreditLevelEdit", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmContactMeansEdit, "frmContactMeansEdit", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmContactKindEdit, "frmContactKindEdit", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSaleChanceLevelEdit, "frmSaleChanceLevelEdit", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmInterviewType, "frmInterviewType", WindowOpenMode::Inner, "", "");

namespace {
QString s(const char* t) { return QString::fromUtf8(t); }
// For example, "LevelCode" gives the object name "suiedtLevelCode".
QString boxName(const char* column) { return QStringLiteral("suiedt") + QLatin1String(column); }
} // namespace

// ---- the dialogs --------------------------------------------------------------------

TfrmKHLookupEdit::TfrmKHLookupEdit(QWidget* owner, int page)
    : TfrmRootSet(owner, QString::fromLatin1(crmLookup(page).dialog)), L(crmLookup(page))
{
    setWindowTitle(tx(s(L.dialogCaption), s(L.dialogCaptionEn)));
    auto* form = new QFormLayout(pnlBody);
    // An empty code string means the table has no code column, so no code box is made. The code
    // check in suibtSaveClick and the focus after a failed save both test suiedtCode.
    if (*L.code) {
        suiedtCode = new QLineEdit(pnlBody);
        suiedtCode->setObjectName(boxName(L.code));
        FormRow(form, s(L.codeLabel), suiedtCode);
        DataLink::bind(suiedtCode, *dtsBaseInfo, QString::fromLatin1(L.code));
    }
    suiedtName = new QLineEdit(pnlBody);
    suiedtName->setObjectName(boxName(L.name));
    FormRow(form, s(L.nameLabel), suiedtName);
    DataLink::bind(suiedtName, *dtsBaseInfo, QString::fromLatin1(L.name));
    suimemMemo = Named<QPlainTextEdit>(pnlBody, "suimemMemo");
    suimemMemo->setFixedHeight(70);
    FormRow(form, tx("备  注", "Memo"), suimemMemo);
    DataLink::bind(suimemMemo, *dtsBaseInfo, QStringLiteral("Memo"));
    resize(380, 220);
}

// Passes on the row's changeNumber flag. For example, page 2 (client state) passes true and page 3
// (client kind) passes false.
void TfrmKHLookupEdit::SaveData() { saveRecord(L.changeNumber); }

void TfrmKHLookupEdit::suibtSaveClick()
{
    // A missing record counts as empty, and so does a value that is only whitespace ("  " trims to
    // "").
    auto empty = [this](const char* column) {
        return dtsBaseInfo->isEmpty() || dtsBaseInfo->value(QString::fromLatin1(column)).toString().trimmed().isEmpty();
    };
    SaveWithPattern(
        [&] {
            // The code is checked before the name. The first empty field shows its message and
            // returns false, so at most one message appears.
            if (suiedtCode && empty(L.code)) {
                ShowInfoMsg(tx("编号不能为空", s(L.noCode)));
                return false;
            }
            if (empty(L.name)) {
                ShowInfoMsg(tx("名称不能为空", s(L.noName)));
                return false;
            }
            return true;
        },
        tx(s(L.duplicate), "saving data has failed. The same code exists!"), suiedtCode ? suiedtCode : suiedtName);
}

// Each page number is a kLookups index: 1 is client source and 9 is interview type.
TfrmClientSoureEdit::TfrmClientSoureEdit(QWidget* owner) : TfrmKHLookupEdit(owner, 1) {}
TfrmClientStatusEdit::TfrmClientStatusEdit(QWidget* owner) : TfrmKHLookupEdit(owner, 2) {}
TfrmCllientKindEdit::TfrmCllientKindEdit(QWidget* owner) : TfrmKHLookupEdit(owner, 3) {}
TfrmIndustryEdit::TfrmIndustryEdit(QWidget* owner) : TfrmKHLookupEdit(owner, 4) {}
TfrmCreditLevelEdit::TfrmCreditLevelEdit(QWidget* owner) : TfrmKHLookupEdit(owner, 5) {}
TfrmContactMeansEdit::TfrmContactMeansEdit(QWidget* owner) : TfrmKHLookupEdit(owner, 6) {}
TfrmContactKindEdit::TfrmContactKindEdit(QWidget* owner) : TfrmKHLookupEdit(owner, 7) {}
TfrmSaleChanceLevelEdit::TfrmSaleChanceLevelEdit(QWidget* owner) : TfrmKHLookupEdit(owner, 8) {}
TfrmInterviewType::TfrmInterviewType(QWidget* owner) : TfrmKHLookupEdit(owner, 9) {}

// ---- the window ---------------------------------------------------------------------

TfrmKHBaseData::TfrmKHBaseData(QWidget* parent) : TfrmRootMDI(parent, QStringLiteral("frmKHBaseData"))
{
    setWindowTitle(tx("客户基础数据", "Cient Bisic Data"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tx("选择编辑的数据类型", "Choose the data kind"), suiForm1));
    suicmbDataType = Named<QComboBox>(suiForm1, "suicmbDataType");
    // The items are added in page order, so the combo's index can be passed unchanged to
    // ActivatePage.
    for (int p = 0; p < CrmLookupCount; ++p)
        suicmbDataType->addItem(tx(s(crmLookup(p).item), s(crmLookup(p).itemEn)));
    top->addWidget(suicmbDataType);
    top->addStretch(1);
    m_body->addLayout(top);

    bOpen = new QAction(tx("打开", "Open"), this);
    bOpen->setObjectName(QStringLiteral("bOpen"));
    // All ten grids share this one popup. bOpen is reached only through the popup and a
    // double-click; it has no button.
    auto* popup = Named<QMenu>(this, "suipmBaseData");
    bAdd->setText(tx("新增", "Add"));
    bEdit->setText(tx("修改", "Modify"));
    bDeleteOrder->setText(tx("删除", "Delete"));
    for (QAction* a : {bAdd, bEdit, bDeleteOrder, bOpen})
        popup->addAction(a);

    pgcBaseData = Named<QStackedWidget>(suiForm1, "pgcBaseData");
    for (int p = 0; p < CrmLookupCount; ++p) {
        const CrmLookup& l = crmLookup(p);
        // strSQL keeps its %s so that both the page and the dialog can fill in their own Where
        // condition.
        strSQL[p] = CrmLookupSQL(l);
        dtsPage[p] = new DataSet(this);
        dtsPage[p]->setObjectName(QStringLiteral("dts") + QLatin1String(l.table));
        dbgPage[p] = new DBGrid(pgcBaseData);
        dbgPage[p]->setObjectName(QStringLiteral("dbg") + QLatin1String(l.table));
        dbgPage[p]->setDataSet(dtsPage[p]);
        dbgPage[p]->setReadOnly(true);
        dbgPage[p]->setRowSelect(true);
        DrawSerialTitle(dbgPage[p]);
        QList<DBGrid::Column> cols;
        // This uses the same code test as the dialog, so tables without a code show only the name
        // and, when memo is set, Memo.
        if (*l.code)
            cols.append({QString::fromLatin1(l.code), tx(s(l.codeTitle), s(l.codeTitleEn)), 140});
        cols.append({QString::fromLatin1(l.name), tx(s(l.nameTitle), s(l.nameTitleEn)), 200});
        if (l.memo)
            cols.append({QStringLiteral("Memo"), tx("备注", "Memo"), 300});
        dbgPage[p]->setColumns(cols);
        dbgPage[p]->setPopupMenu(popup);
        // A double-click opens the current row read-only, with edit flag 3.
        connect(dbgPage[p], &DBGrid::cellDoubleClicked, this, [this] { Guarded([this] { bOpenExecute(); }); });
        pgcBaseData->addWidget(dbgPage[p]);
    }
    m_body->addWidget(pgcBaseData, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    suibtAdd = AddButton(suiForm1, "suibtAdd", tx("新 增", "Add"), bottom);
    suibtEdit = AddButton(suiForm1, "suibtEdit", tx("修 改", "Modify"), bottom);
    suibtDelete = AddButton(suiForm1, "suibtDelete", tx("删 除", "Delete"), bottom);
    suibtExit = AddButton(suiForm1, "suibtExit", tx("退 出", "Exit"), bottom);
    m_body->addLayout(bottom);
    BindButton(suibtAdd, bAdd);
    BindButton(suibtEdit, bEdit);
    BindButton(suibtDelete, bDeleteOrder);
    BindButton(suibtExit, bQuit);

    // The member pointer lets one connect serve all four actions; for example, bAdd runs
    // bAddExecute inside GuardedAction.
    auto on = [this](QAction* a, void (TfrmKHBaseData::*fn)()) {
        connect(a, &QAction::triggered, this, [this, fn] { GuardedAction([this, fn] { (this->*fn)(); }); });
    };
    on(bAdd, &TfrmKHBaseData::bAddExecute);
    on(bEdit, &TfrmKHBaseData::bEditExecute);
    on(bOpen, &TfrmKHBaseData::bOpenExecute);
    on(bDeleteOrder, &TfrmKHBaseData::bDeleteExecute);
    connect(bQuit, &QAction::triggered, this, [this] { Close(); });
    connect(suicmbDataType, &QComboBox::currentIndexChanged, this, [this](int i) {
        Guarded([this, i] {
            // A change that leaves the combo without a current item has empty text and is skipped.
            if (!suicmbDataType->currentText().isEmpty())
                ActivatePage(i);
        });
    });
    resize(760, 480);
}

void TfrmKHBaseData::IniForm()
{
    TfrmRootMDI::IniForm();
    // Setting an index the combo already has emits no change, so the first page is activated
    // explicitly.
    suicmbDataType->setCurrentIndex(0);
    ActivatePage(0);
}

int TfrmKHBaseData::activePage() const { return pgcBaseData->currentIndex(); }

void TfrmKHBaseData::ActivatePage(int page)
{
    // Ignores any index outside 0 to 9, such as -1.
    if (page < 0 || page >= CrmLookupCount)
        return;
    pgcBaseData->setCurrentIndex(page);
    OpenBaseDataTable(page);
}

void TfrmKHBaseData::OpenBaseDataTable(int page)
{
    // A table is read once per window; saves and deletes requery it.
    DataSet* ds = dtsPage[page];
    // Only an open table that has rows is skipped, so an empty table is read again each time its
    // page is activated.
    if (ds->active() && !ds->isEmpty())
        return;
    // For example, page 2 opens "Select* From KHBStatus Where 1=1 Order By KHStatusNo".
    ds->open(FormatSQL(strSQL[page], QStringLiteral("1=1")) + QStringLiteral(" Order By ")
             + QLatin1String(crmLookup(page).key));
    dbgPage[page]->applyColumns();
}

void TfrmKHBaseData::PrepareBaseDataDialog()
{
    const int page = activePage();
    const CrmLookup& l = crmLookup(page);
    strDetailSQL = strSQL[page];
    strDetailTable = QString::fromLatin1(l.table);
    strDetailKey = QString::fromLatin1(l.key);
    dtsDetail = dtsPage[page];
    // Each page's dialog is created on first use, kept in m_dialogs and reused after that.
    if (!m_dialogs[page]) {
        auto* d = qobject_cast<TfrmRootSet*>(WindowCatalogue::createRequired(QString::fromLatin1(l.dialog), this));
        // A module that exists but is not a TfrmRootSet ends with logic_error rather than a null
        // dialog.
        if (!d)
            throw std::logic_error(std::string("no record dialog ") + l.dialog);
        d->StayOpenAfterSave = true;
        d->setWindowTitle(tx(s(l.dialogCaption), s(l.dialogCaptionEn)));
        // The shared detail fields may point at another page when the signal arrives, so they are
        // reset to this dialog's page before WMRecordSaved runs.
        connect(d, &TfrmRoot::recordSaved, this, [this, page] {
            Guarded([this, page] {
                dtsDetail = dtsPage[page];
                frmRootSet = m_dialogs[page];
                WMRecordSaved();
            });
        });
        m_dialogs[page] = d;
    }
    // This runs on every call, so frmRootSet always follows the active page, including when its
    // dialog already exists.
    frmRootSet = m_dialogs[page];
}

void TfrmKHBaseData::showDialog(int EditFlag)
{
    ShowRecordDialog(*frmRootSet, *dtsDetail, strDetailSQL, strDetailTable, strDetailKey, EditFlag);
}

void TfrmKHBaseData::bAddExecute()
{
    PrepareBaseDataDialog();
    // The dialog is prepared even when the add is refused. Adding needs the organization code in
    // Ctx.OrgDptNo; modify, open and delete do not.
    if (Ctx.OrgDptNo.isEmpty()) {
        ShowInfoMsg(tx("请在本单位信息中设置机构标志", "Please set the organization code in the company information"));
        return;
    }
    showDialog(1);
}

void TfrmKHBaseData::bEditExecute()
{
    PrepareBaseDataDialog();
    // Modify needs a row whose key is not null; open needs only a row.
    if (!dtsDetail->active() || dtsDetail->isEmpty() || dtsDetail->value(strDetailKey).isNull())
        return;
    showDialog(2);
}

void TfrmKHBaseData::bOpenExecute()
{
    PrepareBaseDataDialog();
    if (!dtsDetail->active() || dtsDetail->isEmpty())
        return;
    showDialog(3);
}

void TfrmKHBaseData::bDeleteExecute()
{
    PrepareBaseDataDialog();
    if (!dtsDetail->active() || dtsDetail->isEmpty())
        return;
    const QVariant key = dtsDetail->value(strDetailKey);
    if (key.isNull())
        return;
    // Rows with SysFlag 1 cannot be deleted. Tables without a SysFlag column skip this check.
    if (Field* f = dtsDetail->findField(QStringLiteral("SysFlag")); f && f->asInteger() == 1) {
        ShowErrorMsg(tx("系统默认，不能删除", "The system's default date can not be delete!"));
        return;
    }
    if (!prompt::yesNo(tx("询问", "Hint"), tx("确实要删除该资料吗？", "Are you sure to delete the data?")))
        return;
    // The log entry is written before the delete, so a delete that fails is logged too.
    WriteLog(Ctx.CurUserName, tx("删除", "Delete") + strModuleCName + tx("删除", "Delete") + key.toString());
    DeleteRecord(*dtsDetail, strDetailKey, key, [&] {
        // The table and key names pass through CheckIdent, and the key value is bound as a
        // parameter.
        Db().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(CheckIdent(strDetailTable), CheckIdent(strDetailKey)),
                  {key});
    });
}

void TfrmKHBaseData::WMRecordSaved()
{
    // dtsDetail is unset until the first PrepareBaseDataDialog, and a page that was never opened
    // has nothing to reread.
    if (!dtsDetail || !dtsDetail->active())
        return;
    dtsDetail->requery();
    // The key comes from the dialog, so a new record is found by the key it was saved with. An
    // empty key leaves the grid wherever the requery put it.
    if (frmRootSet && !frmRootSet->strKeyValue.isEmpty())
        dtsDetail->locate(strDetailKey, frmRootSet->strKeyValue);
}
