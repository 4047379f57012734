#pragma once
#include <QString>

// A step that stops a save or posting: thrown inside the transaction, so the
// frame rolls it back before it shows the text.
struct OrderRefusal {
    QString text;
    bool asError = false; // error box; otherwise the information box with an empty title
    bool titled = false;  // the information box with the title ShowInfoMsg gives
    // What the operation log's failure line gives instead of text (empty:
    // text); a refusal without text is told only there.
    QString logText = {};
    // Where the clerk is taken: the control of a header column (field), or a
    // line: its row among the lines the step worked on and its cell (column).
    QString field = {};
    int row = -1;
    QString column = {};
    // That line as the operation hands it back to whoever holds the document:
    // its SerialNo, and a bookmark of the held lines (-1: none).
    int serial = 0;
    qint64 mark = -1;

    // The failure line's reason.
    QString logged() const { return logText.isEmpty() ? text : logText; }
};
