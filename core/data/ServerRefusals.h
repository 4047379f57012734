#pragma once
// The refusals the account set's own functions raise (SQLSTATE class HV)
// in the operator's words, one table for the whole program: whatever shows
// a failure (FailureReason) gives the sentence, never the server's text.
#include <QString>

class DbError;

// The sentence of a refusal, in this build's words (a figure beyond its
// column's range among them); empty for any other error.
QString ServerRefusalText(const DbError& e);

// A whole check's refusals that its window also meets before asking the
// server: no audited count sheet, a sheet still waiting for its audit.
QString NoCountSheetsText();
QString CountSheetsWaitingText();
