/*
 * Builds the employee record dialog on RecordGrid, the employee list with a department tree, and
 * the employee picker, which reuses the same dialog. IniForm seeds a new record, shows or hides
 * the shopping-guide boxes, and reloads the shop and counter lists. Choosing a shop clears the
 * counter and reloads the counters of that shop. Saving runs CheckEmployee through Passes inside
 * SaveWithPattern, and SaveData tidies DepartmentNo and StopFlag before the base save.
 */
#include "records/masterdata/EmployeeInfo.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Text.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItem>

HV_WINDOW(TfrmEmployeeInfo, "frmEmployeeInfo", WindowOpenMode::MdiChild, "frmEmployeeInfo", "NJBEmployee NQTEmployee");
HV_WINDOW(TfrmEmployeeEdit, "frmEmployeeEdit", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSelectEmployee, "frmSelectEmployee", WindowOpenMode::Modal, "frmEmployeeInfo", "");

// ---- record dialog -------------------------------------------------------------------

TfrmEmployeeEdit::TfrmEmployeeEdit(QWidget* owner) : TfrmRootSet(owner, QStringLiteral("frmEmployeeEdit"))
{
    setWindowTitle(tx("员工资料编辑", "Employee Edit"));
    // The grid is local, but the controls it makes are children of pnlBody and stay. The call
    // order gives the layout: code and name on row 0, department and sex on row 1, and so on,
    // until the memo at cell 21 skips to row 11 and takes it whole.
    RecordGrid grid(pnlBody, *dtsBaseInfo);
    suiedtEmployeeCode = grid.edit("EmployeeCode", tx("员工编号", "Employee code"));
    suiedtEmployeeName = grid.edit("EmployeeName", tx("员工姓名", "Employee name"));
    suiedtDepartment = grid.chosen("DepartmentName", tx("部门", "Department"), suibtDepartment, "suibtDepartment");
    QComboBox* sex = grid.values("Sex", tx("性别", "Sex"));
    // Text and data are the same, so the record stores the shown text. Sex has no blank item,
    // while the diploma's blank item has no data and stands for no value.
    for (const QString& s : {tx("男", "Male"), tx("女", "Fmale")})
        sex->addItem(s, s);
    QComboBox* diploma = grid.values("Diploma", tx("学历", "Education"));
    diploma->addItem(QString());
    for (const QString& d : {tx("小学", "Primary school"), tx("初中", "Junior middle school"),
                             tx("中专", "Secondary technical school"), tx("高中", "Senior middle school"),
                             tx("大专", "Junior college"), tx("本科", "Bachelor"), tx("硕士", "Master"),
                             tx("博士", "Doctor")})
        diploma->addItem(d, d);
    grid.edit("Age", tx("年龄", "Age"));
    grid.date("BirthDay", tx("出生日期", "Birthday"));
    grid.date("JoinDate", tx("入职日期", "Join date"));
    grid.edit("Telephoe", tx("电话", "Telephone"));
    grid.edit("MobilePhone", tx("手机", "Mobile"));
    grid.edit("Fax", tx("传真", "Fax"));
    grid.edit("Email", tx("电子邮件", "Email"));
    grid.edit("IdCard", tx("身份证号", "Identity card"));
    grid.edit("Duty", tx("职务", "Position"));
    grid.edit("Wage", tx("工资", "Wage"));
    grid.edit("TSRate", tx("提成率(%)", "Commission rate(%)"));
    suichkCountermanFlag = grid.check("CountermanFlag", tx("业务员", "Seller"));
    suichkStopFlag = grid.check("StopFlag", tx("停用", "Stopped"));
    suichkQTEmployeeFlag = grid.check("QTEmployeeFlag", tx("导购员", "Shopping guide"));
    suicmbShopNo = grid.values("ShopNo", tx("所属店", "Shop"));
    suicmbShopTemNo = grid.values("ShopTemNo", tx("所属柜组", "Counter"));
    grid.memo("Memo", tx("备注", "Memo"));
    // The guide check box, both lists and their two captions are shown and hidden together by
    // showGuide.
    m_guideBoxes = {suichkQTEmployeeFlag, suicmbShopNo, grid.label("ShopNo"), suicmbShopTemNo, grid.label("ShopTemNo")};
    NotCopiedFields = {QStringLiteral("DownLogNo"), QStringLiteral("DepartmentNo"), QStringLiteral("DepartmentName")};

    connect(suibtDepartment, &QPushButton::clicked, this, [this] { Guarded([this] { suibtDepartmentClick(); }); });
    // A shop chosen: its counters, none chosen yet.
    connect(suicmbShopNo, &QComboBox::activated, this, [this] {
        Guarded([this] {
            // The old shop's counter is cleared before the list is refilled, so a counter from
            // another shop is not kept.
            SetRecordValue(*dtsBaseInfo, QStringLiteral("ShopTemNo"), QVariant());
            loadCounters();
        });
    });
}

void TfrmEmployeeEdit::showGuide(bool Visible)
{
    for (QWidget* w : m_guideBoxes)
        w->setVisible(Visible);
}

void TfrmEmployeeEdit::loadShops()
{
    FillValues(suicmbShopNo, QStringLiteral("SELECT ShopNo, ShopName FROM QTShop ORDER BY ShopNo"), {},
               QStringLiteral("ShopNo"), QStringLiteral("ShopName"));
}

