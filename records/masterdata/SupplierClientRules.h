#pragma once
// What the supplier and client records share, without windows: their
// columns, the checks before a save, the opening-balance rule, and what a
// continued copy leaves out.
#include "records/masterdata/EmployeeRules.h"
#include <QStringList>

struct PartnerColumns {
    const char* table;    // JBSupplier, JBClient
    const char* key;      // SupplierNo, ClientNo
    const char* code;     // SupplierCode, ClientCode
    const char* name;     // SupplierName, ClientName
    const char* typeNo;   // the category key
    const char* typeName; // the category name the stored SQL delivers
    const char* balance;  // NeedPay, NeedRecive: the current balance
    const char* typeTree; // the category tree window
    // Balances, totals and marks a new partner copied from a saved one
    // starts without (blank-separated).
    const char* notCopied;
    const char *noName, *noNameEn, *noCode, *noCodeEn; // the refusals
};

extern const PartnerColumns kSupplierColumns;
extern const PartnerColumns kClientColumns;

// Code (4 digits when empty), name, code.
Refusal CheckPartner(const PartnerColumns& P, DataSet& Record);
// Client levels: code and name, given by the user.
Refusal CheckClientLevel(DataSet& Record);

// The columns a continued copy of a partner leaves empty: the balances and
// totals, the change number, and the category and salesman, whose boxes the
// copy shows empty.
QStringList PartnerNotCopied(const PartnerColumns& P);

// Makes Opening the partner's opening balance and moves its current balance
// by the difference from the opening balance stored now, so postings from
// other workstations stay and saving the same value again moves nothing.
// Runs on the shared connection, inside the caller's transaction.
void SetOpeningBalance(const PartnerColumns& P, const QString& Key, double Opening);
