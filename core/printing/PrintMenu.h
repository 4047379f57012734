#pragma once
#include <QString>

class QMenu;

// Fills PopupMenu with the print templates of the window ModuleNo: one item
// "Pm" + ReportNo per template, a separator and the designer item "Designer".
// No click handler is attached here; the window attaches its own.
void LoadPrintMenu(const QString& ModuleNo, QMenu* PopupMenu);
