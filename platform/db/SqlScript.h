#pragma once
#include <QString>
#include <QStringList>

// How a separator line is told: Trimmed takes "GO" with blanks around it,
// Exact only a line that is "GO" itself (any case), as the script runner of
// the administration tools always did.
enum class GoLine { Trimmed, Exact };

// Splits a batch script at lines that hold only "GO" (any case); empty
// batches are dropped.
QStringList SplitGoBatches(const QString& script, GoLine rule = GoLine::Trimmed);
