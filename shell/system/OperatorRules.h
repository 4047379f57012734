#pragma once
// Operators and their rights without widgets: who may change, stop or
// delete whom, password writes, and the rights save.
#include <QList>
#include <QString>

class DbError;

// The operator being saved as the dialog holds it.
struct OperatorChange {
    QString UserNo;  // empty when adding
    bool StopFlag = false;
    QString Password, Confirm;
};

// Why the current operator (Ctx) may not save Change, or empty. Reads the
// stored row: an administrator's row is edited by administrators only; no
// one stops an administrator or himself; the two password boxes must match.
QString OperatorSaveRefusal(const OperatorChange& Change);
// The password to write after the row is saved, or nothing: an existing
// operator keeps his when both boxes are empty; a new one then gets the
// empty password.
bool PasswordToWrite(const OperatorChange& Change, bool Adding, QString& Password);
// Writes the bcrypt hash of Password for UserNo (inside the caller's
// transaction when there is one).
void WriteOperatorPassword(const QString& UserNo, const QString& Password);
// The message for a failed operator save: a code clash, a name clash (asked
// of the table after the failed transaction), or the server's reason.
QString OperatorSaveFailure(const DbError& Error, const QString& UserNo, const QString& UserCode,
                            const QString& UserName);

// Why the current operator may not delete UserNo, or empty.
QString OperatorDeleteRefusal(const QString& UserNo);
// Deletes the operator and his rights in one transaction. On failure
// Message says why; Related marks a refusal by rows that refer to him.
struct OperatorDeleted {
    QString Message;
    bool Related = false;
    bool ok() const { return Message.isEmpty(); }
};
OperatorDeleted DeleteOperator(const QString& UserNo);

// Gives UserNo exactly RightTypeNos on each of ModuleIds, in one
// transaction that first locks his JBUser row, so two administrators'
// saves run in turn; modules not listed keep their rows. False (nothing
// written) when the operator is gone or the server refuses.
bool SaveOperatorRights(const QString& UserNo, const QList<int>& ModuleIds, const QList<int>& RightTypeNos);
