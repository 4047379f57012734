#pragma once
// The kinds of documents (the account set's table XTOrderKind): a code
// each, the captions of both builds and the window that shows it. Lists,
// the desktop and every drill-down go by the code; a caption is only shown.
#include <QString>
#include <optional>
#include <vector>

struct OrderKind {
    QString kind;    // the code
    QString caption; // in this build's words
    QString form;    // the window's objectName
};

// Every document kind in the order lists offer them, read on the shared
// connection.
std::vector<OrderKind> OrderKinds();
// The kind of a code; none for an unknown or empty code.
std::optional<OrderKind> FindOrderKind(const QString& kind);
// The window that shows documents of a kind; empty for an unknown or empty
// code.
QString OrderKindForm(const QString& kind);
