#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class DataSet;
class QCheckBox;
class QComboBox;
class DateBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Keeps an input control and a field of a dataset in step, as the original's
// data-aware controls did: the control shows the current row's value, and a
// change by the user puts the dataset into edit state and writes the field.
// The link is a child of the control and ends with it.
class DataLink : public QObject {
    Q_OBJECT
public:
    static DataLink* bind(QLineEdit* edit, DataSet& ds, const QString& field);
    // A box whose typed text reaches the field when the clerk ends the entry
    // (Enter, or leaving the box), not per key: a half-typed name or figure
    // ("G" of "G006", "0" of "0.5") would run the field's change handler. A
    // figure that is no number is marked as it is typed, as bind's is, and
    // never written; an empty text writes null. Nothing is written to a
    // dataset without a row.
    static DataLink* bindWhenLeft(QLineEdit* edit, DataSet& ds, const QString& field);
    // A box that only shows the field (a total worked out elsewhere): the
    // value as a grid column of the field shows it (an amount as money).
    static DataLink* bindShown(QLineEdit* edit, DataSet& ds, const QString& field);
    static DataLink* bind(QPlainTextEdit* memo, DataSet& ds, const QString& field);
    // A combo box writes its text (editable) or the chosen item's text.
    static DataLink* bind(QComboBox* combo, DataSet& ds, const QString& field);
    // A combo box whose items carry the stored values as their data (a list
    // shown by name and stored by key, or stored by position): the user's
    // choice writes the item's data; the box shows the item whose data is
    // the value (an item without data stands for null; none when no item
    // matches). Refresh after the items change.
    static DataLink* bindData(QComboBox* combo, DataSet& ds, const QString& field);
    static DataLink* bind(QCheckBox* check, DataSet& ds, const QString& field, const QVariant& checkedValue = 1,
                          const QVariant& uncheckedValue = 0);
    // Every date is bound through the date box.
    static DataLink* bind(DateBox* box, DataSet& ds, const QString& field);
    static DataLink* bind(QDoubleSpinBox* edit, DataSet& ds, const QString& field);

    const QString& fieldName() const { return m_field; }
    DataSet* dataSet() const { return m_ds; }
    QWidget* control() const { return m_control; }
    // Shows the current value again.
    void refresh();
    // The link of a control, or nullptr.
    static DataLink* of(const QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataLink(QWidget* control, DataSet& ds, const QString& field);
    void write(const QVariant& v);
    // Marks a typed figure the field cannot take; true when it was.
    bool refuses(QLineEdit* edit, const QString& typed) const;

    QPointer<QWidget> m_control;
    QPointer<DataSet> m_ds;
    QString m_field;
    QVariant m_checked;
    QVariant m_unchecked;
    bool m_updating = false;
    bool m_byData = false;
    bool m_shown = false;
};
