#pragma once
// The postings of a stocktake (single sheet CKCheck or whole check
// CKWholeCheck), inside the caller's audit transaction after the document's
// row lock, shared by the windows and the audit without window.
#include "core/documents/DocumentRules.h"
#include <QString>

class DataSet;

// A whole check is first summed from its audited count sheets; a full
// count (single sheet only) first adds the warehouse's uncounted goods.
// Then the book quantities are read under the stock rows' locks and
// written onto the lines with their differences, EndTime is set, and the
// differences are posted into the header's warehouse, set-based: afterwards
// the stock equals the count. All in one round trip. Throws PostingError
// when a count below zero meets an account set that refuses negative stock.
void PostStocktake(const QString& Module, const QString& Table, const QString& OrderNo, DataSet& Main, bool FullCount);
// The lines of the new whole check OrderNo, in the save's transaction:
// every stock row of its warehouse as "开始盘点" fills them
// (P_CKWholeCheckStock), not yet counted.
// Returns the stamp of the lines stored (P_CKWholeCheckStock's).
QString FillWholeCheck(const QString& OrderNo);
// The un-audit: the posted differences out again, EndTime cleared.
void UnPostStocktake(const QString& Module, const QString& Table, const QString& OrderNo, DataSet& Main);
// EndTime := the server's time as "yyyy-mm-dd hh:mm:ss", or null.
void SetStocktakeEndTime(const QString& Table, const QString& OrderNo, bool SetIt);
// Whether the stored document is audited (read without a lock: the audit
// decides again under its row lock).
bool StocktakeAudited(const QString& Table, const QString& OrderNo);
// The server's date and time as a stocktake stores it.
QString StocktakeTimeText();

// What a whole check's summary and audit meet first (P_CKWholeCheckGaps):
// audited already, any count sheet audited, any waiting for its audit, and
// goods possibly missed or counted in excess.
struct WholeCheckState {
    bool audited = false, counted = false, waiting = false, gaps = false;
};
WholeCheckState WholeCheckStateOf(const QString& OrderNo);
// The audited count sheets summed into the check's lines as its audit would
// sum them now, in a transaction rolled back; a sheet saved or gone since
// refuses (OrderRefusal) as the summary of the server words it.
CountGaps SumCountSheets(const QString& OrderNo);
