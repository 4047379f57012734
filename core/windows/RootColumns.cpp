// Saving the column layout of a grid, and the scratch copy of a key's
// column rows that the save reads from.
#include "core/data/DataModule.h"
#include "core/data/DataSetUtils.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/windows/Root.h"
#include "core/windows/SetColumns.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QAction>
#include <QMenu>

void TfrmRoot::GetDataField(const QString& DataNo, DataSet& DataSet)
{
    try {
        DataSet.open(QStringLiteral("SELECT * FROM %1 WHERE DataNo = ? ORDER BY SerialNo").arg(byBuild("XTSqlField")),
                     {DataNo});
        if (DataSet.isEmpty())
            ShowErrorDialog(tx("该模块没有SQL语句！", "Cannot find the DD of this module!"));
    } catch (const DbError& e) {
        RethrowIfSessionLost(e);
        ShowErrorDialog(tx("存取数据库错误！", "Failed while saving-getting the database!"));
    }
}

void TfrmRoot::SaveGridColumns(DBGrid* Grid, const QString& DataNo)
{
    if (!IsSysUser(Ctx.CurUserCode)) {
        ShowInfoMsg(tx("对不起，只有系统管理员才拥有这个权限！", "Only system administrator can use this function!"));
        return;
    }
    DataSet stored;
    GetDataField(DataNo, stored);
    if (!stored.active() || stored.isEmpty())
        return;
    // The key's rows are rewritten as one batch (deletes first, then the
    // rows in the new order), so a failure leaves the old layout.
    DataSet rows;
    rows.assign(stored);
    ClearDataSet(rows);
    const int serialField = stored.fieldIndex(QStringLiteral("SerialNo"));
    const int widthField = stored.fieldIndex(QStringLiteral("ClientWidth"));
    std::vector<bool> used(stored.recordCount(), false);
    auto store = [&](int row, const QVariant& width) {
        used[row] = true;
        rows.append();
        for (int f = 0; f < stored.fieldCount(); ++f)
            rows.field(f).setValue(stored.valueAt(row, f));
        rows.field(serialField).setValue(rows.recordCount());
        rows.field(widthField).setValue(width);
        rows.post();
    };
    const int nameField = stored.fieldIndex(QStringLiteral("SqFieldName"));
    // The row of a column: by its tag, unless another save renumbered the
    // rows since the grid was built; then by its field.
    auto rowOf = [&](const DBGrid::Column& c) {
        int byName = -1;
        for (int row = 0; row < stored.recordCount(); ++row) {
            if (used[row] || stored.valueAt(row, nameField).toString().compare(c.fieldName, Qt::CaseInsensitive) != 0)
                continue;
            if (stored.valueAt(row, serialField).toInt() == c.tag)
                return row;
            if (byName < 0)
                byName = row;
        }
        return byName;
    };
    for (const DBGrid::Column& c : Grid->visualColumns())
        if (const int row = rowOf(c); row >= 0)
            store(row, c.width);
    // Stored rows no grid column stands for (added since the grid was
    // built) keep their settings, after the grid's columns.
    for (int row = 0; row < stored.recordCount(); ++row)
        if (!used[row])
            store(row, stored.valueAt(row, widthField));
    rows.updateBatch(byBuild("XTSqlField"), {QStringLiteral("DataNo"), QStringLiteral("SerialNo")});
}

void TfrmRoot::ShowModuleColumns(const QString& DataNo)
{
    if (DataNo.isEmpty())
        return;
    if (!IsSysUser(Ctx.CurUserCode)) {
        ShowInfoMsg(tx("对不起，只有系统管理才有该权限！", "Only system administrator can use this function!"));
        return;
    }
    TfrmSetColumns dlg(this);
    dlg.strIniDataNo = DataNo;
    dlg.exec();
    if (dlg.blnSave)
        ShowInfoMsg(tx("模块列已保存，重新打开此窗体可改变列设置！",
                       "The Columns has saved,the columns will be changed when openning this window again!"));
}

std::pair<QAction*, QAction*> TfrmRoot::AddColumnMenuItems(DBGrid* Grid, const std::function<QString()>& dataNo,
                                                           const QString& saveCaption, QMenu* menu,
                                                           const QString& columnsCaption)
{
    if (!menu)
        menu = suiDetailMenu;
    QAction* save = menu->addAction(saveCaption.isEmpty() ? tx("保存列界面", "Save the columns") : saveCaption);
    connect(save, &QAction::triggered, this, [this, Grid, dataNo] { GuardedAction([&] { SaveGridColumns(Grid, dataNo()); }); });
    QAction* columns =
        menu->addAction(columnsCaption.isEmpty() ? tx("修改模块列", "Modify the columns") : columnsCaption);
    connect(columns, &QAction::triggered, this, [this, dataNo] { GuardedAction([&] { ShowModuleColumns(dataNo()); }); });
    return {save, columns};
}
