// The terminals' print server on 127.0.0.1 with real sockets: valid requests
// print, everything else is logged and closed before any SQL, one request at
// a time, never inside a transaction of the shared connection.
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/printing/ReportPrinting.h"
#include "platform/dataset/DataSet.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "records/mobile/PDAPrint2.h"
#include "shell/main/Main.h"
#include "tests/support/EndSession.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <sys/socket.h>

namespace {

// Binding port 0 on localhost makes the system choose a free port; the probe is destroyed on
// return, which frees the port for the server.
int FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Seeds one goods item, two deliveries, a transfer between two stores and a stocktake, and logs in
// as the administrator. It points a temporary ini at a free port and collects every direct print
// in printed instead of sending it to a printer.
class PdaPrint : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        // XS-001 is the lowest delivery number, which the template test relies on as the
        // designer's sample; each document has one detail line.
        Db().execScript(R"SQL(
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, StopFlag, DownLogNo) VALUES ('11000001', '00123', '苹果', 0, 1);
            INSERT INTO CKXSCheck (OrderNo, OrderDate) VALUES ('XS-001', '2026-12-01'), ('XS-002', '2026-12-02');
            INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity) VALUES
                ('XS-001', 1, '11000001', 3), ('XS-002', 1, '11000001', 5);
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('S1', '01', '总仓'), ('S2', '02', '门市');
            INSERT INTO CKMove (OrderNo, OrderDate, OutStoreNo, InStoreNo) VALUES ('MV-1', '2026-12-03', 'S1', 'S2');
            INSERT INTO CKMoveDetail (OrderNo, SerialNo, GoodsNo, Quantity) VALUES ('MV-1', 1, '11000001', 2);
            INSERT INTO CKCheck (OrderNo, OrderDate, StoreNo) VALUES ('PD-1', '2026-12-04', 'S1');
            INSERT INTO CKCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity)
                VALUES ('PD-1', 1, '11000001', 5, 4, -1);
        )SQL");
        // The administrator, who may change the settings and templates.
        Ctx.CurUserNo = "001";
        Ctx.CurUserCode = "system";
        Ctx.CurUserName = "系统管理员";
        // Only the Chinese section is written here; the English test writes SysSet itself.
        savedIni = Ctx.ConfigIniFile;
        Ctx.ConfigIniFile = dir.filePath("ConfigServer.ini");
        port = FreePort();
        WriteIniValue(Ctx.ConfigIniFile, "服务器配置", "IP", "127.0.0.1");
        WriteIniValue(Ctx.ConfigIniFile, "服务器配置", "Port", QString::number(port));
        // The report functions are registered before any window prints a template.
        RegisterReportFunctions();
        // Each printed document: the order numbers on its pages.
        SetDirectPrintTarget([this](const report::Report& r) {
            QStringList texts;
            for (const report::PreparedPage& p : r.prepare().pages)
                for (const report::PreparedItem& it : p.items)
                    if (it.text.startsWith("单号："))
                        texts << it.text.mid(3);
            printed << texts.join(',');
        });
    }
    void TearDown() override
    {
        // The window goes first, so its server stops before the print target is cleared and the
        // ini path restored.
        w.reset();
        SetDirectPrintTarget({});
        Ctx.ConfigIniFile = savedIni;
        AccountSetTest::TearDown();
    }
    // Creates a fresh window on each call; opening it reads the ini and starts listening, as the
    // test without settings shows.
    void open()
    {
        w = std::make_unique<TfrmPDAPrint2>();
        w->show();
    }
    // Memo1 holds the log, one outcome per line; empty lines are dropped.
    QStringList log() const { return w->Memo1->toPlainText().split('\n', Qt::SkipEmptyParts); }
    // The log's lines after their time, which must be the time of the line
    // (a minute's leeway for a slow run).
    QStringList outcomes() const
    {
        // A stamp is a date and time followed by one space; capturedLength covers that space, so
        // mid leaves only the outcome text.
        static const QRegularExpression stamp("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d) ");
        QStringList out;
        for (const QString& line : log()) {
            const QRegularExpressionMatch m = stamp.match(line);
            EXPECT_TRUE(m.hasMatch()) << line.toStdString();
            const QDateTime at = QDateTime::fromString(m.captured(1), "yyyy-MM-dd HH:mm:ss");
            // The stamp must lie within 60 s of now, on either side.
            EXPECT_LE(std::abs(at.secsTo(QDateTime::currentDateTime())), 60) << line.toStdString();
            out << line.mid(m.capturedLength());
        }
        return out;
    }
    // Sends bytes (and closes when asked); returns once the server has
    // closed the connection, pumping this thread meanwhile.
    std::unique_ptr<QTcpSocket> send(const QByteArray& bytes, bool closeAfter = false, int to = 0)
    {
        // One write and flush on a fresh socket, with 3 s allowed to connect. It does not wait for
        // the server, so each caller checks closedByServer.
        auto s = std::make_unique<QTcpSocket>();
        // A port of 0 means the fixture's port.
        s->connectToHost(QHostAddress::LocalHost, quint16(to ? to : port));
        EXPECT_TRUE(s->waitForConnected(3000));
        s->write(bytes);
        s->flush();
        if (closeAfter)
            s->disconnectFromHost();
        return s;
    }
    // Polls with the event loop running, so the window's server can act, until the socket is
    // unconnected or ms have passed.
    static bool closedByServer(QTcpSocket& s, int ms = 5000)
    {
        return QTest::qWaitFor([&] { return s.state() == QAbstractSocket::UnconnectedState; }, ms);
    }

    QTemporaryDir dir;
    QString savedIni;
    int port = 0;
    // Holds one entry per print made through the direct print target; tests clear it before each
    // request they count.
    QStringList printed;
    std::unique_ptr<TfrmPDAPrint2> w;
};

} // namespace

