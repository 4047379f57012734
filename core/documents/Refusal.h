#pragma once
#include <QString>

// A step that stops a save or posting: thrown inside the transaction, so the
// frame rolls it back before it shows the text.
struct OrderRefusal {
    QString text;
    bool asError = false; // error box; otherwise the information box with an empty title
    bool titled = false;  // the information box with the title ShowInfoMsg gives
};
