/*
 * Upgrades an open account set to the release's version from an upgrade file, a SQLite file that
 * holds the release's system tables and, in XTUpgrade, the table and procedure/view scripts of
 * each version. EnsureUpgradeFile builds that file from the template database through
 * ExportUpgradeFile when no shipped copy sits beside the program. UpdateOldAccount then lists the
 * file's versions above the set's own and asks before going on. It either applies them inside one
 * transaction (minorUpgrade) or has the user create a new set and copies the data into it
 * (majorUpgrade, CopyIntoNewAccount). The global frmMsg busy box is shared by these steps: BusyBox
 * sets and clears it, and CopyIntoNewAccount reuses it when it is set.
 */
#include "shell/accounts/Upgrade.h"
#include "core/windows/WindowCatalogue.h"
#include "core/accountsets/AccountTemplate.h"
#include "core/data/DataModule.h"
#include "core/accountsets/DbConnect.h"
#include "core/accountsets/DbOperations.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "platform/db/OtherDb.h"
#include "platform/db/Quote.h"
#include "platform/io/IniFile.h"
#include "platform/ui/FormKit.h"
#include "shell/accounts/CreateAccount.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QUuid>
#include <algorithm>
#include <cmath>

HV_WINDOW(TfrmMsg, "frmMsg", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmAbout, "frmAbout", WindowOpenMode::Modal, "", "NHelpAbount");

// Set only while a BusyBox lives (or CopyIntoNewAccount makes its own); null otherwise, which is
// how CopyIntoNewAccount tells whether it must open a box itself.
TfrmMsg* frmMsg = nullptr;

namespace {

// Version units are the version times 10000 (see VersionUnits), so this yields the whole version
// number: 30512 (version 3.0512) gives 3; negative units give 0.
qint64 wholePart(qint64 units) { return units < 0 ? 0 : units / 10000; }

// One session on a SQLite file, closed and unregistered when it ends.
class LiteFile {
public:
    // Each instance registers under its own UUID-based connection name, so two files open at once
    // do not share Qt's named connection; a read-only open of a missing path is refused with a
    // "file not exist" message before SQLite is asked.
    LiteFile(const QString& path, bool readOnly)
        : m_name(QStringLiteral("upgrade_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        if (readOnly && !QFileInfo(path).isFile())
            throw DbError(tx("文件%1不存在!", "The File%1 not exist!").arg(path));
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(path);
        if (readOnly)
            m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!m_db.open())
            throw DbError::fromSql(m_db.lastError(), path);
    }
    // The handle is emptied before removeDatabase because Qt's registry cannot drop a connection
    // while a QSqlDatabase still refers to it.
    ~LiteFile()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    LiteFile(const LiteFile&) = delete;
    LiteFile& operator=(const LiteFile&) = delete;

