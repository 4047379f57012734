/*
 * Turns a server name typed by the user into connection settings and opens the connection. A name
 * that starts with one of the hosted-service labels is resolved by GetServerByName. It downloads a
 * db.xml document from the primary or secondary endpoint, connects to the central database that
 * document names and looks the name up in JBUser. Any other name passes through unchanged.
 * ServerParams then maps a local name to the local server, which it starts if needed, and any
 * other name to host and port. openWithMsdb creates msdb on first use.
 */
#include "core/accountsets/DbConnect.h"
#include "core/data/PubUtils.h"
#include "platform/db/LocalServer.h"
#include "platform/io/IniFile.h"
#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

bool isLocal(const QString& server)
{
    // After trimming, an empty name, "." or "(local)" in any case means the local server.
    const QString s = server.trimmed();
    return s.isEmpty() || s == QLatin1String(".") || s.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0;
}

QString catalogDb(const QString& catalog)
{
    // Catalogs are trimmed and lowered, and an empty one falls back to postgres; for example
    // "MSDB" becomes "msdb".
    return catalog.trimmed().isEmpty() ? QStringLiteral("postgres") : catalog.trimmed().toLower();
}

// The registry database exists on every SQL Server; on ours it is made on
// first use.
bool createMsdb(const ConnectParams& p)
{
    // The connection goes to postgres, because msdb itself may not exist yet.
    ConnectParams admin = p;
    admin.database = QStringLiteral("postgres");
    Connection c(QStringLiteral("msdb"));
    if (!c.open(admin))
        return false;
    try {
        if (!c.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = 'msdb'")).isValid())
            c.execScript(QStringLiteral("CREATE DATABASE msdb"));
        return true;
    } catch (const DbError& e) {
        return e.sqlState() == QLatin1String("42P04"); // made meanwhile by another workstation
    }
}

bool openWithMsdb(Connection& conn, const ConnectParams& p, QString* error)
{
    QString err;
    if (conn.open(p, &err))
        return true;
    // A second attempt is made only when the catalog is msdb and the first error says the database
    // does not exist. That attempt's error, not the first, goes to the caller.
    if (p.database == QLatin1String("msdb") && err.contains(QLatin1String("does not exist")) && createMsdb(p))
        return conn.open(p, error);
    if (error)
        *error = err;
    return false;
}

QString fetchXml(const QString& host, const QString& path)
{
    // An unconfigured endpoint is a service error raised before any network request.
    if (host.trimmed().isEmpty())
        throw ServiceError(QStringLiteral("hosted service endpoint not configured"));
    QString base = host.trimmed();
    // A trailing slash is ensured, so host "h" and path "p/db.xml" join as "h/p/db.xml".
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QNetworkAccessManager nam;
    QNetworkRequest req{QUrl(base + path)};
    // HostedSettings never sets timeoutMs, so this is the struct's default of 15000 ms.
    req.setTransferTimeout(HostedSettings().timeoutMs);
    QNetworkReply* reply = nam.get(req);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Blocks the caller until the reply finishes, while still running non-input events.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // deleteLater only defers deletion, so the reply can still be read below.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        throw ServiceError(reply->errorString());
    return QString::fromUtf8(reply->readAll());
}

void readXml(const QString& host, const QString& path, QString& Server, QString& Catalog, QString& User,
             QString& Password, bool UseSecondIp)
{
    const QString xml = fetchXml(host, path);
    QXmlStreamReader r(xml);
    QMap<QString, QString> values;
    // Depth counts the open elements: the root is depth 1, and each direct child at depth 2 is
    // stored by its lower-cased name. readElementText consumes the child's end element, hence the
    // decrement inside the branch.
    int depth = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            if (depth == 2) {
                const QString name = r.name().toString().toLower();
                // A repeated child name keeps its last value.
                values[name] = r.readElementText();
                --depth;
            }
        } else if (r.isEndElement()) {
            --depth;
        }
    }
    if (r.hasError())
        throw ServiceError(QStringLiteral("db.xml: ") + r.errorString());
    // UseSecondIp takes the ip2 element instead of ip as the server address.
    const QString ipKey = UseSecondIp ? QStringLiteral("ip2") : QStringLiteral("ip");
    // All four elements are checked before any output is written, so a missing one throws and
    // leaves the caller's strings as they were.
    for (const QString& k : {ipKey, QStringLiteral("dbname"), QStringLiteral("sa"), QStringLiteral("password")})
        if (!values.contains(k))
            throw ServiceError(QStringLiteral("db.xml lacks the element ") + k);
    Server = values.value(ipKey);
    Catalog = values.value(QStringLiteral("dbname"));
    User = values.value(QStringLiteral("sa"));
    Password = values.value(QStringLiteral("password"));
}

