#pragma once
// The pieces the payment and expense windows build their headers from, and
// the finding of a stored document through its picker.
#include <QString>

class DataSet;
class QGridLayout;
class QHBoxLayout;
class QLayout;
class QLineEdit;
class QToolButton;
class QWidget;

// A master lookup: its edit bound to the name column and its "..." button,
// both carrying the tag that starts the lookup, side by side in box.
struct TaggedLookup {
    QLineEdit* edit;
    QToolButton* button;
    QHBoxLayout* box;
};
TaggedLookup MakeTaggedLookup(QWidget* parent, DataSet& master, int tag, const char* editName, const char* buttonName,
                              const QString& field);

// Labelled controls placed three to a row of the header grid, below its
// number, date and operator.
class HeaderRows {
public:
    explicit HeaderRows(QWidget* header);
    void add(const QString& label, QWidget* w);
    void add(const QString& label, QLayout* box);
    // The next free cell, for a control without a label.
    void addBare(QWidget* w);

private:
    QWidget* m_header;
    QGridLayout* m_grid;
    int m_row = 2, m_col = 0;
    void next();
};

// Runs the picker named PickerName over every stored document; the chosen
// number, or empty.
QString ChooseStoredDocument(QWidget* parent, const QString& PickerName);