    QSqlDatabase& db() { return m_db; }
    // Every statement is forward-only, as callers read each result once; a failed statement throws
    // with its SQL text.
    QSqlQuery exec(const QString& sql)
    {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.exec(sql))
            throw DbError::fromSql(q.lastError(), sql);
        return q;
    }
    // Lower-case names of the file's tables.
    QStringList tables()
    {
        QStringList names;
        // Names come back lower-cased so callers can match them whatever case the file was written
        // in.
        QSqlQuery q = exec(QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'table'"));
        while (q.next())
            names << q.value(0).toString();
        return names;
    }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// The column type in the file for a column of the account set: texts stay
// texts (a code "001" must not become a number), numbers keep numeric
// affinity so versions sort as numbers.
QString liteType(const QString& pgType)
{
    // The order of tests matters: any type containing "int" (integer, bigint, smallint) is taken
    // first; "numeric(18,4)" falls to NUMERIC; anything unlisted, such as varchar or timestamp,
    // stays TEXT.
    if (pgType.contains(QLatin1String("int")))
        return QStringLiteral("INTEGER");
    if (pgType.startsWith(QLatin1String("numeric")))
        return QStringLiteral("NUMERIC");
    if (pgType == QLatin1String("double precision") || pgType == QLatin1String("real"))
        return QStringLiteral("REAL");
    if (pgType == QLatin1String("bytea"))
        return QStringLiteral("BLOB");
    return QStringLiteral("TEXT");
}

// A table of the account set as the file holds it: its columns (name and
// the file's type of each), in order.
struct ExportedTable {
    // cols and defs run in parallel: defs[i] is cols[i] followed by a space and its SQLite type,
    // ready for CREATE TABLE.
    QStringList cols, defs;
};

// The columns of every table of tables the set has, by lower-case name, in
// one look at the catalogue.
QHash<QString, ExportedTable> exportedTables(Connection& src, const QStringList& tables)
{
    QStringList lower;
    for (const QString& t : tables)
        lower << t.toLower();
    // to_regclass yields null for a name the set lacks, so such tables get no entry in the result;
    // attnum > 0 and NOT attisdropped skip system and dropped columns, and ordering by oid and
    // attnum keeps each table's columns in their declared order.
    DbResult c = src.select(QStringLiteral("SELECT lower(c.relname), a.attname, format_type(a.atttypid, a.atttypmod) "
                                            "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                                            "WHERE c.oid IN (SELECT to_regclass(t) FROM unnest(CAST(? AS text[])) t) "
                                            "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY c.oid, a.attnum"),
                             {ArrayLiteral(lower)});
    QHash<QString, ExportedTable> out;
    while (c.next()) {
        // operator[] creates the table's entry on its first column; keys are the lower-case
        // relname, which is why callers look up with toLower().
        ExportedTable& t = out[c.value(0).toString()];
        t.cols << c.value(1).toString();
        t.defs << t.cols.last() + QLatin1Char(' ') + liteType(c.value(2).toString());
    }
    return out;
}

void exportTable(Connection& src, LiteFile& lite, const QString& table, const ExportedTable* columns)
{
    // The file's table is always dropped first; with no columns (the set lacks the table) it stays
    // absent, and applyVersions then leaves that table of the set alone.
    lite.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    if (!columns)
        return;
    const QStringList& cols = columns->cols;
    lite.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns->defs.join(QStringLiteral(", "))));

    // Rows are read sorted by the first column, so the file's contents come out in the same order
    // on every export.
    DbResult rows = src.select(QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(cols.join(QStringLiteral(", ")), table));
    QSqlQuery ins(lite.db());
    const QString insSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, cols.join(QStringLiteral(", ")),
                                    QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    if (!ins.prepare(insSql))
        throw DbError::fromSql(ins.lastError(), insSql);
    // The server's text of each value, bytes aside: numbers and times pass
    // exactly, and the file's column types take them as they are.
    constexpr unsigned kBytea = 17;
    while (rows.next()) {
        for (int i = 0; i < cols.size(); ++i) {
            // A null text pointer is SQL NULL and binds as an empty QVariant; bytea columns go
            // through value() as bytes, since their text form is an escaped rendering rather than
            // the bytes themselves.
            const char* text = rows.text(i);
            ins.bindValue(i, !text                            ? QVariant()
                             : rows.columnType(i) == kBytea ? rows.value(i)
                                                            : QVariant(QString::fromUtf8(text, rows.textLength(i))));
        }
        if (!ins.exec())
            throw DbError::fromSql(ins.lastError(), insSql);
    }
}

// One XTUpgrade row: its version in units and the scripts that bring a set up to it.
struct UpgradeVersion {
    qint64 units = 0;
    QString tableSql;
    QString procViewSql;
};

// The versions of the file above current, lowest first.
QList<UpgradeVersion> versionsAbove(LiteFile& lite, qint64 current)
{
    QList<UpgradeVersion> list;
    // Rows come in no set order and CurrVersion passes through a double, so each is converted to
    // units before being compared and the list is sorted afterwards; two rows with the same
    // version are both kept.
    QSqlQuery q = lite.exec(QStringLiteral("SELECT CurrVersion, TableSQL, ProceViewSQL FROM XTUpgrade"));
    while (q.next()) {
        const qint64 v = VersionUnits(q.value(0).toDouble());
        if (v > current)
            list.append({v, q.value(1).toString(), q.value(2).toString()});
    }
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.units < b.units; });
    return list;
}

// The open set's version. A set without one cannot be compared with the
// release: that is an error, not the oldest version.
qint64 currentVersion()
{
    QString v;
    // GetCurrVersion fills v from the open set; an empty result means no upgrade record and stops
    // the upgrade rather than being read as version 0.
    GetCurrVersion(Db(), v);
    if (v.isEmpty())
        throw DbError(tx("帐套的升级记录为空，无法确定帐套的版本！",
                         "The account book has no upgrade records, its version is unknown!"));
    return VersionUnits(v.toDouble());
}

