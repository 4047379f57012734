// Connecting: server names, the local instance, the registry database,
// the hosted-service resolution and the password scrambling.
#include "core/data/DataModule.h"
#include "core/accountsets/DbConnect.h"
#include "core/data/PubUtils.h"
#include "platform/db/LocalServer.h"
#include "platform/db/OtherDb.h"
#include "platform/io/IniFile.h"
#include "tests/support/TestServer.h"
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

namespace {
// The host-and-port form the program takes for a TCP server; tcpServer fills in the test server's
// port.
const QString kTcp = QStringLiteral("127.0.0.1:%1");
QString tcpServer() { return kTcp.arg(testserver::tcpPort()); }
} // namespace

TEST_F(AccountSetTest, ConnectDataBaseReachesLocalAndTcpServers)
{
    // One connection is used for every attempt, so each ConnectDataBase must replace whatever the
    // previous one opened.
    Connection c("t");
    // Empty server is the local instance; an empty catalog the default database.
    ASSERT_TRUE(ConnectDataBase(c, "", "sa", "", ""));
    EXPECT_EQ(c.scalar("SELECT current_database()").toString(), "postgres");
    ASSERT_TRUE(ConnectDataBase(c, ".", "sa", "", dbName));
    EXPECT_EQ(c.scalar("SELECT current_database()").toString(), dbName);
    // TCP with a real login
    ASSERT_TRUE(ConnectDataBase(c, tcpServer(), "hvtester", "Secret#1", dbName));
    EXPECT_EQ(c.scalar("SELECT current_user").toString(), "hvtester");
    // Wrong password, unknown database and a closed port: false, no message, no hang
    EXPECT_FALSE(ConnectDataBase(c, tcpServer(), "hvtester", "wrong", dbName));
    EXPECT_FALSE(c.isOpen());
    EXPECT_FALSE(ConnectDataBase(c, tcpServer(), "hvtester", "Secret#1", "no_such_books"));
    // Asking for port 0 lets the system pick a free port; closing it again leaves a port nothing
    // listens on, so the connect is refused at once instead of waiting.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int closedPort = probe.serverPort();
    probe.close();
    EXPECT_FALSE(ConnectDataBase(c, kTcp.arg(closedPort), "sa", "x", "MSDB"));
    // None of the failed attempts above may have shown the user a message.
    EXPECT_TRUE(prompts->messages.isEmpty());

    EXPECT_TRUE(TestConnection(tcpServer(), "hvtester", "Secret#1", ""));
    EXPECT_FALSE(TestConnection(tcpServer(), "hvtester", "nope", ""));
}

TEST_F(AccountSetTest, RegistryDatabaseIsCreatedOnFirstConnect)
{
    {
        // The registry database is dropped so the next connect has to create it; WITH (FORCE) ends
        // any session still using it.
        OtherDb admin(Db(), "postgres");
        admin->execScript("DROP DATABASE IF EXISTS msdb WITH (FORCE)");
    }
    Connection c("t");
    ASSERT_TRUE(ConnectDataBase(c, ".", "sa", "", "MSDB"));
    // The server folds the unquoted name, so the created database is msdb.
    EXPECT_EQ(c.scalar("SELECT current_database()").toString(), "msdb");
}

TEST_F(AccountSetTest, UseDataBaseSwitchesOnlyToExistingValidNames)
{
    Connection c("t");
    ASSERT_TRUE(ConnectDataBase(c, ".", "sa", "", "MSDB"));
    EXPECT_TRUE(UseDataBase(c, dbName));
    EXPECT_EQ(c.scalar("SELECT current_database()").toString(), dbName);
    EXPECT_FALSE(UseDataBase(c, "nobooks"));
    // A name carrying a statement is refused as a name, and the database in use stays the one
    // switched to before.
    EXPECT_FALSE(UseDataBase(c, "x; DROP DATABASE msdb"));
    EXPECT_EQ(c.scalar("SELECT current_database()").toString(), dbName);
    EXPECT_TRUE(UseDataBase(c, "MSDB"));
    // The name asked for in capitals is reported as the server folded it.
    EXPECT_EQ(c.databaseName(), "msdb");
}

TEST(PasswordScrambling, EncodeAndDecodeFollowTheTables)
{
    // Each character of plain is scrambled to the one at the same position in cipher, and decoding
    // the result gives plain back.
    const QString plain = "a .;=bcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const QString cipher = "q#%!-rstdefmbakxuvwyzcjhlgnopi7302615948TAKEMNORQPSUVWXYBCDFGHIJLZ";
    QString enc, dec;
    EncodeStr(plain, enc);
    EXPECT_EQ(enc, cipher);
    DecodeStr(enc, dec);
    EXPECT_EQ(dec, plain);
    struct {
        const char* in;
        const char* encoded;
    } cases[] = {{"sa", "jq"}, {"~", "~"}, {"Pass 1", "Yqjj#3"}, {"", ""}};
    for (auto& c : cases) {
        EncodeStr(QString::fromUtf8(c.in), enc);
        EXPECT_EQ(enc, QString::fromUtf8(c.encoded)) << c.in;
        DecodeStr(enc, dec);
        EXPECT_EQ(dec, QString::fromUtf8(c.in));
    }
    // A character only in the cipher table decodes to the plain one at its position.
    DecodeStr("#", dec);
    EXPECT_EQ(dec, " ");
}

