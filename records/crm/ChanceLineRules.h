#pragma once
// The arithmetic of a sale chance's goods line, without widgets.
#include <QString>

class DataSet;

// After Changed (Quantity, WePrice, WeAmount, ClientPrice or ClientAmount)
// of the current line of Lines: the amounts or prices that follow from it and
// the quotation difference. A price typed as an amount is kept while the
// quantity is 0.
void ChanceLineChange(DataSet& Lines, const QString& Changed);