// The busy box for the length of the upgrade, released on every path.
class BusyBox {
public:
    // Creating a BusyBox replaces whatever frmMsg held, so only one should live at a time; the
    // destructor closes and deletes the box and nulls the global even when an exception unwinds.
    BusyBox() { frmMsg = new TfrmMsg(WindowCatalogue::mainWindow()); }
    ~BusyBox()
    {
        frmMsg->close();
        delete frmMsg;
        frmMsg = nullptr;
    }
    BusyBox(const BusyBox&) = delete;
    BusyBox& operator=(const BusyBox&) = delete;
    // The first message also shows the window; later ones only change its text.
    void show(const QString& text)
    {
        if (!frmMsg->isVisible())
            frmMsg->show();
        frmMsg->setMessage(text);
    }
};

// Creates the folder if needed and truncates any earlier content; a failed open, write or flush
// throws with the path and Qt's error text.
void writeWorkFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0 || !f.flush())
        throw DbError(path + QStringLiteral(": ") + f.errorString());
}

// The release's system tables, then the scripts of each version, on c in
// one transaction. Throws on failure.
void applyVersions(Connection& c, LiteFile& lite, const QList<UpgradeVersion>& versions, BusyBox& busy)
{
    busy.show(tx("正在升级数据库的系统数据......", "Upgrading the system data of the database......"));
    // Everything below runs on c inside t; commit is reached only after every copy and script
    // succeeds, so a throw leaves without committing.
    Transaction t(c);
    // A table the file does not carry is left as it is.
    const QStringList inFile = lite.tables();
    // Matches lower-case because lite.tables() returns lower-case names.
    auto has = [&](const char* name) { return inFile.contains(QString::fromLatin1(name).toLower()); };
    auto del = [&](const char* name) {
        if (has(name) && TableExists(c, QString::fromLatin1(name)))
            DeleteTableData(c, QString::fromLatin1(name), QString());
    };
    auto copy = [&](const char* name) {
        if (has(name))
            CopyTableData(lite.db(), c, QString::fromLatin1(name), QString::fromLatin1(name), QString());
    };
    // Filter conditions are cleared and refilled table by table.
    for (const char* n : {"XTFCondition", "XTFConditionE"}) {
        del(n);
        copy(n);
    }
    // All ten module and right tables are emptied before any is refilled, and the refill follows
    // the second list's order: groups, rights, modules, then SQL data and fields.
    for (const char* n : {"XTSQLField", "XTSqlData", "XTModule", "XTGroupRight", "XTSysRight", "XTModuleGroup",
                          "XTSqlFieldE", "XTSqlDataE", "XTModuleE", "XTModuleGroupE"})
        del(n);
    for (const char* n : {"XTModuleGroup", "XTModuleGroupE", "XTSysRight", "XTGroupRight", "XTModule", "XTModuleE",
                          "XTSqlData", "XTSQLField", "XTSqlDataE", "XTSqlFieldE"})
        copy(n);
    for (const char* n : {"XTTables", "XTUpgrade"}) {
        del(n);
        copy(n);
    }
    // Reports go through CopyReportData instead of the delete-and-copy used above.
    if (has("XTReport"))
        CopyReportData(lite.db(), c);

    busy.show(tx("正在升级数据库的表结构、存储过程和视图.......",
                 "Upgrading the tables, procedures and views of the database......."));
    // The same two work files are rewritten for each version, and versions run lowest first, so
    // each script runs on a set already at the version before it.
    const QString tableFile = WritableFile(QStringLiteral("Temp/Table.txt"));
    const QString procFile = WritableFile(QStringLiteral("Temp/ProcedureView.txt"));
    for (const UpgradeVersion& v : versions) {
        writeWorkFile(tableFile, v.tableSql);
        writeWorkFile(procFile, v.procViewSql);
        if (!ExecSQLFile(c, tableFile))
            throw DbError(tx("升级表结构时发生错误！", "Upgrading the table structure has failed!"));
        if (!ExecSQLFile(c, procFile))
            throw DbError(tx("升级存储过程和视图时发生错误！", "Upgrading the procedures and views has failed!"));
    }
    t.commit();
}

QString reasonOf(const std::exception& e)
{
    // DbError carries its own message; any other exception falls back to what().
    const auto* db = dynamic_cast<const DbError*>(&e);
    return db ? db->message() : QString::fromUtf8(e.what());
}

