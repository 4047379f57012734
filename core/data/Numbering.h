#pragma once
// Document numbers from JBBill, internal keys and visible codes of master
// data, and the organisation code that prefixes numbers and keys.
#include "platform/db/Connection.h"
#include <QString>

// No := the next number of the document kind BillName: the serial scheme when
// Ctx.GetBillType is not 0, else the daily one. Update 1 consumes it (one
// UPDATE ... RETURNING: it commits at once outside a transaction and rolls
// back with the caller's transaction inside one); Update 0 previews the number
// the next consuming call gives. An unknown kind: message, No empty.
void GetBillNo(const QString& BillName, int Update, QString& No);
// The same on a given session (Db() above).
// Drawn := the numbering row's version the draw left, for ReturnBillNo.
void GetBillNo(Connection& Conn, const QString& BillName, int Update, QString& No, QString* Drawn = nullptr);
void GetBillNoSerial(Connection& Conn, const QString& BillName, int Update, QString& No, QString* Drawn = nullptr);
void GetBillNoDaily(Connection& Conn, const QString& BillName, int Update, QString& No, QString* Drawn = nullptr);
// The consuming draw of GetBillNo as a statement to send with others (inside
// the caller's transaction), and the number (and Drawn) read from its answer.
Connection::Query BillNoDraw(const QString& BillName);
void DrawnBillNo(DbResult& Answer, QString& No, QString* Drawn = nullptr);
// The preview of GetBillNo (Update 0) the same way.
Connection::Query BillNoPreview(const QString& BillName);
void PreviewedBillNo(DbResult& Answer, QString& No);
// A number drawn and committed ahead of an operation that then failed goes
// back when no later one was drawn (the row still as that draw left it), so
// the refused operation leaves no gap. Never throws: at worst a gap stays.
void ReturnBillNo(Connection& Conn, const QString& BillName, const QString& Drawn);

// No := the next internal key of Table.Field: organisation code followed by
// Len digits (Len at most 6). Not reserved: read from the largest stored key.
void GetNewTableNo(const QString& Table, const QString& Field, int Len, QString& No);
// The same on a given session; under the table's save lock the key is the
// caller's.
void GetNewTableNo(Connection& Conn, const QString& Table, const QString& Field, int Len, QString& No);
// The save lock of a master-data table, taken by every save of its records
// first, before any row (the head of the lock order): the keys
// (GetNewTableNo) and change numbers (DownLogNo) it then takes are its own
// until its transaction ends, as no other save of the table passes the lock
// meanwhile. Unlike a table lock it never stops a posting from writing the
// table's rows, so a save and a posting of the same record queue on the row.
void LockTableSaves(Connection& Conn, const QString& Table);
// Code := the next numeric code of Len digits of Table.Field.
void GetNewCode(const QString& Table, const QString& Field, int Len, QString& Code);

// Makes sure Ctx.OrgDptNo holds the organisation code (from JBOrgan, or the
// default company "1111" created) and writes it to the account set's
// registry row in msdb. A known code that differs from the company row's is
// corrected to it.
void InitOrganCode();
