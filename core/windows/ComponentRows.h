#pragma once
// The editing of one goods' component list, shared by the goods dialog and
// the bill-of-materials editor: a component found by name, then by code,
// among combined goods in use, else chosen in the goods picker (each goods
// chosen there fills the next row); a goods already listed in another row
// is refused, and only the row just typed or chosen loses it. The rows are
// the caller's dataset; nothing is written.
#include <QObject>
#include <QString>

class Connection;
class DataSet;
class DBGrid;
class QWidget;

class ComponentRows : public QObject {
    Q_OBJECT
public:
    // The English build's wording of the refusal of a goods listed twice,
    // around the goods' name.
    ComponentRows(QWidget* owner, DataSet& rows, QString repeatedEnBefore, QString repeatedEnAfter);

    // The grid of the rows: code (editable), name, model, unit, quantity
    // and loss rate (editable); double-clicking the code looks a component up.
    DBGrid* makeGrid(QWidget* parent, const char* name);
    // Opens the rows on the components of GoodsNo, in code order; an
    // editable list ends with a blank row to type the next component into.
    void load(const QString& GoodsNo, bool Editable);

    // A component by name, then by code, else the picker preset with Text.
    // A code or name typed into a row's code cell looks its goods up so.
    void Lookup(const QString& Text);
    // The goods into the current row (a new one when there is none); false
    // when it is refused, listed in another row.
    bool Fill(const QString& GoodsNo);
    // Deletes the current row; a blank row stays at the end.
    void deleteRow();

public slots:
    // One goods chosen in the picker; LParam 1: on to the next row.
    void GoodsSelected(const QString& GoodsNo, int LParam);

private:
    void typed(const QString& Text);
    void keepBlankRow();
    bool listedInAnotherRow(const QString& GoodsNo) const;

    QWidget* m_owner;
    DataSet& m_rows;
    QString m_repeatedEnBefore, m_repeatedEnAfter;
};

// Every save of a component list, in the goods dialog and in the
// bill-of-materials editor, queues on one lock, taken first in its
// transaction (before any goods row or table lock): two lists saved at the
// same time cannot close a cycle between them.
void LockComponentLists(Connection& Conn);
// Replaces the components of GoodsNo by the rows of Rows that name one
// (CGoodsNo, Quantity, LoseRate; empty as 0; no rows when Rows is null),
// under that lock, inside the caller's transaction. Returns the first
// component that would make the goods part of itself (nothing written
// then); empty when written.
QString WriteComponentList(Connection& Conn, const QString& GoodsNo, DataSet* Rows);
