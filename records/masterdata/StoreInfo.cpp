/*
 * Registers and builds the warehouse windows over JBStore: a record dialog, an MDI list and a
 * modal picker, the list and the picker each creating their own dialog. The dialog's rows come
 * from a RecordGrid bound to dtsBaseInfo. The keeper is chosen through the employee lookup, which
 * writes both EmployeeNo and EmployeeName into the record, and Enter in the keeper box presses the
 * keeper button. A save passes CheckStore through SaveWithPattern, and SaveData then turns a null
 * StopFlag into 0 before the base write.
 */
#include "records/masterdata/StoreInfo.h"
#include "core/windows/Lookups.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Text.h"
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

HV_WINDOW(TfrmStoreInfo, "frmStoreInfo", WindowOpenMode::MdiChild, "frmStoreInfo", "NJBStore");
HV_WINDOW(TfrmStoreEdit, "frmStoreEdit", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSelectStore, "frmSelectStore", WindowOpenMode::Modal, "frmStoreInfo", "");

// ---- record dialog -------------------------------------------------------------------

TfrmStoreEdit::TfrmStoreEdit(QWidget* owner) : TfrmRootSet(owner, QStringLiteral("frmStoreEdit"))
{
    setWindowTitle(tx("仓库资料编辑", "Warehouse Edit"));
    // Each grid call adds a labelled row bound to the named column. Only the widgets that later
    // code uses are kept.
    RecordGrid grid(pnlBody, *dtsBaseInfo);
    suiedtStoreCode = grid.edit("StoreCode", tx("仓库编号", "Warehouse code"));
    suiedtStoreName = grid.edit("StoreName", tx("仓库名称", "Warehouse name"));
    grid.edit("Place", tx("位    置", "Location"));
    grid.edit("LAndHeight", tx("面    积", "Area"));
    // chosen also creates the button and stores it in suibtKeeper. The connect at the end of the
    // constructor needs that pointer, so it must come after this call.
    suiedtKeeper = grid.chosen("EmployeeName", tx("仓 管 员", "Keeper"), suibtKeeper, "suibtKeeper");
    grid.check("StopFlag", tx("停用", "Not used"));
    // Demand planning's flag: bound, never shown here.
    grid.check("MrpFlag", tx("MRP可用", "MRP"))->hide();
    grid.memo("Memo", tx("备注", "Memo"));
    // This replaces the list instead of adding to it: a continued copy leaves out only DownLogNo
    // and keeps the keeper, the flags and the memo.
    NotCopiedFields = {QStringLiteral("DownLogNo")};
    connect(suibtKeeper, &QPushButton::clicked, this, [this] { Guarded([this] { suibtKeeperClick(); }); });
}

void TfrmStoreEdit::IniForm()
{
    TfrmRootSet::IniForm();
    // Adding gets a blank appended row after the base set-up, so the bound widgets have a row to
    // edit.
    if (intEdit == 1)
        dtsBaseInfo->append();
}

void TfrmStoreEdit::suibtKeeperClick()
{
    // In mode 3, or with no current row, the picker is not opened and nothing is written.
    if (intEdit == 3 || dtsBaseInfo->isEmpty())
        return;
    DataSet chosen;
    // A cancelled lookup or an empty result leaves the record as it is. Otherwise the key and the
    // name are copied together, so the stored EmployeeNo always matches the name shown.
    if (!LookupEmployee(QStringLiteral("EmployeeName"), QString(), QString(), chosen) || chosen.isEmpty())
        return;
    SetRecordValue(*dtsBaseInfo, QStringLiteral("EmployeeNo"), chosen.value(QStringLiteral("EmployeeNo")));
    SetRecordValue(*dtsBaseInfo, QStringLiteral("EmployeeName"), chosen.value(QStringLiteral("EmployeeName")));
}

bool TfrmStoreEdit::FormKeyDown(QKeyEvent* e)
{
    // Both Return and keypad Enter count. The key is consumed only when focus is in the keeper
    // box; any other key goes to the base handler.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && QApplication::focusWidget() == suiedtKeeper) {
        suibtKeeper->click();
        return true;
    }
    return TfrmRootSet::FormKeyDown(e);
}

void TfrmStoreEdit::suibtSaveClick()
{
    // The check runs first. The duplicate-code message and suiedtStoreCode are handed to
    // SaveWithPattern with it.
    SaveWithPattern([this] { return Passes(CheckStore(*dtsBaseInfo), pnlBody); },
                    tx("保存失败，已存在相同编号", "saving data has failed. The same code exists!"), suiedtStoreCode);
}

void TfrmStoreEdit::SaveData()
{
    // A null StopFlag is written as 0, so a saved warehouse counts as in use rather than having no
    // value.
    if (dtsBaseInfo->fieldByName(QStringLiteral("StopFlag")).isNull())
        SetRecordValue(*dtsBaseInfo, QStringLiteral("StopFlag"), 0);
    TfrmRootSet::SaveData();
}

// ---- list ---------------------------------------------------------------------------------

TfrmStoreInfo::TfrmStoreInfo(QWidget* parent) : TfrmRootBaseInfo(parent, QStringLiteral("frmStoreInfo"))
{
    setWindowTitle(tx("仓库资料", "Warehouse"));
    strMDataSQL = QStringLiteral("SQLStore");
    strMTableName = QStringLiteral("JBStore");
    strBTableKey = QStringLiteral("StoreNo");
    setRootSetForm(new TfrmStoreEdit(this));
}

void TfrmStoreInfo::FormShow()
{
    TfrmRootBaseInfo::FormShow();
    // The {""} entries separate the purchase/sales, in-and-out, and stock alarm groups.
    ShowReportItems(*this, {{"N183", "仓库采购汇总表", "Warehouse purchase summary "},
                            {"N195", "仓库销售汇总表", "Warehouse sales summary "},
                            {""},
                            {"N199", "仓库出入库汇总表", "Warehouse in-and-out summary"},
                            {"N202", "仓库出入库汇明细表", "Warehouse in-and-out list"},
                            {""},
                            {"N214", "库存不足报警表", "Stock lack alarm"},
                            {"N215", "库存积压报警表", "Over stock alarm"}});
}

// ---- picker ---------------------------------------------------------------------------------

TfrmSelectStore::TfrmSelectStore(QWidget* owner) : TfrmSelect(owner, QStringLiteral("frmSelectStore"))
{
    setWindowTitle(tx("选择仓库", "Choose warehouse"));
    strMDataSQL = QStringLiteral("SQLSelectStore");
    strMTableName = QStringLiteral("JBStore");
    strRightModuleNo = QStringLiteral("frmStoreInfo");
    strTableKey = QStringLiteral("StoreNo");
    strCodeFieldName = QStringLiteral("StoreCode");
    strNameFieldName = QStringLiteral("StoreName");
    // The picker creates its own dialog, separate from the list's.
    frmSRootSet = new TfrmStoreEdit(this);
}
