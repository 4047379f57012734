/*
 * Account-set services on the PostgreSQL server: lookups and inserts in AccountInfo of the msdb
 * database, creation of a set's database with a drop on failure, the default set made at start-up,
 * the copy of a registry row into the working context, and the ConfigServer.ini settings. Registry
 * work goes through OtherDb connections on the server of a given base connection, so the same
 * functions serve the shared connection and a dialog's own one. CreateAccountSet fixes the order:
 * create the database, fill the demo books if asked, then register.
 */
#include "shell/accounts/AccountSets.h"
#include "core/accountsets/AccountServices.h"
#include "core/accountsets/AccountTemplate.h"
#include "core/accountsets/DemoBooks.h"
#include "core/data/DataModule.h"
#include "core/accountsets/DbConnect.h"
#include "core/accountsets/DbOperations.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/windows/ShowMessage.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/OtherDb.h"
#include "platform/io/IniFile.h"
#include "platform/ui/FormKit.h"
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include "platform/ui/Guard.h"
#include "shell/accounts/Upgrade.h"

namespace {
const QString kRegistryDb = QStringLiteral("msdb");

// Drops through a connection to the postgres database, since PostgreSQL will not drop a database
// from a session connected to it. Any DbError is swallowed, so the caller's own error is the one
// that propagates.
void dropQuietly(const Connection& base, const QString& dbName)
{
    try {
        OtherDb admin(base, QStringLiteral("postgres"));
        DropDataBase(admin.conn(), dbName);
    } catch (const DbError&) {
    }
}

// Same server means same host, port and user; the database is ignored, so a registry connection
// and one open on a set's database compare equal.
bool sameServer(const ConnectParams& a, const ConnectParams& b)
{
    return a.host == b.host && a.port == b.port && a.user == b.user;
}
} // namespace

// The column name is pasted into the SQL text, so callers pass one of their own literals; only the
// value is bound, and LIMIT 1 makes this a plain existence test.
bool AccountRegistered(Connection& registry, const char* column, const QString& value)
{
    return registry
        .select(QStringLiteral("SELECT AccountNo FROM AccountInfo WHERE %1 = ? LIMIT 1").arg(QLatin1String(column)),
                {value})
        .next();
}

bool OpenRegistry(Connection& target, const Connection& base)
{
    // Keeps base's host, port and login and swaps only the database.
    ConnectParams p = base.params();
    p.database = kRegistryDb;
    return target.open(p);
}

QString ServerDataPath(const Connection& base)
{
    QString path;
    // When the shared connection is open on the same server, the data path it already reports is
    // reused.
    if (DMFM && Db().isOpen() && sameServer(Db().params(), base.params())) {
        GetSQLDataPath(path);
        return path;
    }
    // Another server than the shared connection's: ask it directly.
    try {
        OtherDb other(base, base.databaseName());
        // Asks the server for its data directory with a slash appended, e.g. a setting of
        // /var/lib/pg/data gives /var/lib/pg/data/; any database error leaves the path empty.
        path = other->scalar(QStringLiteral("SELECT setting || '/' FROM pg_settings WHERE name = 'data_directory'"))
                   .toString();
    } catch (const DbError&) {
        path.clear();
    }
    return path;
}

bool UpdateAccountInp(const QString& AccountName, const QString& DBName, const QString& SqlPath)
{
    return UpdateAccountInp(Db(), AccountName, DBName, SqlPath);
}