bool minorUpgrade(LiteFile& lite, const QList<UpgradeVersion>& versions, BusyBox& busy)
{
    QString reason;
    try {
        // A set whose database was made with the new set's options is upgraded in place on the
        // open connection.
        if (AccountTemplate::madeWithDatabaseOptions(Db())) {
            applyVersions(Db(), lite, versions, busy);
            return true;
        }
        // A set whose database lowers its texts otherwise than a new set's
        // is upgraded on a copy in a database made as a new set's, which
        // then takes its place.
        busy.show(tx("正在将帐套复制到新的数据库......", "Copying the account book into a new database......"));
        // The callback catches its own failure and reports it through why and its return, so
        // MoveAccountDataBase receives a result rather than an exception.
        const auto upgradeCopy = [&](Connection& copy, QString& why) {
            try {
                applyVersions(copy, lite, versions, busy);
                return true;
            } catch (const std::exception& e) {
                why = reasonOf(e);
                return false;
            }
        };
        // Both failure paths end at the message below: reason is filled by the callback, by
        // MoveAccountDataBase, or by the catch.
        if (MoveAccountDataBase(Db().databaseName(), upgradeCopy, reason))
            return true;
    } catch (const std::exception& e) {
        reason = reasonOf(e);
    }
    ShowInfoMsg(tx("升级失败！失败原因：", "Upgrading has failed!The reason:") + reason);
    return false;
}

int majorUpgrade()
{
    ShowInfoMsg(tx("系统为了数据的安全性，要求重建一帐套，并把现帐套数据复制到新帐套中.\n 升级后请使用新帐套！",
                   "For the safety of the data a new account book must be created and the data of this one copied "
                   "into it.\n Please use the new account book after the upgrade!"));
    QString accountName, dbName;
    {
        // Page 0 is the create page; the dialog is destroyed at the end of this block, before the
        // copy starts.
        TfrmCreateAccount dlg(WindowCatalogue::mainWindow());
        dlg.PageControl1->setCurrentIndex(0);
        dlg.exec();
        accountName = dlg.AccountName;
        dbName = dlg.DBName;
    }
    // An empty DBName means no set was created (for instance the dialog was cancelled); this throw
    // is not caught in UpdateOldAccount and reaches its caller.
    if (dbName.isEmpty())
        throw DbError(tx("未创建升级帐套！", "No account book was created for the upgrade!"));
    // Returns 2 when the data reached the new set, 0 when the copy failed.
    return CopyIntoNewAccount(accountName, dbName) ? 2 : 0;
}

} // namespace

// Rounds rather than truncates: 3.0512 held as 3.05119999… still gives 30512.
qint64 VersionUnits(double version) { return std::llround(version * 10000.0); }

namespace {
QString shippedUpgradeFile() { return ProgramFolder() + QStringLiteral("/Upgrade.dat"); }
} // namespace

QString UpgradeFileName()
{
    // A file shipped beside the program wins over the one written into the user's writable folder.
    const QString shipped = shippedUpgradeFile();
    return QFileInfo::exists(shipped) ? shipped : WrittenUpgradeFileName();
}

QString WrittenUpgradeFileName() { return QDir(WritableFolder()).filePath(QStringLiteral("Upgrade.dat")); }

QStringList UpgradeTables()
{
    // The English copies go with every package, so neither build's upgrade
    // empties the other's tables.
    return {QStringLiteral("JBBill"),        QStringLiteral("XTFCondition"), QStringLiteral("XTGroupRight"),
            QStringLiteral("XTModule"),      QStringLiteral("XTModuleGroup"), QStringLiteral("XTReport"),
            QStringLiteral("XTSetField"),    QStringLiteral("XTSqlData"),    QStringLiteral("XTSqlField"),
            QStringLiteral("XTSysRight"),    QStringLiteral("XTTables"),     QStringLiteral("XTUpgrade"),
            QStringLiteral("XTFConditionE"), QStringLiteral("XTModuleE"),    QStringLiteral("XTModuleGroupE"),
            QStringLiteral("XTSqlDataE"),    QStringLiteral("XTSqlFieldE")};
}

