#pragma once
// Building the front desk's record dialogs: captions and bound controls in
// two columns, each control named as in the original form.
#include "core/windows/RootBaseInfo.h"
#include <QString>
#include <exception>
#include <functional>
#include "platform/ui/DateBox.h"

class DataSet;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class BoundForm {
public:
    BoundForm(QWidget* body, DataSet& record);
    QLineEdit* edit(const char* name, const char* column, const QString& caption);
    // Typed text shown as "*".
    QLineEdit* password(const char* name, const char* column, const QString& caption);
    // A list of rows shown by nameColumn and stored as keyColumn (fill it
    // with FillLookup).
    QComboBox* lookup(const char* name, const char* column, const QString& caption);
    // A list of texts stored as typed.
    QComboBox* texts(const char* name, const char* column, const QString& caption, const QStringList& items);
    DateBox* date(const char* name, const char* column, const QString& caption);
    QCheckBox* check(const char* name, const char* column, const QString& caption);
    // A button placed right of the last control.
    QPushButton* button(const char* name, const QString& caption);
    // Any widget on a row of its own.
    void wide(QWidget* w);
    QLabel* label(const QWidget* control) const;

private:
    void place(QWidget* control, const QString& caption);
    QWidget* m_body;
    DataSet& m_record;
    QGridLayout* m_grid;
    int m_row = 0;
    QWidget* m_last = nullptr;
};

// Fills a lookup box with a blank item and the rows of Sql, shown by
// NameColumn and stored as KeyColumn, and shows the record's value again.
void FillLookup(QComboBox* Box, const QString& Sql, const QString& KeyColumn, const QString& NameColumn);

// Shows a refused save's message and focuses the box; false, to stop the save.
bool Refuse(const QString& Message, QWidget* Focus);

// A list whose delete runs a routine of its own: Delete(key) in one
// transaction after the question and the log line; a refused delete shows
// Refused, followed by Reason's account of the error when given.
class TfrmFrontDeskList : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    using TfrmRootBaseInfo::TfrmRootBaseInfo;

protected:
    void deleteRow(const std::function<void(const QString&)>& Delete, const QString& Refused,
                   const std::function<QString(const std::exception&)>& Reason = {});
};
