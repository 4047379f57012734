#pragma once
#include <QString>
#include <QStringList>

// Splits a batch script at lines that hold only "GO" (any case, blanks
// around it allowed); empty batches are dropped.
QStringList SplitGoBatches(const QString& script);
