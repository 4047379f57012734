// The shared routines of the working context against a fresh account set.
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "platform/db/OtherDb.h"
#include "platform/io/CodePage.h"
#include "platform/io/IniFile.h"
#include "tests/support/TestServer.h"
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

class PubUtilsTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run first so that Db() reaches the new account set before the rows
        // below go in.
        AccountSetTest::SetUp();
        // The %s in frmTest's statement is stored as written. The key it's has a quote so the
        // lookup is seen to bind its key as a value.
        Db().exec("INSERT INTO XTSqlData(DataNo, Name, DataSql) VALUES ('frmTest', 'test', 'SELECT * FROM t %s'), "
                  "('it''s', 'quoted', 'SELECT 2')");
        Db().exec("INSERT INTO XTSqlDataE(DataNo, DataSql) VALUES ('frmTest', 'SELECT english')");
        // frmTest has two module rows. Only the one with IsMain = 1 gives the window's name, as
        // ModuleNameComesFromTheMainRow expects.
        Db().exec("INSERT INTO XTModule(ModuleNo, ModuleName, IsMain) VALUES ('frmTest', '测试窗口', 1), "
                  "('frmTest', 'sub right', 0)");
        // citext columns compare without case. The NULL Qty of 000003 tests that a null field
        // reads as an empty string.
        Db().execScript("CREATE TABLE t_goods (GoodsNo citext PRIMARY KEY, GoodsName citext, Qty integer)");
        Db().exec("INSERT INTO t_goods VALUES ('000001', 'O''Neil tea', 5), ('000002', 'x', 12), ('000003', 'y', NULL)");
    }
};

TEST_F(PubUtilsTest, GetDataSQLReadsByKeyAndReportsMissingRows)
{
    QString sql = "unchanged";
    // GetDataSQL writes its result into the passed string and leaves it untouched when no row is
    // found. Each check starts from a known value for that reason.
    GetDataSQL("frmTest", sql);
    EXPECT_EQ(sql, "SELECT * FROM t %s");
    GetDataSQL("FRMTEST", sql); // keys compare without case
    EXPECT_EQ(sql, "SELECT * FROM t %s");
    // prompts collects the messages the routines would show to the user. On a hit nothing is
    // shown.
    EXPECT_TRUE(prompts->messages.isEmpty());

    sql = "unchanged";
    GetDataSQL("nokey", sql);
    EXPECT_EQ(sql, "unchanged");
    EXPECT_EQ(prompts->texts(), QStringList{"该模块没有SQL语句！"});

    // A quote in the key is part of the value, never of the statement.
    GetDataSQL("it's", sql);
    EXPECT_EQ(sql, "SELECT 2");
    prompts->clear();
    // The text of the key is bound as a value, so this finds no row. sql keeps the previous
    // result, and only the missing-row message appears.
    GetDataSQL("x' OR '1'='1", sql);
    EXPECT_EQ(sql, "SELECT 2");
    EXPECT_EQ(prompts->texts(), QStringList{"该模块没有SQL语句！"});

    Build::setEnglish(true);
    // The English build reads XTSqlDataE, and its messages are in English.
    GetDataSQL("frmTest", sql);
    EXPECT_EQ(sql, "SELECT english");
    prompts->clear();
    GetDataSQL("nokey", sql);
    EXPECT_EQ(prompts->texts(), QStringList{"Cannot find the SQl sentense of this module!"});
}

TEST_F(PubUtilsTest, GetDataSQLShowsTheAccessErrorWhenTheTableIsGone)
{
    // With the table gone, the failed read is reported as a database access error, and the output
    // string keeps its value.
    Db().execScript("DROP TABLE XTSqlData");
    QString sql = "kept";
    GetDataSQL("frmTest", sql);
    EXPECT_EQ(sql, "kept");
    EXPECT_EQ(prompts->texts(), QStringList{"存取数据库错误！"});
}

