#pragma once
// The editing of one goods' component list, shared by the goods dialog and
// the bill-of-materials editor: a component found by name, then by code,
// among combined goods in use, else chosen in the goods picker (each goods
// chosen there fills the next row); a goods already listed is refused and
// its row removed. The rows are the caller's dataset; nothing is written.
#include <QObject>
#include <QString>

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
    // Opens the rows on the components of GoodsNo, in code order.
    void load(const QString& GoodsNo);

    void Lookup(const QString& Text);
    // The goods into the current row (a new one when there is none).
    void Fill(const QString& GoodsNo);
    // Deletes the current row.
    void deleteRow();

public slots:
    // One goods chosen in the picker; LParam 1: on to the next row.
    void GoodsSelected(const QString& GoodsNo, int LParam);

private:
    QWidget* m_owner;
    DataSet& m_rows;
    QString m_repeatedEnBefore, m_repeatedEnAfter;
};