const QString kPlain = QStringLiteral("a .;=bcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString kCipher = QStringLiteral("q#%!-rstdefmbakxuvwyzcjhlgnopi7302615948TAKEMNORQPSUVWXYBCDFGHIJLZ");

// Each character of text found in from (at its first occurrence) is replaced by the character at
// the same index in to; any other character is copied unchanged.
void translate(const QString& text, QString& result, const QString& from, const QString& to)
{
    result.clear();
    result.reserve(text.size());
    for (const QChar c : text) {
        const int i = from.indexOf(c);
        result += i >= 0 ? to[i] : c;
    }
}

} // namespace

HostedService HostedSettings()
{
    HostedService h;
    // Without a config file all four strings stay empty, so GetServerByName treats no name as
    // hosted.
    if (Ctx.ConfigIniFile.isEmpty())
        return h;
    IniFile ini(Ctx.ConfigIniFile);
    const QString sec = QStringLiteral("HostedService");
    h.primaryHost = ini.readString(sec, QStringLiteral("PrimaryHost"));
    h.secondaryHost = ini.readString(sec, QStringLiteral("SecondaryHost"));
    h.primaryLabel = ini.readString(sec, QStringLiteral("PrimaryLabel"));
    h.secondaryLabel = ini.readString(sec, QStringLiteral("SecondaryLabel"));
    return h;
}

ConnectParams ServerParams(const QString& Server, const QString& User, const QString& Password, const QString& Catalog)
{
    if (isLocal(Server)) {
        LocalServer& local = LocalServer::instance();
        QString error;
        // A failure to start the local server is only logged; the parameters are still returned
        // and the connection is still attempted.
        if (!local.ensureRunning(&error))
            qWarning("local server: %s", qPrintable(error));
        ConnectParams p = local.params(catalogDb(Catalog));
        p.connectTimeout = 50;
        return p;
    }
    ConnectParams p;
    QString host = Server.trimmed();
    // host:port, or host,port as SQL Server writes it
    const int sep = host.lastIndexOf(QRegularExpression(QStringLiteral("[:,]")));
    if (sep > 0) {
        bool ok = false;
        const int port = host.mid(sep + 1).toInt(&ok);
        if (ok) {
            p.port = port;
            host = host.left(sep);
        }
    }
    p.host = host;
    p.user = User;
    p.password = Password;
    p.database = catalogDb(Catalog);
    return p;
}

bool ConnectDataBase(Connection& Conn, QString Server, QString User, QString Password, QString Catalog)
{
    if (Server.trimmed().isEmpty())
        Server = QStringLiteral(".");
    QString resolved;
    // GetServerByName may replace Catalog, User and Password as well as fill resolved, so
    // ServerParams sees the hosted values.
    GetServerByName(Server, Catalog, User, Password, resolved); // a service error passes on
    const ConnectParams p = ServerParams(resolved, User, Password, Catalog);
    // No error text is asked for; the caller gets only success or failure.
    return openWithMsdb(Conn, p, nullptr);
}

bool TestConnection(QString Server, QString User, QString Password, QString Catalog)
{
    QString resolved;
    GetServerByName(Server.trimmed().isEmpty() ? QStringLiteral(".") : Server, Catalog, User, Password, resolved);
    ConnectParams p = ServerParams(resolved, User, Password, Catalog);
    // A test replaces the connect timeout that ServerParams set.
    p.connectTimeout = 35;
    Connection c(QStringLiteral("test"));
    const bool ok = openWithMsdb(c, p, nullptr);
    c.close();
    // Undoes one override cursor, if any is set, once the test is over.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    return ok;
}

bool UseDataBase(Connection& Conn, const QString& DbName)
{
    // Names that fail IsValidDbName are refused before they reach switchDatabase.
    if (!IsValidDbName(DbName))
        return false;
    return Conn.switchDatabase(DbName);
}

void ReadDbXml(QString& Server, QString& Catalog, QString& User, QString& Password, bool UseSecondIp)
{
    readXml(HostedSettings().primaryHost, QStringLiteral("UploadFile/db.xml"), Server, Catalog, User, Password,
            UseSecondIp);
}

void ReadDbXmlBak(QString& Server, QString& Catalog, QString& User, QString& Password, bool UseSecondIp)
{
    // The secondary endpoint keeps the document under "uploadfiles/", the primary under
    // "UploadFile/".
    readXml(HostedSettings().secondaryHost, QStringLiteral("uploadfiles/db.xml"), Server, Catalog, User, Password,
            UseSecondIp);
}