bool UpdateAccountInp(const Connection& base, const QString& AccountName, const QString& DBName,
                      const QString& SqlPath, bool demoBooks)
{
    if (AccountName.isEmpty() || DBName.isEmpty())
        return false;
    OtherDb msdb(base, kRegistryDb);
    // The number is taken in the insert itself; the key refuses a number
    // another workstation took meanwhile.
    const int demo = demoBooks ? 1 : 0;
    // The number is max plus one inside the same statement: with numbers 1 to 4 registered the new
    // row gets 5, and an empty registry gives 1. VersionFlag is fixed at 3, and a demo set gets 1
    // in both PosFlag and USeOA.
    msdb->exec(QStringLiteral("INSERT INTO AccountInfo (AccountNo, AccountName, DBName, SqlPath, VersionFlag, PosFlag, "
                              "USeOA) SELECT coalesce(max(AccountNo), 0) + 1, CAST(? AS text), CAST(? AS text), "
                              "CAST(? AS text), 3, CAST(? AS smallint), CAST(? AS smallint) FROM AccountInfo"),
               {AccountName, DBName, SqlPath, demo, demo});
    return true;
}

bool CreateAccountSet(const Connection& base, const QString& DBName, int Kind,
                      const std::function<bool()>& RegisterSet)
{
    // The demo books are posted at creation, so their dates follow the day.
    AccountTemplate::createDatabase(base, DBName);
    // createDatabase above runs outside the try: if it fails there is no database to drop, and its
    // error passes straight out.
    bool registered = false;
    try {
        if (Kind == AccountTemplate::Demo)
            FillDemoBooks(base, DBName);
        registered = RegisterSet();
    } catch (const DbError&) {
        // A failure while filling or registering drops the half-made database, then rethrows the
        // original error.
        dropQuietly(base, DBName);
        throw;
    }
    if (!registered)
        dropQuietly(base, DBName);
    return registered;
}

void CreateDemoAccount() { CreateDemoAccount(Db()); }

// The main window's start-up reaches these through core.
static const bool kServicesProvided = [] {
    // The cast picks the no-argument CreateDemoAccount overload; the registration runs when this
    // unit's statics are initialised.
    AccountServices::provide({static_cast<void (*)()>(&CreateDemoAccount), &UpdateOldAccount});
    return true;
}();

