#pragma once
// Rights questions outside a window's own rights set-up, operator checks,
// client visibility markers, and the schema version and edition caption.
#include <QString>
#include <QStringList>

class Connection;
class DataSet;

// Administrator (SystemFlag 1) by code.
bool IsSysUser(const QString& UserCode);
// Administrator by name: true only when exactly one operator has this name
// and he is an administrator (a name two operators share decides nothing).
bool IsSysUserName(const QString& UserName);
// The operator's stored password hash matches Password.
bool CheckPassword(const QString& UserCode, const QString& Password);

// SQL pieces for other password checks and writes, each with one '?' for the
// clear password. Match: a condition on JBUser (a null password counts as
// the empty one). Hash: the value to store in JBUser.Password.
QString PasswordMatchSql();
QString PasswordHashSql();

// UserNo holds RightName of ModuleNo; true at once for an administrator
// (the current operator's code).
bool CheckRight(const QString& UserNo, const QString& ModuleNo, const QString& RightName);
// What a window writes without a toolbar action to disable (a dialog's
// save, a wizard's import) needs the right of the module that governs that
// write, as the toolbar's actions do: true when the current operator holds
// RightName of ModuleNo, else he is told "对不起，你没有权限使用该功能！".
bool WriteRightOrSay(const QString& ModuleNo, const QString& RightName);
// The current operator holds any right of ModuleNo (a window or a
// pseudo-module such as "CostPriceView"); true at once for an administrator.
bool CheckModuleRight(const QString& ModuleNo);
// While one lives, CheckModuleRight answers a question asked already from
// its first answer: a window's reload asks the cost right for its header
// and again for its lines.
class RightsAnsweredOnce {
public:
    RightsAnsweredOnce();
    ~RightsAnsweredOnce();
    RightsAnsweredOnce(const RightsAnsweredOnce&) = delete;
    RightsAnsweredOnce& operator=(const RightsAnsweredOnce&) = delete;

private:
    bool m_outer;
};

// Cost fields of DataSet (empty names skipped): shown with up to three
// decimals to an operator with the "CostPriceView" right; masked with
// "******" otherwise, on every display path (grid, footer, export, print).
void SetCostPriceView(DataSet& DataSet, const QString& Field1, const QString& Field2 = {},
                      const QString& Field3 = {});
// Every cost column DataSet has masked the same way, wherever it is shown:
// the cost prices and cost values of goods, stock and document lines
// (CostPrice, CKPrice, CKAmount) and the cost columns of the profit queries;
// More names the columns that hold a cost under another name (a stocktake's
// Amount). Shown, they read as the prices and amounts they are (money, not
// three decimals): SetCostPriceView gives its format where a window asks.
void HideCostColumns(DataSet& DataSet, const QStringList& More = {});

// Remove true: takes the current operator's marker off the client (a column
// left empty becomes null, visible to all again); false: adds UserNo's marker
// unless present.
void SetClientOperRight(const QString& ClientNo, const QString& UserNo, bool Remove);
// The condition that limits client lists to the clients UserNo may see;
// Doubled doubles every quote, for embedding in a quoted SQL argument.
void GetClientRightWhere(const QString& UserNo, const QString& UserCode, bool Doubled, QString& Where);

// The account set's schema version (highest XTUpgrade.CurrVersion) as text.
void GetCurrVersion(Connection& Conn, QString& Version);
// The edition caption; Name unchanged for an edition without one.
void GetVersionName(int EditionNo, QString& Name);
