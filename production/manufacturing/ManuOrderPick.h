#pragma once
// Choosing a manufacturing order for the notes that fill from one: the
// order picker (another area's window, opened by name) on the department's
// audited orders, completed or not.
#include <QString>

class QWidget;

// The chosen order's number; empty when none was chosen. The department
// is bound, never written into the condition.
QString PickManuOrder(QWidget* parent, const QString& DepartmentNo, bool Completed);