TEST_F(PdaPrint, EachRequestLogsItsOutcomeAndClosesTheConnection)
{
    open();
    // TcpServer1 is checked for null before listening() is called on it.
    ASSERT_TRUE(w->TcpServer1 && w->TcpServer1->listening());
    // A request is a type digit followed by the document number and a CR LF: 1 for a delivery, 2
    // for a transfer, 3 for a stocktake. The cases show that a missing CR LF is accepted only when
    // the terminal then closes. A number over 30 characters, any byte after the CR LF, and 100
    // bytes without a CR LF are all refused.
    struct Case {
        const char* what;
        QByteArray bytes;
        bool closeAfter;
        const char* logStart;
        const char* printedNo; // null: nothing printed
    } cases[] = {
        {"a delivery", "1XS-001\r\n", false, "销售出库单 打印成功：XS-001", "XS-001"},
        {"no CR LF, then the terminal closes", "1XS-002", true, "销售出库单 打印成功：XS-002", "XS-002"},
        {"a blank is part of the number", "1 XS-001\r\n", false, "销售出库单 单据号无效：", nullptr},
        {"an unknown type", "9ABC\r\n", false, "单据类型无效：9", nullptr},
        {"no such document", "1XS-999\r\n", false, "销售出库单 单据不存在：XS-999", nullptr},
        {"quotes never reach the database", "1x' or '1'='1\r\n", false, "销售出库单 单据号无效：", nullptr},
        {"a number over 30 characters", "1" + QByteArray(31, 'A') + "\r\n", false, "销售出库单 单据号无效：", nullptr},
        {"100 bytes without CR LF", QByteArray(100, '1'), false, "请求过长", nullptr},
        {"a transfer", "2MV-1\r\n", false, "调拨单 打印成功：MV-1", "MV-1"},
        {"a stocktake", "3PD-1\r\n", false, "盘点单 打印成功：PD-1", "PD-1"},
        {"no such stocktake", "3PD-2\r\n", false, "盘点单 单据不存在：PD-2", nullptr},
        {"a line feed before the CR LF", "1XS-001\n\r\n", false, "销售出库单 单据号无效：", nullptr},
        {"a lone CR, then the terminal closes", "1XS-001\r", true, "销售出库单 单据号无效：", nullptr},
        {"a lone LF, then the terminal closes", "1XS-001\n", true, "销售出库单 单据号无效：", nullptr},
        {"a CR inside the number", "1XS\r-001\r\n", false, "销售出库单 单据号无效：", nullptr},
        {"a NUL inside the number", QByteArray("1XS\0-001\r\n", 10), false, "销售出库单 单据号无效：", nullptr},
        {"a second request after the CR LF", "1XS-001\r\n1XS-002\r\n", false, "请求行之后还有数据：", nullptr},
        {"anything after the CR LF", "1XS-001\r\nX", false, "请求行之后还有数据：", nullptr},
        {"only the type", "1\r\n", false, "销售出库单 单据号无效：", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        printed.clear();
        // The log size before the request, so the wait below sees this request's own line.
        const int before = int(log().size());
        auto s = send(c.bytes, c.closeAfter);
        // Printed or refused, every request ends with the server closing the socket.
        EXPECT_TRUE(closedByServer(*s));
        ASSERT_TRUE(QTest::qWaitFor([&] { return log().size() > before; }, 5000));
        EXPECT_TRUE(outcomes().last().startsWith(QString::fromUtf8(c.logStart))) << log().last().toStdString();
        // A refused request prints nothing; a valid one prints exactly its own number, once.
        EXPECT_EQ(printed, c.printedNo ? QStringList{c.printedNo} : QStringList());
    }
    // No message box appears for any request; outcomes go only to the log.
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
}

TEST_F(PdaPrint, OneAtATimeNeverInsideATransactionAndServingOnAfterSilence)
{
    open();
    // A silent terminal is dropped after 10 s; others are served meanwhile.
    auto silent = send("");
    auto a = send("1XS-001\r\n");
    auto b = send("1XS-002\r\n");
    EXPECT_TRUE(closedByServer(*a));
    EXPECT_TRUE(closedByServer(*b));
    EXPECT_EQ(printed, (QStringList{"XS-001", "XS-002"}));

    // A request during an open transaction prints after the commit.
    printed.clear();
    // An open transaction on the shared connection holds the request back: after 700 ms nothing
    // has printed, and the print follows the commit.
    Db().begin();
    auto c = send("1XS-002\r\n");
    QTest::qWait(700);
    EXPECT_TRUE(printed.isEmpty());
    Db().commit();
    EXPECT_TRUE(closedByServer(*c));
    EXPECT_EQ(printed, QStringList{"XS-002"});

    // The silent connection is closed within 15 s and leaves the timeout line in the log.
    EXPECT_TRUE(closedByServer(*silent, 15000));
    EXPECT_TRUE(outcomes().contains("等待请求超时")) << log().join('|').toStdString();
    // printed was last cleared before c, so after XS-002 from c and XS-001 from d it holds two
    // entries.
    auto d = send("1XS-001\r\n");
    EXPECT_TRUE(closedByServer(*d));
    EXPECT_EQ(printed.size(), 2);
}

// What went wrong with a document is logged with the document it was for:
// a printer that is not there, a barcode its template cannot draw (no one is
// at the window to read a message).
TEST_F(PdaPrint, AFailedPrintNamesItsDocumentInTheLog)
{
    open();
    // The print target throws as a missing printer would; the log names the document type and
    // number together with the error.
    SetDirectPrintTarget([](const report::Report&) { throw report::ReportError("没有安装打印机！"); });
    auto s = send("2MV-1\r\n");
    EXPECT_TRUE(closedByServer(*s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log().isEmpty(); }, 5000));
    EXPECT_EQ(outcomes(), QStringList{"调拨单 未打印：MV-1，没有安装打印机！"});

    // A template printing the number as an EAN-13: the document prints, its
    // barcode is left blank, and the log says so.
    QTemporaryDir program;
    ASSERT_TRUE(QDir(program.path()).mkpath("PDAPrint"));
    QFile f(program.filePath("PDAPrint/CKXSCheck.frf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"(<HalvantaReport version="1" title="出库">
 <Band type="MasterData" name="Head" height="20" dataset="frDBDataSet2">
  <Text width="95">单号：[OrderNo]</Text><Barcode y="6" width="60" height="12" type="ean13">[OrderNo]</Barcode>
 </Band>
</HalvantaReport>)");
    f.close();
    SetProgramFolder(program.path());
    SetDirectPrintTarget([this](const report::Report& r) {
        // prepare() lays out the pages, which is where the barcode is drawn and its failure
        // logged.
        r.prepare();
        printed << "printed";
    });
    s = send("1XS-002\r\n");
    EXPECT_TRUE(closedByServer(*s));
    // Three lines are expected: the failed transfer above, then the blank barcode, then the
    // success of XS-002.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log().size() >= 3; }, 5000)) << log().join('|').toStdString();
    // The program folder goes back to the distribution folder, where the other tests' templates
    // are.
    SetProgramFolder(testserver::distFolder());
    // mid(1) skips the failed transfer's line.
    EXPECT_EQ(outcomes().mid(1), (QStringList{"销售出库单 条码留空：XS-002，XS-002（EAN-13：含有不能编码的字符）",
                                              "销售出库单 打印成功：XS-002"}));
    EXPECT_EQ(printed, QStringList{"printed"});
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
    w->resize(900, 500);
    screenShot(w.get(), "pda log zh");
}

TEST_F(PdaPrint, SettingsKeepTheOldListenerWhenTheNewPortIsTaken)
{
    open();
    // An occupied port: saving it must fail with one 出错原因 prompt, leave the ini at the old port
    // and leave the old listener serving.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    typeText(w->suiEdit2, QString::number(taken.serverPort()));
    clickButton(w.get(), "bSaveSet");
    ASSERT_EQ(prompts->texts().size(), 1);
    EXPECT_TRUE(prompts->texts().first().startsWith("出错原因：")) << prompts->texts().first().toStdString();
    QString stored;
    ReadIniValue(Ctx.ConfigIniFile, "服务器配置", "Port", stored);
    EXPECT_EQ(stored, QString::number(port));
    auto s = send("1XS-001\r\n");
    EXPECT_TRUE(closedByServer(*s));
    EXPECT_EQ(printed, QStringList{"XS-001"});

    // A free port: the new listener serves, the old one is gone, the ini follows.
    const int next = FreePort();
    prompts->clear();
    typeText(w->suiEdit2, QString::number(next));
    clickButton(w.get(), "bSaveSet");
    EXPECT_TRUE(prompts->texts().isEmpty());
    ReadIniValue(Ctx.ConfigIniFile, "服务器配置", "Port", stored);
    EXPECT_EQ(stored, QString::number(next));
    auto n = send("1XS-002\r\n", false, next);
    EXPECT_TRUE(closedByServer(*n));
    EXPECT_EQ(printed, (QStringList{"XS-001", "XS-002"}));
    QTcpSocket old;
    old.connectToHost(QHostAddress::LocalHost, quint16(port));
    EXPECT_FALSE(old.waitForConnected(1000));

    // Addresses and ports that cannot be listened on are refused.
    for (const auto& [ip, p] : {std::pair{"999.1.1.1", "9100"}, std::pair{"127.0.0.1", "70000"}}) {
        prompts->clear();
        typeText(w->suiEdit1, ip);
        typeText(w->suiEdit2, p);
        clickButton(w.get(), "bSaveSet");
        ASSERT_EQ(prompts->texts().size(), 1);
        EXPECT_TRUE(prompts->texts().first().startsWith("出错原因：")) << ip;
    }
}

// A new address on the same port: the old listener makes way, in both
// directions between one interface and every interface; the ini follows.
TEST_F(PdaPrint, ANewAddressOnTheSamePortIsTakenBothWays)
{
    open();
    ASSERT_TRUE(w->TcpServer1 && w->TcpServer1->listening());
    for (const char* ip : {"0.0.0.0", "127.0.0.1", "0.0.0.0"}) {
        SCOPED_TRACE(ip);
        prompts->clear();
        printed.clear();
        typeText(w->suiEdit1, ip);
        clickButton(w.get(), "bSaveSet");
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
        // A null TcpServer1 compares as an empty address and fails the check instead of crashing.
        EXPECT_EQ(w->TcpServer1 ? w->TcpServer1->address() : QString(), QString(ip));
        QString stored;
        ReadIniValue(Ctx.ConfigIniFile, "服务器配置", "IP", stored);
        EXPECT_EQ(stored, ip);
        auto s = send("1XS-001\r\n");
        EXPECT_TRUE(closedByServer(*s));
        EXPECT_EQ(printed, QStringList{"XS-001"});
    }
}

TEST_F(PdaPrint, WithoutSettingsTheWindowOpensAndDoesNotListen)
{
    // Without the ini the window asks once for an address and port and creates no server.
    QFile::remove(Ctx.ConfigIniFile);
    open();
    EXPECT_EQ(prompts->texts(), QStringList{"请设置IP和端口！"});
    EXPECT_FALSE(w->TcpServer1);
}

TEST_F(PdaPrint, EditingAMissingTemplateDesignsANewOneUnderItsName)
{
    QTemporaryDir program;
    // An empty PDAPrint folder, so no template exists for any document type.
    ASSERT_TRUE(QDir(program.path()).mkpath("PDAPrint"));
    SetProgramFolder(program.path());
    open();
    int sampleLines = -1;
    QString sampleNo;
    // The handler reads the window's sample data while the designer is open. Saving must raise no
    // message and leave the designer unmodified.
    onModal("frmReportDesigner", [&](QWidget* d) {
        auto* designer = qobject_cast<report::ReportDesigner*>(d);
        ASSERT_NE(designer, nullptr);
        // The lowest delivery is the sample.
        sampleNo = w->dtsMain->value("OrderNo").toString();
        sampleLines = w->dtsDetail->recordCount();
        prompts->clear();
        trigger(designer, "aSave");
        EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join('|').toStdString();
        EXPECT_FALSE(designer->modified());
        trigger(designer, "aClose");
    });
    clickButton(w.get(), "bEditStyle");
    // The sample is the lowest delivery, XS-001, with its one detail line.
    EXPECT_EQ(sampleNo, "XS-001");
    EXPECT_EQ(sampleLines, 1);
    const QString file = program.filePath("PDAPrint/CKXSCheck.frf");
    ASSERT_TRUE(QFile::exists(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The new file must parse as a report template.
    EXPECT_NO_THROW(report::ReportTemplate::fromXml(f.readAll()));
    // Designing prints nothing and logs no success.
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_FALSE(log().join('|').contains("打印成功"));
    // The transfer's, on its lowest note.
    onModal("frmReportDesigner", [&](QWidget* d) {
        auto* designer = qobject_cast<report::ReportDesigner*>(d);
        ASSERT_NE(designer, nullptr);
        sampleNo = w->dtsMain->value("OrderNo").toString();
        trigger(designer, "aSave");
        EXPECT_FALSE(designer->modified());
        trigger(designer, "aClose");
    });
    // Each document type's template is named after its table: CKMove for transfers, CKCheck for
    // stocktakes.
    choose(w->cmbStyle, "调拨单");
    clickButton(w.get(), "bEditStyle");
    EXPECT_EQ(sampleNo, "MV-1");
    EXPECT_TRUE(QFile::exists(program.filePath("PDAPrint/CKMove.frf")));
    // The stocktake's, on its lowest sheet.
    onModal("frmReportDesigner", [&](QWidget* d) {
        auto* designer = qobject_cast<report::ReportDesigner*>(d);
        ASSERT_NE(designer, nullptr);
        sampleNo = w->dtsMain->value("OrderNo").toString();
        trigger(designer, "aSave");
        EXPECT_FALSE(designer->modified());
        trigger(designer, "aClose");
    });
    choose(w->cmbStyle, "盘点单");
    clickButton(w.get(), "bEditStyle");
    EXPECT_EQ(sampleNo, "PD-1");
    EXPECT_TRUE(QFile::exists(program.filePath("PDAPrint/CKCheck.frf")));
}

// Terminals that connect and go away, by closing or by resetting the
// connection, leave no slot taken: the next request is served at once.
TEST_F(PdaPrint, ClosedConnectionsFreeTheirSlotsAtOnce)
{
    open();
    ASSERT_TRUE(w->TcpServer1 && w->TcpServer1->listening());
    // Three rounds of eight connections each, after which one real request must be served.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<QTcpSocket>> gone;
        for (int i = 0; i < 8; ++i) {
            auto s = std::make_unique<QTcpSocket>();
            s->connectToHost(QHostAddress::LocalHost, quint16(port));
            ASSERT_TRUE(s->waitForConnected(3000));
            // For odd i (1, 3, 5, 7), lingering on with a zero timeout makes the abort below send
            // a reset. A partial request is written first, so the server has begun reading. Even i
            // send nothing.
            if (i % 2) {
                // Reset, not closed: no orderly end reaches the server.
                const struct linger now {1, 0};
                ::setsockopt(int(s->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
                s->write("1XS");
                s->flush();
            }
            gone.push_back(std::move(s));
        }
        // Every socket of the round is dropped at once, before the real request.
        for (auto& s : gone)
            s->abort();
        printed.clear();
        auto s = send("1XS-001\r\n");
        EXPECT_TRUE(closedByServer(*s));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !printed.isEmpty(); }, 5000)) << log().join('\n').toStdString();
        EXPECT_EQ(printed, QStringList{"XS-001"});
        // No line may report too many connections, so the 24 dropped connections hold no slot.
        EXPECT_FALSE(log().join('\n').contains("连接过多"));
    }
}

// A session the server ends while a terminal's request reads the document:
// the request is logged as not printed, the program reconnects, and the next
// request prints.
TEST_F(PdaPrint, ASessionEndedDuringARequestIsReconnectedAndServingGoesOn)
{
    // Created before the print window, so the handler is in place when the session ends.
    TfrmMain main; // the application-wide handler
    open();
    ASSERT_TRUE(w->TcpServer1 && w->TcpServer1->listening());
    // The backend process id beforehand, compared afterwards to show the connection was replaced.
    const int pid = Db().backendPid();
    {
        // Scoped, so the session ending is finished before the log is checked.
        EndSessionInCall end(dbName, "CKXSCheck");
        auto s = send("1XS-001\r\n");
        // Up to 25 s is allowed, since the request runs into the ended session.
        EXPECT_TRUE(closedByServer(*s, 25000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return end.done(); }, 25000));
        EXPECT_TRUE(end.ended()) << "the request never read the document";
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return log().join('\n').contains("未打印：XS-001"); }, 5000))
        << log().join('\n').toStdString();
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_NE(Db().backendPid(), pid);
    // The main window did not terminate the program over the ended session.
    EXPECT_FALSE(main.terminated());
    auto next = send("1XS-002\r\n");
    EXPECT_TRUE(closedByServer(*next));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !printed.isEmpty(); }, 5000)) << log().join('\n').toStdString();
    EXPECT_EQ(printed, QStringList{"XS-002"});
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
}

