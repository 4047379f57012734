/*
 * Provides the list of other in-and-out warehouse types and its edit dialog. The list window
 * points the shared base-info list at JBSTInOutType and hands it a TfrmInOutTypeEdit. The dialog
 * binds the name box to Name and mirrors InOutFlag in a two-button group: a click writes the
 * button's id into the record, and showFlag copies the field back into the buttons. A save needs
 * both a name and a direction, and afterwards the dialog stays open on the saved row.
 */
#include "records/masterdata/InOutType.h"
#include "core/data/DataSetUtils.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

HV_WINDOW(TfrmInOutTypeInFo, "frmInOutTypeInFo", WindowOpenMode::MdiChild, "frmInOutTypeInFo", "NJBOtherInOut");

TfrmInOutTypeEdit::TfrmInOutTypeEdit(QWidget* owner) : TfrmRootSet(owner, QStringLiteral("frmInOutTypeEdit"))
{
    setWindowTitle(tx("其他收发货编辑", "Other in-and-out warehouse types edit"));
    auto* form = new QFormLayout(pnlBody);
    suidbName = FormRow(form, tx("名称", "Name"), Named<QLineEdit>(pnlBody, "suidbName"));
    suirgInOutFlag = Named<QGroupBox>(pnlBody, "suirgInOutFlag", tx("出入库类型", "In-and-Out Warehouse Type"));
    auto* radios = new QHBoxLayout(suirgInOutFlag);
    grpInOutFlag = new QButtonGroup(this);
    grpInOutFlag->setObjectName(QStringLiteral("grpInOutFlag"));
    int id = 0;
    // The button ids become the stored InOutFlag: 0 for in-warehouse, 1 for out-warehouse.
    for (const QString& caption : {tx("入库类 ", "In-Warehouse Type"), tx("出库类", "Out-Warehouse Type")}) {
        auto* radio = new QRadioButton(caption, suirgInOutFlag);
        radio->setObjectName(QStringLiteral("rbInOutFlag%1").arg(id));
        grpInOutFlag->addButton(radio, id++);
        radios->addWidget(radio);
    }
    form->addRow(suirgInOutFlag);
    // The dialog stays open after a save; there is no copy to go on with.
    suichkContinue->hide();
    DataLink::bind(suidbName, *dtsBaseInfo, QStringLiteral("Name"));
    connect(grpInOutFlag, &QButtonGroup::idClicked, this, [this](int flag) {
        // Clicks do nothing with no open dataset or when intEdit is 3, the mode in which IniForm
        // also disables the group.
        if (!dtsBaseInfo->active() || intEdit == 3)
            return;
        EditRecord(*dtsBaseInfo);
        dtsBaseInfo->setValue(QStringLiteral("InOutFlag"), flag);
    });
}

void TfrmInOutTypeEdit::IniForm()
{
    TfrmRootSet::IniForm();
    // With intEdit 1 a new empty row is appended, so showFlag finds a null InOutFlag and leaves
    // both buttons off.
    if (intEdit == 1)
        dtsBaseInfo->append();
    showFlag();
    suirgInOutFlag->setEnabled(intEdit != 3);
}

void TfrmInOutTypeEdit::showFlag()
{
    const QVariant flag = dtsBaseInfo->isEmpty() ? QVariant() : dtsBaseInfo->value(QStringLiteral("InOutFlag"));
    // No direction yet: neither button is on.
    grpInOutFlag->setExclusive(false);
    for (QAbstractButton* b : grpInOutFlag->buttons())
        b->setChecked(!flag.isNull() && grpInOutFlag->id(b) == flag.toInt());
    // Exclusivity is off only while the buttons are set, since an exclusive group will not uncheck
    // its checked button.
    grpInOutFlag->setExclusive(true);
}

QVariant TfrmInOutTypeEdit::NewRecordKey()
{
    // The new key is the table's highest key plus one, e.g. 7 when the keys run up to 6.
    return GetTableMaxValue(strTableName, strTableKey) + 1;
}

void TfrmInOutTypeEdit::SaveData()
{
    // Saving again without a change stores and logs nothing.
    if (intEdit == 1 || dtsBaseInfo->isEditing() || dtsBaseInfo->hasChanges())
        saveRecord(false);
}

void TfrmInOutTypeEdit::suibtSaveClick()
{
    if (suidbName->text().trimmed().isEmpty()) {
        ShowInfoMsg(tx("名称不能为空", "The name can not be empty!"));
        suidbName->setFocus();
        return;
    }
    // A new row with no button clicked still has a null InOutFlag and stops here.
    if (dtsBaseInfo->isEmpty() || dtsBaseInfo->value(QStringLiteral("InOutFlag")).isNull()) {
        ShowInfoMsg(tx("请选择出入库类型！", "Please choose In-and-Out Warehouse Type !"));
        suirgInOutFlag->setFocus();
        return;
    }
    // SysFlag is written as 0 only on a new row; an existing row keeps its value.
    if (intEdit == 1) {
        EditRecord(*dtsBaseInfo);
        dtsBaseInfo->setValue(QStringLiteral("SysFlag"), 0);
    }
    try {
        SaveData();
    } catch (const std::exception& e) {
        // A unique violation gets its own message and other errors get SaveFailedMessage; the
        // record goes back into edit so the user can correct it and save again, before
        // RethrowIfSessionLost may pass the error on.
        auto* db = dynamic_cast<const DbError*>(&e);
        ShowErrorMsg(db && db->uniqueViolation()
                         ? tx("保存失败，已存在相同编号", "saving data has failed. The same code exists!")
                         : SaveFailedMessage(e));
        EditRecord(*dtsBaseInfo);
        RethrowIfSessionLost(e);
        return;
    }
    ShowInfoMsg(tx("保存成功", "Saving the data has succeeded!"));
    // Stays open on the saved type: a second save changes it.
    intEdit = 2;
}

TfrmInOutTypeInFo::TfrmInOutTypeInFo(QWidget* parent) : TfrmRootBaseInfo(parent, QStringLiteral("frmInOutTypeInFo"))
{
    setWindowTitle(tx("其他收发货类型", "Other in-and-out warehouse types"));
    strMDataSQL = QStringLiteral("SQLSTInOutType");
    strMTableName = QStringLiteral("JBSTInOutType");
    // The key column is named here for this list.
    strBTableKey = QStringLiteral("STInOutTypeNo");
    setRootSetForm(new TfrmInOutTypeEdit(this));
}
