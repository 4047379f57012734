#pragma once
#include <QDialog>

class DBGrid;
class QComboBox;
class QLineEdit;
class QPushButton;

// The search dialog of a grid: a text looked for in one visible column or in
// all of them, from the row after the current one on, round past the end.
class GridFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit GridFindDialog(DBGrid* grid);

    QLineEdit* edtFindText;
    QComboBox* cmbFindField; // "所有列", then the visible columns' titles
    QPushButton* btnFindNext;
    QPushButton* btnClose;

    // Moves the grid to the next row whose cell contains the text (case
    // ignored); false, with a message, when no row does.
    bool findNext();

private:
    DBGrid* m_grid;
    QList<int> m_columns; // model columns behind the items after the first
};

// Ctrl+F in grid opens its search dialog.
void AttachFindDialog(DBGrid* grid);