TEST_F(PubUtilsTest, RecordAndFieldLookupsBindTheirValues)
{
    EXPECT_TRUE(RecordExists("t_goods", "GoodsName", "O'Neil tea"));
    // A quote-laden value only matches a row whose field holds exactly that text, so this is
    // false.
    EXPECT_FALSE(RecordExists("t_goods", "GoodsName", "x' OR '1'='1"));
    EXPECT_TRUE(RecordExists("t_goods", "GoodsNo", "000002"));

    QString v = "old";
    // The arguments are the table, the field to match, the field to return, the value and the
    // output. Here GoodsName = 'O''Neil tea' yields GoodsNo 000001.
    GetFieldValue("t_goods", "GoodsName", "GoodsNo", "O'Neil tea", v);
    EXPECT_EQ(v, "000001");
    // No row matches, and the output is set to an empty string instead of keeping "000001".
    GetFieldValue("t_goods", "GoodsNo", "GoodsName", "000001' OR '1'='1", v);
    EXPECT_EQ(v, "");
    GetFieldValue("t_goods", "GoodsNo", "Qty", "000003", v); // null reads as empty
    EXPECT_EQ(v, "");

    EXPECT_EQ(GetTableMaxValue("t_goods", "Qty"), 12);
    Db().exec("DELETE FROM t_goods");
    // An empty table gives 0 instead of a null maximum.
    EXPECT_EQ(GetTableMaxValue("t_goods", "Qty"), 0);

    // Names are identifiers, not SQL.
    EXPECT_THROW(RecordExists("t_goods; DROP TABLE t_goods", "GoodsNo", "1"), std::invalid_argument);
    EXPECT_THROW(GetTableMaxValue("t_goods", "Qty) FROM t_goods; --"), std::invalid_argument);
    EXPECT_TRUE(TableExists(Db(), "t_goods"));
}

TEST_F(PubUtilsTest, TablesOfTheRegistryDatabaseAreReachedByTheirQualifiedName)
{
    {
        // OtherDb opens a second connection to the named database on the same server. The blocks
        // close each one before the next step, and DROP ... WITH (FORCE) clears sessions left by
        // an earlier run.
        OtherDb admin(Db(), "postgres");
        admin->execScript("DROP DATABASE IF EXISTS msdb WITH (FORCE)");
        admin->execScript("CREATE DATABASE msdb");
    }
    {
        OtherDb msdb(Db(), "msdb");
        msdb->execScript("CREATE TABLE AccountInfo (AccountNo integer PRIMARY KEY, AccountName text)");
        msdb->exec("INSERT INTO AccountInfo VALUES (1, 'a'), (7, 'b')");
    }
    // A three-part name with dbo reaches a table in another database, and the database part
    // compares without case.
    EXPECT_EQ(GetTableMaxValue("MSDB.dbo.AccountInfo", "AccountNo"), 7);
    EXPECT_TRUE(TableExists(Db(), "Msdb.dbo.AccountInfo"));
    // Without the qualifier the name is looked up in the account set's own database, where
    // AccountInfo does not exist.
    EXPECT_FALSE(TableExists(Db(), "AccountInfo"));
    DeleteTableData(Db(), "msdb.dbo.AccountInfo", "AccountName=" + QuotedStr("b"));
    EXPECT_EQ(GetTableMaxValue("MSDB.dbo.AccountInfo", "AccountNo"), 1);
    testserver::dropDatabase("msdb");
}

TEST_F(PubUtilsTest, DeleteTableDataAndTableExists)
{
    DeleteTableData(Db(), "t_goods", "GoodsNo=" + QuotedStr("000001"));
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_goods").toInt(), 2);
    // An empty condition deletes every row. A condition naming an unknown column makes the
    // database raise DbError.
    DeleteTableData(Db(), "t_goods", "");
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_goods").toInt(), 0);
    EXPECT_THROW(DeleteTableData(Db(), "t_goods", "NoSuchColumn = 1"), DbError);

    EXPECT_TRUE(TableExists(Db(), "T_GOODS"));
    EXPECT_TRUE(TableExists(Db(), "xtsqldata"));
    // Only user tables count, so a catalog table such as pg_class is not found. Names compare
    // without case.
    EXPECT_FALSE(TableExists(Db(), "pg_class")); // system tables are not listed
    EXPECT_FALSE(TableExists(Db(), "nothing"));
}

TEST_F(PubUtilsTest, ModuleNameComesFromTheMainRow)
{
    QString name = "x";
    GetModuleName("frmTest", name);
    EXPECT_EQ(name, "测试窗口");
    // A window with no main row sets the output to empty instead of keeping the old name.
    GetModuleName("frmNone", name);
    EXPECT_EQ(name, "");
}