void TfrmEmployeeEdit::loadCounters()
{
    // With no current row the shop is null. A null shop is bound to the query as an empty string.
    const QVariant shop = dtsBaseInfo->isEmpty() ? QVariant() : dtsBaseInfo->value(QStringLiteral("ShopNo"));
    FillValues(suicmbShopTemNo,
               QStringLiteral("SELECT ShopTemNo, ShopTemName FROM QTShopTem WHERE ShopNo = ? ORDER BY ShopTemNo"),
               {shop.isNull() ? QString() : shop.toString()}, QStringLiteral("ShopTemNo"),
               QStringLiteral("ShopTemName"));
}

void TfrmEmployeeEdit::IniForm()
{
    TfrmRootSet::IniForm();
    DataSet& rec = *dtsBaseInfo;
    // In mode 1 a new row is appended with the salesman flag set. It takes the department from
    // strTypeNOValue and strTypeNameValue when the key is not empty.
    if (intEdit == 1) {
        rec.append();
        rec.setValue(QStringLiteral("CountermanFlag"), 1);
        if (!strTypeNOValue.isEmpty()) {
            rec.setValue(QStringLiteral("DepartmentNo"), strTypeNOValue);
            rec.setValue(QStringLiteral("DepartmentName"), strTypeNameValue);
        }
    }
    // The front desk marks shopping guides; such a record can be completed
    // here, or unmarked.
    showGuide(!rec.isEmpty() && rec.fieldByName(QStringLiteral("QTEmployeeFlag")).asInteger() == 1);
    // Shops are loaded before counters, and both after the append, so loadCounters reads the
    // ShopNo of the row now current.
    loadShops();
    loadCounters();
}

void TfrmEmployeeEdit::suibtDepartmentClick()
{
    // Nothing happens in mode 3 or when there is no row.
    if (intEdit == 3 || dtsBaseInfo->isEmpty())
        return;
    QString key, name;
    if (PickCategory(QStringLiteral("frmDepartMent"), this, key, name)) {
        SetRecordValue(*dtsBaseInfo, QStringLiteral("DepartmentNo"), key);
        SetRecordValue(*dtsBaseInfo, QStringLiteral("DepartmentName"), name);
    }
    // These two Ctx fields are cleared after every pick, whether or not something was chosen.
    Ctx.SelTypeNo.clear();
    Ctx.SelTypeName.clear();
}

void TfrmEmployeeEdit::suibtSaveClick()
{
    // CheckEmployee may write a generated code into the record before refusing on another column,
    // so a refused save can still leave a new code in the row.
    SaveWithPattern([this] { return Passes(CheckEmployee(*dtsBaseInfo), pnlBody); },
                    tx("保存失败，已存在相同编号", "saving data has failed. The same code exists"), suiedtEmployeeCode);
    // Going on with a copy: shops and counters as they are now.
    if (isVisible() && suichkContinue->isChecked()) {
        loadShops();
        loadCounters();
    }
}

void TfrmEmployeeEdit::SaveData()
{
    DataSet& rec = *dtsBaseInfo;
    // A DepartmentNo that is blank but not null is set to null. E.g. "  " trims to empty and
    // becomes null. A null StopFlag becomes 0. Both writes put the row into edit first.
    if (RecordText(rec, QStringLiteral("DepartmentNo")).isEmpty() && !rec.fieldByName(QStringLiteral("DepartmentNo")).isNull())
        SetRecordValue(rec, QStringLiteral("DepartmentNo"), QVariant());
    if (rec.fieldByName(QStringLiteral("StopFlag")).isNull())
        SetRecordValue(rec, QStringLiteral("StopFlag"), 0);
    TfrmRootSet::SaveData();
}

// ---- list ---------------------------------------------------------------------------------

TfrmEmployeeInfo::TfrmEmployeeInfo(QWidget* parent) : TfrmTypeTreeInfo(parent, QStringLiteral("frmEmployeeInfo"))
{
    setWindowTitle(tx("员工资料", "Employee"));
    strMDataSQL = QStringLiteral("SQLEmployee");
    strMTableName = QStringLiteral("JBEmployee");
    strBTableKey = QStringLiteral("EmployeeNo");
    SetTypeTree(*this, "JBDepartMent", "DepartmentNo", "DepartmentCode", "DepartmentName");
    AddTypeTree("suitreeDepartment", tx("部门", "Department"));
    setRootSetForm(new TfrmEmployeeEdit(this));
}

void TfrmEmployeeInfo::FormShow()
{
    TfrmTypeTreeInfo::FormShow();
    // ShowReportItems shows the report button only when some of these four entries end up in the
    // pop-up.
    ShowReportItems(*this, {{"N178", "业务员采购汇总表", "Seller purchase summary "},
                            {"N179", "业务员采购明细表", "Seller purchase list"},
                            {"N190", "业务员销售汇总表", "Seller sales summary"},
                            {"N191", "业务员销售明细表", "Seller sales list"}});
}

// ---- picker ---------------------------------------------------------------------------------

TfrmSelectEmployee::TfrmSelectEmployee(QWidget* owner) : TfrmSelect(owner, QStringLiteral("frmSelectEmployee"))
{
    setWindowTitle(tx("选择员工", "Choose employee"));
    strMDataSQL = QStringLiteral("SQLSelectEmployee");
    strMTableName = QStringLiteral("JBEmployee");
    strRightModuleNo = QStringLiteral("frmEmployeeInfo");
    strTableKey = QStringLiteral("EmployeeNo");
    strCodeFieldName = QStringLiteral("EmployeeCode");
    strNameFieldName = QStringLiteral("EmployeeName");
    SetTypeTree(*this, "JBDepartMent", "DepartmentNo", "DepartmentCode", "DepartmentName");
    suiTreeRoot->setText(0, tx("部门", "Department"));
    // The picker uses the same record dialog class as the list.
    frmSRootSet = new TfrmEmployeeEdit(this);
}
