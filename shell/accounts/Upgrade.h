#pragma once
// Bringing the open account set to the program's schema version, the busy
// box it shows meanwhile and the about box with the version.
#include "core/windows/RootFamily.h"
#include <QString>
#include <QStringList>

class QLabel;
class QProgressBar;
class QSqlDatabase;
class Connection;

// Run once after the login, with the shared connection on the account set
// and the working context filled. Compares the set's version with
// "Upgrade.dat" (UpgradeFileName) and, when the operator agrees and is
// an administrator, upgrades it: in place (system tables, print templates
// and scripts in one transaction) when only the fraction of the version
// grows, else into a new account set that receives the data. Results: 0 the
// upgrade failed (the program ends), 1 nothing was done (no newer version,
// declined, or not an administrator), 2 the set was upgraded (the program
// ends). "Upgrade.dat" that cannot be read, a set without version and a
// major upgrade left without a new set raise DbError: start-up ends with
// that message.
int UpdateOldAccount();

// Steps of a major upgrade after the new set DBName (registered as
// AccountName) was created: its base data copied from the open set on a
// second connection. On failure the new database is dropped and its
// registry rows deleted. True on success.
bool CopyIntoNewAccount(const QString& AccountName, const QString& DBName);

// A version in whole ten-thousandths (XTUpgrade.CurrVersion is
// numeric(9,4)), so versions compare exactly.
qint64 VersionUnits(double version);

// "Upgrade.dat": a SQLite file with the system tables of a release and its
// XTUpgrade rows (the versions and their scripts). The one read is the
// release's beside the executable, else the one made from the template
// where the user may write (WrittenUpgradeFileName, which the upgrade maker
// also writes).
QString UpgradeFileName();
QString WrittenUpgradeFileName();
// The tables it carries, in the order they are exported.
QStringList UpgradeTables();
// Replaces the tables of FileName by those of the account set on Src, in one
// transaction of the file; a table the set lacks is left out. Errors pass
// as DbError.
void ExportUpgradeFile(Connection& Src, const QString& FileName);
// Makes WrittenUpgradeFileName() from the release's account-set template
// on the server (read in place; built first, behind the busy box, where the
// server has none yet) when no release copy is shipped and it is missing
// or older than the template script. Errors pass as DbError.
void EnsureUpgradeFile();

// The busy box of long operations.
class TfrmMsg : public TfrmRootSui {
    Q_OBJECT
public:
    explicit TfrmMsg(QWidget* parent = nullptr);
    QLabel* lblMSG;
    QProgressBar* Animate1;
    // Sets the label and repaints at once.
    void setMessage(const QString& text);

protected:
    void FormShow() override;
};
extern TfrmMsg* frmMsg;

// The about box: program name and the account set's version.
class TfrmAbout : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    QLabel* lblVersionNo;

protected:
    void FormShow() override;
};