TEST_F(PubUtilsTest, ServerTimeIsTheServersClock)
{
    const QDateTime server = GetServerTime();
    const QDateTime db = Db().scalar("SELECT localtimestamp").toDateTime();
    EXPECT_TRUE(server.isValid());
    // The two clocks are read one after the other from the same server, so they may differ by the
    // time between the queries. 5000 ms allows for that.
    EXPECT_LE(qAbs(server.msecsTo(db)), 5000);
}

TEST(PubUtils, GetSQLTableNameTakesTheWordAfterFrom)
{
    // The expected names are lower-cased. The word after FROM may follow carriage returns or runs
    // of spaces, an UPDATE takes the word after UPDATE, and a statement with neither gives an
    // empty string.
    struct {
        const char* sql;
        const char* table;
    } cases[] = {
        {"SELECT * FROM JHOrder a WHERE", "jhorder"},
        {"select a.x from\rXSOrder\r where", "xsorder"},
        {"Select  *  From   JBGoods", "jbgoods"},
        {"update JBGoods set x=1", "jbgoods"},
        {"delete", ""},
    };
    for (auto& c : cases) {
        QString t = "old";
        GetSQLTableName(c.sql, t);
        EXPECT_EQ(t, c.table) << c.sql;
    }
}

TEST(PubUtils, ComputerNameIsNeverEmpty)
{
    QString name;
    GetLocalComputerName(name);
    EXPECT_FALSE(name.isEmpty());
}

TEST(PubUtils, FormExistsComparesTheNameWithCase)
{
    // FormExists finds widgets by exact object name. That covers subwindows of an MDI area and
    // top-level widgets, but not a child control.
    QMdiArea area;
    auto* w = new QWidget;
    w->setObjectName("frmbuyorder");
    area.addSubWindow(w);
    QWidget top;
    top.setObjectName("frmTopLevel");
    EXPECT_TRUE(FormExists("frmbuyorder"));
    EXPECT_FALSE(FormExists("frmBuyOrder"));
    EXPECT_TRUE(FormExists("frmTopLevel"));
    QWidget child(&top);
    child.setObjectName("lblInside");
    EXPECT_FALSE(FormExists("lblInside")); // a control is not a form
}

TEST(IniFiles, ChineseSectionsAndKeysRoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ConfigServer.ini");
    QString v = "x";
    // Reading a file that does not exist sets the value to empty.
    ReadIniValue(path, "服务器配置", "服务器名", v); // missing file
    EXPECT_EQ(v, "");
    WriteIniValue(path, "服务器配置", "服务器名", ".");
    WriteIniValue(path, "服务器配置", "管理员名", "sa");
    WriteIniValue(path, "MainForm", "MainShowFlag", "True");
    // Overwriting changes the value where the key stands. It does not move the key or add a second
    // line.
    WriteIniValue(path, "服务器配置", "服务器名", "db1:5433"); // overwrite in place
    ReadIniValue(path, "服务器配置", "服务器名", v);
    EXPECT_EQ(v, "db1:5433");
    ReadIniValue(path, "mainform", "mainshowflag", v); // names without case
    EXPECT_EQ(v, "True");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A new file is written as UTF-8 without a BOM, with CRLF line ends, and a blank line between
    // sections.
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              "[服务器配置]\r\n服务器名=db1:5433\r\n管理员名=sa\r\n\r\n[MainForm]\r\nMainShowFlag=True\r\n");
}

