#pragma once
// The pieces document windows build their headers from: master lookups
// (an edit and its "..." button, started by their tag) and labelled controls
// placed three to a row of the header grid, below its number, date and
// operator.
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

class HeaderRows {
public:
    explicit HeaderRows(QWidget* header);
    void add(const QString& label, QWidget* w);
    void add(const QString& label, QLayout* box);
    // A control without a label in the next free cell.
    void addBare(QWidget* w);
    // A labelled control over the whole width of a row of its own.
    void addWide(const QString& label, QWidget* w);
    // The next control starts a new row.
    void endRow();

private:
    QWidget* m_header;
    QGridLayout* m_grid;
    int m_row = 2, m_col = 0;
    int cell();
    void next(int cells);
};
