#pragma once
// What the base-data and client management windows do alike with the grid
// of the table being worked on and its one-record dialog.
#include <QString>
#include <QVariant>
#include <functional>

class DataSet;
class TfrmRootSet;

// The dialog on the current row of Rows (EditFlag 2 edit, 3 view) or on a
// new record (1), over Format(SQL, "1=1" / "1=2"); afterwards the grid goes
// back to the row it was on.
void ShowRecordDialog(TfrmRootSet& Dialog, DataSet& Rows, const QString& SQL, const QString& Table,
                      const QString& Key, int EditFlag);
// Runs Delete; a row others still name is refused with the in-use message,
// any other failure says its cause. Then Rows, when it has rows, is read
// again and goes to the row of Value, or to the last row.
void DeleteRecord(DataSet& Rows, const QString& Key, const QVariant& Value, const std::function<void()>& Delete);