namespace {

// A text in one of the encodings Windows writes ini files in.
enum class Enc { Utf8, Utf8Bom, Utf16Le, Utf16Be, Gbk, Latin1 };

// Builds the exact bytes of a file in the given encoding. UTF-8 with a BOM falls through to plain
// UTF-8 after the mark. UTF-16 is built by hand: each QChar is a single code unit, and its low and
// high bytes are put in the order that matches the BOM.
QByteArray encoded(const QString& text, Enc e)
{
    QByteArray out;
    switch (e) {
    case Enc::Utf8Bom:
        out = "\xEF\xBB\xBF";
        [[fallthrough]];
    case Enc::Utf8:
        return out + text.toUtf8();
    case Enc::Utf16Le:
    case Enc::Utf16Be:
        out = e == Enc::Utf16Le ? "\xFF\xFE" : "\xFE\xFF";
        for (QChar c : text) {
            const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
            out.append(e == Enc::Utf16Le ? lo : hi);
            out.append(e == Enc::Utf16Le ? hi : lo);
        }
        return out;
    case Enc::Gbk:
        return ToCodePage(text, "GBK");
    case Enc::Latin1:
        return ToCodePage(text, "ISO-8859-1");
    }
    return out;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // A missing file gives a marker instead of empty bytes, so a failed comparison shows that the
    // file was missing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT_* returns only from this helper. The test goes on, and its later byte comparisons
    // then fail.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST(IniFiles, FilesAsWindowsWritesThemAreReadAndWrittenBackAsTheyWere)
{
    // A file of the builds' own section, a colour section and a comment;
    // one key is changed and one added.
    const QStringList zhLines{"; 备注：服务器设置", "[服务器配置]", "服务器名 = db1:5433", "管理员名=张三", "",
                              "[颜色]", "BtOne=clRed"};
    const QStringList enLines{"; Café settings", "[SysSet]", "servername = db1:5433", "adm=Zoë", "", "[Colour]",
                              "BtOne=clRed"};
    struct Case {
        const char* what;
        bool english;
        Enc enc;
        QString eol;
        // false means the last line ends without a line end. After a write, the file is expected
        // to end with one anyway.
        bool lastEol; // the last line ends with a line end
    } cases[] = {
        {"UTF-8, CRLF", false, Enc::Utf8, "\r\n", true},
        {"UTF-8 with BOM, LF", false, Enc::Utf8Bom, "\n", true},
        {"UTF-8, LF, no end on the last line", false, Enc::Utf8, "\n", false},
        {"UTF-16 LE with BOM, CRLF", false, Enc::Utf16Le, "\r\n", true},
        {"UTF-16 BE with BOM, LF", false, Enc::Utf16Be, "\n", true},
        {"GBK, CRLF", false, Enc::Gbk, "\r\n", true},
        {"GBK, LF, no end on the last line", false, Enc::Gbk, "\n", false},
        {"Latin-1 in the English build, CRLF", true, Enc::Latin1, "\r\n", true},
        {"UTF-16 in the English build", true, Enc::Utf16Le, "\r\n", true},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("ConfigServer.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The build language is process-wide state. tx then picks the Chinese or the English name,
        // and English is switched off again after the loop.
        Build::setEnglish(c.english);
        const QStringList& lines = c.english ? enLines : zhLines;
        const QString section = tx("服务器配置", "SysSet"), colours = tx("颜色", "Colour");
        auto file = [&](const QStringList& ls, bool lastEol) {
            return encoded(ls.join(c.eol) + (lastEol ? c.eol : QString()), c.enc);
        };
        writeBytes(path, file(lines, c.lastEol));

        QString v;
        // The original line "服务器名 = db1:5433" has spaces around "=", and the value is still read
        // without them. The key "btone" shows keys match without case.
        ReadIniValue(path, section, tx("服务器名", "servername"), v);
        EXPECT_EQ(v, "db1:5433");
        ReadIniValue(path, section, tx("管理员名", "adm"), v);
        EXPECT_EQ(v, tx("张三", "Zoë"));
        ReadIniValue(path, colours, "btone", v);
        EXPECT_EQ(v, "clRed");

        WriteIniValue(path, section, tx("服务器名", "servername"), tx("主机：db2", "hôte db2"));
        WriteIniValue(path, colours, "BtTwo", tx("李四", "Zoë"));
        QStringList after = lines;
        // The changed key's line is rewritten without the spaces. The new key BtTwo goes at the
        // end of the colour section, which is the last one, and every other byte must stay as it
        // was: comment, BOM, encoding and line ends.
        after[2] = tx("服务器名=主机：db2", "servername=hôte db2");
        after << tx("BtTwo=李四", "BtTwo=Zoë");
        // The comparison is in hex so that a difference in BOM, encoding or line end shows in the
        // failure output.
        EXPECT_EQ(fileBytes(path).toHex(' '), file(after, true).toHex(' '));
        ReadIniValue(path, section, tx("服务器名", "servername"), v);
        EXPECT_EQ(v, tx("主机：db2", "hôte db2"));
    }
    Build::setEnglish(false);
}

TEST(IniFiles, NothingIsReplacedAndLineBreaksAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.ini");
    struct Case {
        const char* what;
        bool english;
        QByteArray bytes;          // the file as found
        QString section, key, value; // what is written
        bool written;
        // Used only when written is true. Otherwise the file must keep the bytes it was found
        // with.
        QByteArray after; // the file afterwards (when written)
    } cases[] = {
        // A byte GBK cannot read stays as it was; the rest reads.
        {"a stray byte in a GBK comment", false, encoded("[服务器配置]\r\n", Enc::Gbk) + "; \xFF\x80\r\n"
             + encoded("服务器名=db1\r\n", Enc::Gbk), "服务器配置", "服务器名", "db2", true,
         encoded("[服务器配置]\r\n", Enc::Gbk) + "; \xFF\x80\r\n" + encoded("服务器名=db2\r\n", Enc::Gbk)},
        // The English build reads a GBK file byte for byte and keeps its Chinese lines.
        {"GBK in the English build", true, encoded("[服务器配置]\r\n服务器名=db1\r\n", Enc::Gbk), "SysSet",
         "servername", "db2", true,
         encoded("[服务器配置]\r\n服务器名=db1\r\n\r\n[SysSet]\r\nservername=db2\r\n", Enc::Gbk)},
        {"a line feed in a value", false, encoded("[a]\r\nk=1\r\n", Enc::Utf8), "a", "k", "1\n[b]", false, {}},
        {"a carriage return in a value", false, encoded("[a]\r\nk=1\r\n", Enc::Utf8), "a", "k", "x\ry", false, {}},
        {"a line feed in a key", false, encoded("[a]\r\nk=1\r\n", Enc::Utf8), "a", "k\nj", "1", false, {}},
        {"a character GBK lacks", false, encoded("[a]\r\n键=1\r\n", Enc::Gbk), "a", "键", "x😀", false, {}},
        {"a character Latin-1 lacks", true, encoded("[a]\r\nk=é\r\n", Enc::Latin1), "a", "k", "苹果", false, {}},
        {"the same in UTF-8", false, encoded("[a]\r\n键=1\r\n", Enc::Utf8), "a", "键", "x😀", true,
         encoded("[a]\r\n键=x😀\r\n", Enc::Utf8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build::setEnglish(c.english);
        writeBytes(path, c.bytes);
        IniFile ini(path);
        // Every section and key the file holds is read back and must decode without a replacement
        // character.
        for (const QString& s : ini.sections())
            for (const QString& k : ini.keys(s)) {
                EXPECT_FALSE(k.contains(QChar::ReplacementCharacter));
                EXPECT_FALSE(ini.readString(s, k).contains(QChar::ReplacementCharacter));
            }
        EXPECT_EQ(ini.writeString(c.section, c.key, c.value), c.written);
        EXPECT_EQ(fileBytes(path).toHex(' '), (c.written ? c.after : c.bytes).toHex(' '));
        if (c.written)
            EXPECT_EQ(IniFile(path).readString(c.section, c.key), c.value);
    }
    Build::setEnglish(false);
}

TEST(IniFiles, ColourText)
{
    EXPECT_EQ(ColorToString(QColor(0, 0, 0)), "clBlack");
    EXPECT_EQ(ColorToString(QColor(255, 0, 0)), "clRed");
    // Colours not in the named list are written as "$" and eight hex digits in BGR order. For
    // (0x12, 0x34, 0x56) that is 00, then 56, 34 and 12.
    EXPECT_EQ(ColorToString(QColor(0x12, 0x34, 0x56)), "$00563412");
    EXPECT_EQ(StringToColor("$00563412"), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(StringToColor("clBlue"), QColor(0, 0, 255));
    // 16711680 is 0xFF0000 in hex. Read as BGR, that puts 255 in blue.
    EXPECT_EQ(StringToColor("16711680"), QColor(0, 0, 255)); // decimal BGR
    // Text that is neither a name, "$"-hex nor a number gives the passed default.
    EXPECT_EQ(StringToColor("nonsense", Qt::green), QColor(Qt::green));
}