TEST(WindowsVersion, TableOfPlatformsAndVersions)
{
    struct {
        int platform, major, minor;
        const char* name;
    } cases[] = {
        {0, 3, 1, "Windows 32"},       {1, 4, 0, "Windows 95"},      {1, 4, 10, "Windows 98"},
        {1, 4, 90, "Windows Me"},      {1, 4, 5, "Windows 9x"},      {2, 3, 51, "Windows NT 3.51"},
        {2, 4, 0, "Windows NT 4.0"},   {2, 5, 0, "Windows 2000"},    {2, 5, 1, "Windows Xp"},
        {2, 5, 2, "Windows 2003"},     {2, 6, 0, "Windows vista"},   {2, 6, 1, "Windows"},
        {2, 10, 0, "Windows"},         {3, 5, 0, "Windows CE"},      {7, 1, 0, "Windows ??"},
    };
    // Per the table, platform 2 past version 6.0 gives a plain name, and an unlisted minor on
    // platform 1 gives the 9x name.
    for (auto& c : cases)
        EXPECT_EQ(WinVersionName(c.platform, c.major, c.minor), c.name) << c.platform << " " << c.major << "." << c.minor;
    QString name;
    // GetWinVersion reads the running system; the test only holds it away from the Xp name.
    GetWinVersion(name);
    EXPECT_NE(name, "Windows Xp");
}

// A tiny HTTP server on 127.0.0.1 that answers every request with one
// status and body.
class FakeHttp : public QTcpServer {
public:
    // Sent with every reply; 200 goes out with the reason OK, any other status with Not Found.
    int status = 200;
    QByteArray body;
    // Each request's path in arrival order, taken as the second space-separated word of the
    // request line.
    QStringList paths;
    // Port 0 lets the system pick a free port, which base() then builds the URL from.
    FakeHttp() { listen(QHostAddress::LocalHost, 0); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort()); }

protected:
    void incomingConnection(qintptr fd) override
    {
        // Parented to the server, so the socket lives until the server is destroyed.
        auto* s = new QTcpSocket(this);
        s->setSocketDescriptor(fd);
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            // The whole request is taken as arriving in one read; each read is answered once and
            // the socket closed after the reply.
            const QByteArray req = s->readAll();
            paths << QString::fromLatin1(req.split(' ').value(1));
            const QByteArray reason = status == 200 ? "OK" : "Not Found";
            s->write("HTTP/1.1 " + QByteArray::number(status) + " " + reason + "\r\nContent-Type: text/xml\r\n"
                     "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            s->disconnectFromHost();
        });
    }
};

class HostedResolve : public AccountSetTest {
protected:
    QTemporaryDir dir;
    FakeHttp primary, secondary;
    QString centralDb;

    void SetUp() override
    {
        AccountSetTest::SetUp();
        // Pointing the program's config file at the temporary folder makes GetServerByName read
        // these two endpoints and labels.
        Ctx.ConfigIniFile = dir.filePath("ConfigServer.ini");
        IniFile ini(Ctx.ConfigIniFile);
        ini.writeString("HostedService", "PrimaryHost", primary.base());
        ini.writeString("HostedService", "SecondaryHost", secondary.base());
        ini.writeString("HostedService", "PrimaryLabel", "korvu1.");
        ini.writeString("HostedService", "SecondaryLabel", "korvu22.");
        // The central database: a second database on the test server.
        centralDb = testserver::uniqueDbName("central");
        OtherDb admin(Db(), "postgres");
        admin->execScript("CREATE DATABASE " + centralDb);
        OtherDb central(Db(), centralDb);
        // Two hosted names lead to the test database with access password custpw, one row carries
        // only an address, and one name holds a quote.
        central->execScript("CREATE TABLE JBUser (DnsName text PRIMARY KEY, IP text, DBName text, DBPSW text)");
        central->exec("INSERT INTO JBUser VALUES ('korvu1.shop', '', ?, 'custpw'), ('korvu22.shop', '', ?, 'custpw'), "
                      "('korvu1.moved', '10.9.8.7', '', ''), ('korvu1.o''neil', '', 'oneil_books', 'custpw')",
                      {dbName, dbName});
        // The reply both endpoints serve: the test server's TCP address twice, the central
        // database's name and a login for it.
        const QByteArray xml = "<?xml version=\"1.0\"?><db><ip>127.0.0.1:" + QByteArray::number(testserver::tcpPort())
                               + "</ip><ip2>127.0.0.1:" + QByteArray::number(testserver::tcpPort()) + "</ip2><dbname>"
                               + centralDb.toUtf8() + "</dbname><sa>hvtester</sa><password>Secret#1</password></db>";
        primary.body = secondary.body = xml;
    }
    void TearDown() override
    {
        // The central database is dropped first, then the fixture's own cleanup runs.
        testserver::dropDatabase(centralDb);
        AccountSetTest::TearDown();
    }
};

