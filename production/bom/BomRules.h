#pragma once
// Bills of materials without widgets: the multi-level structure read in
// one statement (Expand), the details of one goods, and the save of one
// parent's component list in one transaction.
#include <QString>
#include <vector>

class Connection;
class DataSet;

namespace bom {

// One node of the structure, in tree order. Goods keys stay texts.
struct Node {
    int level = 0;        // 0 a parent at the top
    QString parentNo;     // its own key for a top node
    QString goodsNo;
    QString goodsName, model, baseUnit;
    QString quantity;     // the component quantity as text; empty for a top node
    QString levelCode;    // "0" and the index in the tree for a top node, else the sibling position
    bool cycle = false;   // met again on its own path: shown, not walked again
};
// The structure of every parent whose code and name contain the filters
// (empty: any), each with its whole sub-tree, depth first.
std::vector<Node> Tree(Connection& Conn, const QString& Code, const QString& Name);
// The node's text in the tree: "name  model" for a top node, "name model
// quantity unit" for a component.
QString NodeText(const Node& Node);

struct GoodsDetails {
    bool found = false;
    QString code, name, type, model, unit;
    double costPrice = 0;
    double stock = 0; // over every warehouse
};
GoodsDetails Details(Connection& Conn, const QString& GoodsNo);

// Replaces GoodsNo's components by the rows with a component (CGoodsNo,
// Quantity, LoseRate; empty as 0), all or nothing. Returns the name of the
// first component that would make the goods part of itself (nothing
// written then); empty when saved. Run again when it meets another
// workstation; database errors left after that pass, rolled back.
QString Save(Connection& Conn, const QString& GoodsNo, DataSet& Rows);
// The refusal of such a component.
QString CycleText(const QString& ComponentName);

} // namespace bom
