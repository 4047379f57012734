/*
 * Shared helpers that the base-data and client windows use on the grid of the table being edited.
 * ShowRecordDialog sets the dialog's table, key, base SQL, key value and edit flag, runs it
 * modally, then returns the grid to the row it started on. DeleteRecord runs the caller's delete,
 * reports any failure, then rereads the grid.
 */
#include "records/crm/CrmCommon.h"
#include "core/data/PubUtils.h"
#include "core/windows/RootFamily.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"

void ShowRecordDialog(TfrmRootSet& Dialog, DataSet& Rows, const QString& SQL, const QString& Table,
                      const QString& Key, int EditFlag)
{
    const QVariant key = EditFlag == 1 ? QVariant() : Rows.value(Key);
    Dialog.strTableName = Table;
    Dialog.strTableKey = Key;
    // "1=2" matches no row, so a new record starts from an empty set. "1=1" reads the table.
    Dialog.strBaseSQL = FormatSQL(SQL, EditFlag == 1 ? QStringLiteral("1=2") : QStringLiteral("1=1"));
    Dialog.strKeyValue = key.toString();
    Dialog.intEdit = EditFlag;
    Dialog.exec();
    if (!key.isNull() && Rows.active())
        Rows.locate(Key, key);
}

void DeleteRecord(DataSet& Rows, const QString& Key, const QVariant& Value, const std::function<void()>& Delete)
{
    try {
        Delete();
    } catch (const DbError& e) {
        // 23503 is the standard SQLSTATE for a foreign key violation, so a row that other rows
        // still name gets the in-use message.
        if (e.sqlState() == QLatin1String("23503"))
            ShowInfoMsg(tx("该记录可能已经发生业务关系！，不能删除",
                           "The data has set up the business relation, it can not be deleted."));
        else
            ShowErrorMsg(tx("删除失败，原因：", "Deleting has failed, reason: ") + e.message());
        // Apart from a lost session, the error ends here and the grid is still reread below.
        RethrowIfSessionLost(e);
    }
    if (Rows.active() && !Rows.isEmpty()) {
        Rows.requery();
        if (!Rows.locate(Key, Value))
            Rows.last();
    }
}