TEST_F(HostedResolve, PlainNamesAreNotResolved)
{
    QString catalog = "cat", user = "u", password = "p", server;
    // A stale hosted name must be cleared even when the typed name needs no resolving.
    Ctx.HostedDBName = "stale";
    GetServerByName("myserver:5432", catalog, user, password, server);
    EXPECT_EQ(server, "myserver:5432");
    EXPECT_EQ(catalog, "cat");
    EXPECT_EQ(user, "u");
    EXPECT_EQ(password, "p");
    EXPECT_TRUE(Ctx.HostedDBName.isEmpty());
    // A name without a configured label makes no request to the endpoint.
    EXPECT_TRUE(primary.paths.isEmpty());
}

TEST_F(HostedResolve, HostedNamesResolveThroughTheEndpointAndCentralDatabase)
{
    QString catalog, user = "sa", password = "custpw", server;
    GetServerByName("korvu1.shop", catalog, user, password, server);
    // A name with the primary label asks the primary endpoint for this path, exactly once.
    EXPECT_EQ(primary.paths, QStringList{"/UploadFile/db.xml"});
    EXPECT_EQ(server, tcpServer());
    EXPECT_EQ(catalog, dbName);
    EXPECT_EQ(Ctx.HostedDBName, dbName);
    // The login in the reply replaces the one typed, since the access password matched the row's.
    EXPECT_EQ(user, "hvtester");
    EXPECT_EQ(password, "Secret#1");

    // the secondary label at both ends: secondary endpoint, name without the trailing label
    password = "wrong";
    GetServerByName("korvu22.shopkorvu22.", catalog, user, password, server);
    // The secondary endpoint is asked for a path of its own, not the primary's.
    EXPECT_EQ(secondary.paths, QStringList{"/uploadfiles/db.xml"});
    EXPECT_EQ(password, "KQV"); // the access password did not match

    // a row with only an address moves the server; an unknown name stays
    catalog = "keep";
    GetServerByName("korvu1.moved", catalog, user, password, server);
    // A row with only an address changes the server and leaves the catalog as typed.
    EXPECT_EQ(server, "10.9.8.7");
    EXPECT_EQ(catalog, "keep");
    GetServerByName("korvu1.nobody", catalog, user, password, server);
    // A labelled name with no row stays the server as typed.
    EXPECT_EQ(server, "korvu1.nobody");
    // a quote in the typed name is a value, not SQL
    password = "custpw";
    GetServerByName("korvu1.o'neil", catalog, user, password, server);
    EXPECT_EQ(catalog, "oneil_books");
}

TEST_F(HostedResolve, ConnectDataBaseOpensTheHostedBooks)
{
    Connection c("t");
    ASSERT_TRUE(ConnectDataBase(c, "korvu1.shop", "sa", "custpw", "MSDB"));
    EXPECT_EQ(c.scalar("SELECT current_database()").toString(), dbName);
    // The hosted login is only given when the typed password matches the row's.
    EXPECT_FALSE(ConnectDataBase(c, "korvu1.shop", "sa", "notit", "MSDB")); // dummy password refused
}

TEST_F(HostedResolve, ServiceFailuresPassToTheCaller)
{
    QString catalog, user, password, server;
    primary.status = 404;
    // A reply other than 200 is an error for the caller, not an empty result.
    EXPECT_THROW(GetServerByName("korvu1.shop", catalog, user, password, server), ServiceError);
    primary.status = 200;
    // A reply cut off inside an element is an error too.
    primary.body = "<db><ip>1.2.3.4</ip><dbname>x";
    EXPECT_THROW(GetServerByName("korvu1.shop", catalog, user, password, server), ServiceError);
    primary.body = "<db><ip>127.0.0.1</ip><dbname>x</dbname><sa>u</sa></db>"; // no password element
    EXPECT_THROW(GetServerByName("korvu1.shop", catalog, user, password, server), ServiceError);
    Connection c("t");
    // Connecting and testing a connection let the service error through instead of returning
    // false.
    EXPECT_THROW(ConnectDataBase(c, "korvu1.shop", "sa", "", ""), ServiceError);
    EXPECT_THROW(TestConnection("korvu1.shop", "sa", "", ""), ServiceError);
}
