/*
 * Lays out record dialogs in a three-column grid and provides the front-desk list's delete.
 * BoundForm adds rows top to bottom: the caption goes in column 0 and the bound control in column
 * 1, the column that stretches. An optional button goes in column 2 beside the row just added, and
 * wide widgets span all three columns. FillLookup reloads lookup boxes, and Refuse is the common
 * way a save check says no.
 */
#include "records/frontdesk/FrontDeskForms.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/DataBind.h"
#include "core/data/PubUtils.h"
#include "platform/db/DbError.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

BoundForm::BoundForm(QWidget* body, DataSet& record) : m_body(body), m_record(record)
{
    m_grid = new QGridLayout(body);
    m_grid->setColumnStretch(1, 1);
}

void BoundForm::place(QWidget* control, const QString& caption)
{
    auto* label = new QLabel(caption, m_body);
    // The buddy link is what label() searches for later.
    label->setBuddy(control);
    m_grid->addWidget(label, m_row, 0);
    m_grid->addWidget(control, m_row, 1);
    ++m_row;
    m_last = control;
}

QLabel* BoundForm::label(const QWidget* control) const
{
    for (QLabel* l : m_body->findChildren<QLabel*>())
        if (l->buddy() == control)
            return l;
    return nullptr;
}

QLineEdit* BoundForm::edit(const char* name, const char* column, const QString& caption)
{
    auto* e = Named<QLineEdit>(m_body, name);
    DataLink::bind(e, m_record, QString::fromLatin1(column));
    place(e, caption);
    return e;
}

QLineEdit* BoundForm::password(const char* name, const char* column, const QString& caption)
{
    QLineEdit* e = edit(name, column, caption);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

QComboBox* BoundForm::lookup(const char* name, const char* column, const QString& caption)
{
    auto* c = Named<QComboBox>(m_body, name);
    DataLink::bindData(c, m_record, QString::fromLatin1(column));
    place(c, caption);
    return c;
}

QComboBox* BoundForm::texts(const char* name, const char* column, const QString& caption, const QStringList& items)
{
    auto* c = Named<QComboBox>(m_body, name);
    // A blank first item lets an empty column show as no choice.
    c->addItem(QString());
    c->addItems(items);
    DataLink::bind(c, m_record, QString::fromLatin1(column));
    place(c, caption);
    return c;
}

DateBox* BoundForm::date(const char* name, const char* column, const QString& caption)
{
    // Blank while the record has no date.
    auto* d = Named<DateBox>(m_body, name);
    DataLink::bind(d, m_record, QString::fromLatin1(column));
    place(d, caption);
    return d;
}

QCheckBox* BoundForm::check(const char* name, const char* column, const QString& caption)
{
    auto* c = Named<QCheckBox>(m_body, name, caption);
    DataLink::bind(c, m_record, QString::fromLatin1(column));
    // There is no caption label: the box shows its own text in the control column.
    m_grid->addWidget(c, m_row++, 1);
    return c;
}

QPushButton* BoundForm::button(const char* name, const QString& caption)
{
    auto* b = Named<QPushButton>(m_body, name, caption);
    b->setAutoDefault(false);
    // m_row - 1 is the row of the control placed last, so this call belongs right after the
    // control it goes with.
    m_grid->addWidget(b, m_row - 1, 2);
    return b;
}

void BoundForm::wide(QWidget* w) { m_grid->addWidget(w, m_row++, 0, 1, 3); }

void FillLookup(QComboBox* Box, const QString& Sql, const QString& KeyColumn, const QString& NameColumn)
{
    DataSet rows;
    rows.open(Sql);
    Box->clear();
    // A blank first item lets an empty key show, and each row's key goes in the item data. The
    // refresh selects the record's value again, since clear dropped the selection.
    Box->addItem(QString());
    const int key = rows.fieldIndex(KeyColumn), name = rows.fieldIndex(NameColumn);
    for (int r = 0; r < rows.recordCount(); ++r)
        Box->addItem(rows.valueAt(r, name).toString(), rows.valueAt(r, key));
    if (DataLink* link = DataLink::of(Box))
        link->refresh();
}

bool Refuse(const QString& Message, QWidget* Focus)
{
    ShowInfoMsg(Message);
    if (Focus)
        Focus->setFocus();
    return false;
}

void TfrmFrontDeskList::deleteRow(const std::function<void(const QString&)>& Delete, const QString& Refused,
                                  const std::function<QString(const std::exception&)>& Reason)
{
    // With no row, or with a null key, nothing happens and no question is asked.
    if (!dtsBaseData->active() || dtsBaseData->isEmpty())
        return;
    const QVariant key = dtsBaseData->value(strBTableKey);
    if (key.isNull())
        return;
    // Rows flagged SysFlag 1 are refused before the question is asked.
    if (Field* f = dtsBaseData->findField(QStringLiteral("SysFlag")); f && f->asInteger() == 1) {
        ShowErrorMsg(tx("系统默认，不能删除", "System administrator's data can not be deleted!"));
        return;
    }
    const prompt::Message question{prompt::Icon::Question, tx("询问", "Hint"),
                                   tx("确实要删除该资料吗？", "Are you sure to delete the data?"), prompt::Buttons::YesNo};
    if (prompt::ask(question) == prompt::Answer::No)
        return;
    // The log line is written before the delete and stays even when the delete is refused.
    WriteLog(Ctx.CurUserName, tx("删除", "Delete") + strModuleCName + key.toString());
    try {
        Delete(key.toString());
    } catch (const DbError& e) {
        RethrowIfSessionLost(e);
        ShowErrorMsg(Reason ? Refused + Reason(e) : Refused);
    }
    // The list is reread at the key whether the delete succeeded or was refused.
    reread(key);
}
