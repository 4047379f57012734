#pragma once
// A payment's or receipt's type (PayType 1 to 5) by name in the build's
// words, as the payment windows and their pickers show it.
#include <QStringList>

// PayType - 1 indexes the list.
QStringList PayTypeNames(bool Sales);