void CreateDemoAccount(Connection& base)
{
    auto fail = [](const DbError& e) {
        prompt::show(prompt::Icon::Error, QString(),
                     tx("创建默认帐套！原因：", "Created the Default Account has failed! Reason:") + e.message());
    };
    QString accountName;
    const QString dbName = QStringLiteral("Vexo3");
    try {
        AccountTemplate::ensureRegistry(base);
        OtherDb msdb = OtherDb::orSame(base, kRegistryDb);
        // A generation-3 registry row means a default set already exists, so nothing is made.
        if (msdb->select(QStringLiteral("SELECT AccountNo FROM AccountInfo WHERE VersionFlag = 3 LIMIT 1")).next())
            return;
        GetVersionName(3, accountName);
        accountName += tx("(默认帐套)", "(Default)");
        // A database name or default name already taken also ends quietly, with no message.
        if (AccountRegistered(msdb.conn(), "DBName", dbName) || AccountRegistered(msdb.conn(), "AccountName", accountName))
            return;
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    // Without this template file in the program's Data folder, no set is attempted.
    if (!QFile::exists(ProgramFolder() + QStringLiteral("/Data/Norb.sql")))
        return;
    // The data path is fetched before the wait window appears and is stored as the set's SqlPath.
    const QString path = ServerDataPath(base);
    TfrmShowMessage wait;
    wait.lblMsg->setText(tx("正在创建默认帐套，请销候......", "Creating the Default Account,please wait for a moment......"));
    SetBusy(wait.Animate1, true);
    wait.show();
    QApplication::processEvents();
    try {
        // No set without its registry row: a failure leaves nothing, and the
        // next start tries again.
        CreateAccountSet(base, dbName, AccountTemplate::Empty,
                         [&] { return UpdateAccountInp(base, accountName, dbName, path); });
    } catch (const DbError& e) {
        fail(e);
    }
    // The busy animation is stopped after success and after a reported failure alike.
    SetBusy(wait.Animate1, false);
}

void GetAccountSet(const DataSet& row, WorkingContext& c, bool withUseOA)
{
    // Readers by field name: i reads integers, b reads integers as flags (non-zero is true), s
    // reads strings.
    auto i = [&row](const char* f) { return row.fieldByName(QLatin1String(f)).asInteger(); };
    auto b = [&row](const char* f) { return row.fieldByName(QLatin1String(f)).asInteger() != 0; };
    auto s = [&row](const char* f) { return row.fieldByName(QLatin1String(f)).asString(); };
    c.CurAccountNo = i("AccountNo");
    c.CurAccountName = s("AccountName");
    c.CurDBName = s("DBName");
    c.CurSqlPath = s("SqlPath");
    c.StorageCountType = i("StorageCountType");
    c.GetBillType = i("GetBillType");
    c.OrderNoLength = i("OrderNoLength");
    c.MinusStorage = b("MinusStorage");
    c.UnderCostSale = b("UnderCostSale");
    c.DayAlarm = b("DayAlarm");
    c.BirthAlarm = b("BirthAlarm");
    c.AlarmBeforeDay = i("AlarmBeforeDay");
    c.SGetPriceType = i("SGetPriceType");
    c.BuyPriceType = i("BuyPriceType");
    // A missing factor counts as 1.
    auto factor = [&row](const char* f) {
        // findField tolerates a row without the column; a missing column or a null both read as
        // 1.0.
        const Field* x = row.findField(QLatin1String(f));
        return x && !x->isNull() ? x->asFloat() : 1.0;
    };
    c.CPriceX = factor("CPriceX");
    c.CPriceY = factor("CPriceY");
    c.OrgDptNo = s("OrgDptNo");
    c.PrintPrivew = b("PrintPrivew");
    // With withUseOA false, the context keeps the USeOA it already had.
    if (withUseOA)
        c.USeOA = b("USeOA");
    c.PosFlag = b("PosFlag");
}

// ---- ConfigServer.ini ----------------------------------------------------

namespace {
struct IniKeys {
    QString section, server, user, password;
};
// Section and key names come through tx, so each build language reads and writes its own keys.
IniKeys iniKeys()
{
    return {tx("服务器配置", "SysSet"), tx("服务器名", "servername"), tx("管理员名", "adm"), tx("管理员密码", "admpsw")};
}
} // namespace

ServerSettings ReadServerSettings()
{
    const IniKeys k = iniKeys();
    IniFile ini(ConfigServerIni());
    ServerSettings s;
    s.server = ini.readString(k.section, k.server);
    s.user = ini.readString(k.section, k.user);
    DecodeStr(ini.readString(k.section, k.password), s.password);
    return s;
}

QString LastAccountDb() { return IniFile(ConfigServerIni()).readString(iniKeys().section, tx("上次帐套", "LastAccount")); }

void SetLastAccountDb(const QString& dbName)
{
    IniFile(ConfigServerIni()).writeString(iniKeys().section, tx("上次帐套", "LastAccount"), dbName);
}

bool WriteServerSettings(const ServerSettings& s)
{
    const IniKeys k = iniKeys();
    const QString path = ConfigServerIni();
    IniFile ini(path);
    ini.setPermissions(0600);
    QString scrambled;
    EncodeStr(s.password, scrambled);
    // The writes stop at the first failure, so ok is false and the later keys stay as they were.
    const bool ok = ini.writeString(k.section, k.server, s.server) && ini.writeString(k.section, k.user, s.user)
        && ini.writeString(k.section, k.password, scrambled);
    // A file made before (by hand or by an older build) becomes private too.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return ok;
}

QPushButton* AccountButton(QWidget* parent, const char* name, const QString& caption, QBoxLayout* row,
                           std::function<void()> handler)
{
    auto* b = Named<QPushButton>(parent, name, caption);
    // Auto-default is off, so Enter in an edit of the dialog does not press this button.
    b->setAutoDefault(false);
    row->addWidget(b);
    // The click runs through Guarded, and the connection lasts only as long as parent.
    QObject::connect(b, &QPushButton::clicked, parent, [handler] { Guarded(handler); });
    return b;
}