TEST_F(PdaPrint, TheEnglishBuildAlsoPrintsTheLinesByColourAndSize)
{
    Db().exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, StopFlag, DownLogNo) VALUES ('11000002', '00124', 'Pear', 0, 1)");
    // A second line on XS-001 with serial 0, so when sorted by serial its goods 00124 come before
    // 00123 on serial 1.
    Db().exec("INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity) VALUES ('XS-001', 0, '11000002', 1)");
    // What each printed document bound and the texts of its lines' band.
    QList<QStringList> sources, lines;
    SetDirectPrintTarget([&](const report::Report& r) {
        sources << r.sourceNames();
        QStringList texts;
        for (const report::PreparedPage& p : r.prepare().pages)
            for (const report::PreparedItem& it : p.items)
                texts << it.text;
        lines << texts;
    });
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Chinese");
        Build::setEnglish(english);
        // Each build prints with the templates of its own folder: the distribution folder, or the
        // EN folder beside it.
        SetProgramFolder(QDir(testserver::distFolder()).absoluteFilePath(english ? "../EN" : "."));
        // The English build reads the SysSet section; the Chinese one keeps reading 服务器配置 from the
        // fixture.
        WriteIniValue(Ctx.ConfigIniFile, "SysSet", "IP", "127.0.0.1");
        WriteIniValue(Ctx.ConfigIniFile, "SysSet", "Port", QString::number(port));
        sources.clear();
        lines.clear();
        open();
        auto s = send("1XS-001\r\n");
        EXPECT_TRUE(closedByServer(*s));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !lines.isEmpty(); }, 5000)) << log().join('|').toStdString();
        // Only the English template binds frDBDataSet3.
        EXPECT_EQ(sources.first().contains("frDBDataSet3"), english);
        if (english) {
            // The English template prints them, sorted by line, colour and size.
            const QStringList& t = lines.first();
            EXPECT_TRUE(t.contains("Colour") && t.contains("Size"));
            EXPECT_LT(t.indexOf("00124"), t.indexOf("00123"));
            // XS-001 has two lines in the colour and size detail, sorted by the exact string
            // checked next.
            EXPECT_EQ(w->dtsDetailCS->recordCount(), 2);
            EXPECT_EQ(w->dtsDetailCS->sort(), "ORderNo,SerialNo,ColorName,SizeName");
            EXPECT_TRUE(QTest::qWaitFor([&] { return !log().isEmpty(); }, 5000));
            EXPECT_TRUE(log().last().endsWith(" Sales Bill Printed:XS-001")) << log().last().toStdString();
            w->resize(900, 500);
            screenShot(w.get(), "pda log en");
        }
        // The window goes before the next round, so its server frees the port for the next open.
        w.reset();
    }
    // Restores the distribution folder for later tests.
    SetProgramFolder(testserver::distFolder());
}