void ExportUpgradeFile(Connection& Src, const QString& FileName)
{
    LiteFile lite(FileName, false);
    // The whole export runs in one SQLite transaction: any failure rolls back, so the file keeps
    // what it held before.
    if (!lite.db().transaction())
        throw DbError::fromSql(lite.db().lastError(), QStringLiteral("BEGIN"));
    try {
        // Tables are made anew, so the file follows the set's columns.
        const QHash<QString, ExportedTable> tables = exportedTables(Src, UpgradeTables());
        for (const QString& table : UpgradeTables()) {
            // Keys of tables are lower-case; a table missing from the set passes nullptr, which
            // only drops it from the file.
            const auto it = tables.find(table.toLower());
            exportTable(Src, lite, table, it == tables.end() ? nullptr : &*it);
        }
    } catch (...) {
        lite.db().rollback();
        throw;
    }
    if (!lite.db().commit())
        throw DbError::fromSql(lite.db().lastError(), QStringLiteral("COMMIT"));
}

void EnsureUpgradeFile()
{
    // With a shipped file there is nothing to build.
    if (QFileInfo::exists(shippedUpgradeFile()))
        return;
    // Made where the user may write; a copy older than the release's
    // template (a new release installed since) is made anew.
    const QString file = WrittenUpgradeFileName();
    const QFileInfo made(file);
    const QFileInfo script(ProgramFolder() + QStringLiteral("/Data/Norb.sql"));
    // The written copy is kept if it is at least as new as Data/Norb.sql, or if that script is
    // absent; otherwise it is rebuilt.
    if (made.exists() && (!script.exists() || made.lastModified() >= script.lastModified()))
        return;
    // Read from the template itself, in one short session: a copy made and
    // dropped for it cost the server a checkpoint (seconds, with the pages
    // of a template and a set just built to write). A set created from the
    // template meanwhile waits for this session to end. The first start of
    // a new release on this server builds its template first, which takes
    // a while.
    QString tpl = AccountTemplate::templateName();
    std::unique_ptr<BusyBox> busy;
    // The busy box is shown only when the template must first be built, the slow case.
    if (!AccountTemplate::databaseExists(Db(), tpl)) {
        busy = std::make_unique<BusyBox>();
        busy->show(tx("系统正在处理中。。。。", "The system is working...."));
        tpl = AccountTemplate::ensure(Db());
    }
    // The export goes to a ".part" file that takes the final name only once complete, so a failed
    // export never leaves a half-made Upgrade.dat; on failure it is removed and the error
    // rethrown.
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    try {
        OtherDb source(Db(), tpl);
        ExportUpgradeFile(source.conn(), part);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    // Another start-up of the program may have made it meanwhile.
    if (made.exists())
        QFile::remove(file);
    // The old copy is removed first because QFile::rename does not overwrite an existing target;
    // if the rename fails but the file now exists (made by another start-up), that file is used.
    if (!QFile::rename(part, file) && !QFileInfo::exists(file))
        throw DbError(tx("文件%1不存在!", "The File%1 not exist!").arg(file));
    QFile::remove(part);
}

int UpdateOldAccount()
{
    // Returns 1 when there is nothing to do, the user declines or is not the system user; 2 after
    // an upgrade; 0 when it failed.
    EnsureUpgradeFile();
    LiteFile lite(UpgradeFileName(), true);
    const qint64 current = currentVersion();
    const QList<UpgradeVersion> versions = versionsAbove(lite, current);
    // The version check comes first, so an up-to-date set asks nothing; the administrator check
    // comes only after the user agrees.
    if (versions.isEmpty())
        return 1;
    if (!prompt::yesNo(tx("提示", "Hint"),
                       tx("系统检测到新版本，将升级到新版本。\n 强烈建议您升级前先备份该帐套数据！\n是否需要升级？",
                          "A new version was found and the system will be upgraded to it.\n Please back up "
                          "the account book before upgrading!\nUpgrade now?")))
        return 1;
    if (!IsSysUser(Ctx.CurUserCode)) {
        ShowInfoMsg(tx("对不起，只有系统管理员才可以升级！",
                       "You're not the system administrator, you can't upgrade the account book!"));
        return 1;
    }
    // The box lives until return and is reused by whichever upgrade follows.
    BusyBox busy;
    // Compares whole numbers of the current and highest versions: from 3.0512 to 4.0001 is 4 − 3 =
    // 1, a major upgrade into a new set; from 3.0512 to 3.9 is 0, a minor one.
    if (wholePart(versions.last().units) - wholePart(current) >= 1)
        return majorUpgrade();
    return minorUpgrade(lite, versions, busy) ? 2 : 0;
}

bool CopyIntoNewAccount(const QString& AccountName, const QString& DBName)
{
    // Server name, administrator and encoded password come from the server configuration file;
    // section and keys depend on the build's language.
    IniFile ini(ConfigServerIni());
    const QString section = tx("服务器配置", "SysSet");
    const QString server = ini.readString(section, tx("服务器名", "servername"));
    const QString user = ini.readString(section, tx("管理员名", "adm"));
    QString password;
    DecodeStr(ini.readString(section, tx("管理员密码", "admpsw")), password);

    // Reuses the box of an upgrade in progress, otherwise opens one that closes when this function
    // returns.
    std::unique_ptr<BusyBox> own;
    if (!frmMsg)
        own = std::make_unique<BusyBox>();
    frmMsg->show();
    frmMsg->setMessage(tx("正在升级数据库......", "Upgrading the database......"));
    Connection second(QStringLiteral("upgrade"));
    try {
        if (!ConnectDataBase(second, server, user, password, DBName))
            throw DbError(tx("与新建数据库连接失败，请检查系统连接设置！",
                             "Failed to connect to the new database, please check the connection settings!"));
        frmMsg->setMessage(tx("正在将数据从旧帐套中导入新帐套，这可能要花几分钟时间......",
                              "Copying the data from the old account book into the new one, this may take a few "
                              "minutes......"));
        CopyBaseData(Db(), second);
        // Switches the new connection off the new set's database once the data has been copied.
        UseDataBase(second, QStringLiteral("MSDB"));
        return true;
    } catch (const std::exception&) {
        // No session may stay on the database that is dropped.
        second.close();
        // Cleanup drops the half-filled database and its AccountInfo row; if that fails the user
        // is told, and false is still returned.
        try {
            DropDataBase(Db(), DBName);
            DeleteTableData(Db(), QStringLiteral("Msdb.dbo.AccountInfo"),
                            QStringLiteral("AccountName=") + QuotedStr(AccountName));
        } catch (const DbError&) {
            ShowInfoMsg(tx("删除新建升级帐套时失败！可能有人正在使用该帐套！",
                           "Deleting the new account book has failed! Someone may be using it!"));
        }
        return false;
    }
}

// ---- busy box --------------------------------------------------------------

TfrmMsg::TfrmMsg(QWidget* parent) : TfrmRootSui(parent, QStringLiteral("frmMsg"))
{
    setWindowTitle(QString());
    // A frameless dialog with a busy indicator above a centred message, sized for a single short
    // line.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    lblMSG = Named<QLabel>(suiForm1, "lblMSG", tx("系统正在处理中。。。。", "The system is working...."));
    lblMSG->setAlignment(Qt::AlignCenter);
    Animate1 = MakeBusyIndicator(suiForm1, "Animate1");
    body()->addWidget(Animate1);
    body()->addWidget(lblMSG);
    resize(380, 110);
}

void TfrmMsg::setMessage(const QString& text)
{
    // repaint and processEvents make the new text visible while long work runs on the GUI thread;
    // user input is excluded so nothing can be clicked meanwhile.
    lblMSG->setText(text);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmMsg::FormShow()
{
    TfrmRootSui::FormShow();
    // The indicator starts only once the box is shown.
    SetBusy(Animate1, true);
}

// ---- about box -------------------------------------------------------------

TfrmAbout::TfrmAbout(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmAbout"))
{
    setWindowTitle(tx("关于", "About"));
    auto* title = new QLabel(tx("Korvu商务管理软件", "Korvu Management System"), suiForm1);
    title->setAlignment(Qt::AlignCenter);
    lblVersionNo = Named<QLabel>(suiForm1, "lblVersionNo");
    lblVersionNo->setAlignment(Qt::AlignCenter);
    auto* ok = Named<QPushButton>(suiForm1, "btnOK", tx("确定", "OK"));
    connect(ok, &QPushButton::clicked, this, &TfrmAbout::Close);
    body()->addWidget(title);
    body()->addWidget(lblVersionNo);
    body()->addWidget(ok, 0, Qt::AlignCenter);
    resize(280, 150);
}

void TfrmAbout::FormShow()
{
    TfrmRootDialog::FormShow();
    QString version;
    // When the version cannot be read, the label shows "V" alone instead of failing the dialog.
    try {
        GetCurrVersion(Db(), version);
    } catch (const DbError&) {
        version.clear();
    }
    lblVersionNo->setText(QStringLiteral("V") + version);
}