void GetServerByName(const QString& Name, QString& Catalog, QString& User, QString& Password, QString& Server)
{
    // Cleared first, so a name that turns out not to be hosted leaves no database from an earlier
    // call.
    Ctx.HostedDBName.clear();
    Server = Name;
    const HostedService h = HostedSettings();
    const QString& l1 = h.primaryLabel;
    const QString& l2 = h.secondaryLabel;
    // A name is hosted when it starts with a label, compared without case. If it also ends with a
    // label, the ip2 address is used: with label "x." the name "x.shopx." matches both ways.
    const bool b1 = !l1.isEmpty() && Name.startsWith(l1, Qt::CaseInsensitive);
    const bool b2 = !l2.isEmpty() && Name.startsWith(l2, Qt::CaseInsensitive);
    if (!b1 && !b2)
        return;
    const bool e1 = !l1.isEmpty() && Name.endsWith(l1, Qt::CaseInsensitive);
    const bool e2 = !l2.isEmpty() && Name.endsWith(l2, Qt::CaseInsensitive);

    QString A, D, L, P;
    // e1 is tested first, so a name that ends with the primary label reads the primary document
    // with ip2, whichever label it starts with.
    if (e1)
        ReadDbXml(A, D, L, P, true);
    else if (b1)
        ReadDbXml(A, D, L, P, false);
    else if (e2)
        ReadDbXmlBak(A, D, L, P, true);
    else
        ReadDbXmlBak(A, D, L, P, false);

    // A trailing label is cut off before the lookup, so "x.shopx." is looked up as "x.shop".
    QString lookup = Name;
    if (e1)
        lookup.chop(l1.size());
    else if (e2)
        lookup.chop(l2.size());

    Connection central(QStringLiteral("central"));
    ConnectParams cp = ServerParams(A, L, P, D);
    cp.connectTimeout = 35;
    QString error;
    // Failing to reach the central database is a ServiceError, which passes out of ConnectDataBase
    // and TestConnection.
    if (!central.open(cp, &error))
        throw ServiceError(error);
    QString ip, dbName, dbPsw;
    try {
        DbResult q = central.select(QStringLiteral("SELECT IP, DBName, DBPSW FROM JBUser WHERE DnsName = ?"), {lookup});
        // A name missing from JBUser leaves Server as the typed name and the other outputs
        // untouched.
        if (!q.next())
            return;
        ip = q.value(0).toString();
        dbName = q.value(1).toString();
        dbPsw = q.value(2).toString();
    } catch (const DbError& e) {
        throw ServiceError(e.message());
    }
    // A row with a database name sends the caller to the central server and that database, using
    // the central login. A row with only an IP redirects to that address, keeping the caller's
    // login.
    if (!dbName.isEmpty()) {
        Server = A;
        Ctx.HostedDBName = dbName;
        Catalog = dbName;
        User = L;
        // The central password P is passed on only when the row's DBPSW equals the password given;
        // otherwise a fixed other text is passed on.
        Password = dbPsw == Password ? P : QStringLiteral("KQV");
    } else if (!ip.isEmpty()) {
        Server = ip;
    }
}

void EncodeStr(const QString& Text, QString& Result) { translate(Text, Result, kPlain, kCipher); }
void DecodeStr(const QString& Text, QString& Result) { translate(Text, Result, kCipher, kPlain); }

QString WinVersionName(int platformId, int major, int minor)
{
    // Major and minor are joined as text and read as a double, so 5 and 1 give 5.1.
    const double v = QStringLiteral("%1.%2").arg(major).arg(minor).toDouble();
    // Both sides are shifted by 1, because qFuzzyCompare cannot compare with zero.
    auto is = [v](double x) { return qFuzzyCompare(v + 1.0, x + 1.0); };
    switch (platformId) {
    case 0: return QStringLiteral("Windows 32");
    case 1:
        if (is(4)) return QStringLiteral("Windows 95");
        if (is(4.1)) return QStringLiteral("Windows 98");
        if (is(4.9)) return QStringLiteral("Windows Me");
        return QStringLiteral("Windows 9x");
    case 2:
        if (is(3.51)) return QStringLiteral("Windows NT 3.51");
        if (is(4)) return QStringLiteral("Windows NT 4.0");
        if (is(5)) return QStringLiteral("Windows 2000");
        if (is(5.1)) return QStringLiteral("Windows Xp");
        if (is(5.2)) return QStringLiteral("Windows 2003");
        if (is(6)) return QStringLiteral("Windows vista");
        return QStringLiteral("Windows");
    case 3: return QStringLiteral("Windows CE");
    default: return QStringLiteral("Windows ??");
    }
}

void GetWinVersion(QString& Name)
{
    // Linux is none of the Windows platforms, so rules for XP never apply.
    Name = WinVersionName(-1, 0, 0);
}
