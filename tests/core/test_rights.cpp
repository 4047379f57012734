// Administrators, passwords, module rights, pseudo-modules, client
// visibility markers and the schema version.
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/printing/XlsExport.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "tests/support/TestServer.h"
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QtEndian>

// Three operators are added: u7 with a password holding a quote and a space, u11 with an empty
// one, and boss with SystemFlag 1, the administrator. frmX's ModuleId is kept for grants.
class Rights : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        addUser("1111000007", "u7", "Zhang", "Pa'ss w0rd", 0);
        addUser("1111000011", "u11", "Li", "", 0);
        addUser("1111000012", "boss", "Wang", "top", 1);
        frmX = Db().scalar("INSERT INTO XTModule (ModuleNo, ModuleName, IsMain) VALUES ('frmX', 'X', 1) "
                           "RETURNING ModuleId").toInt();
    }
    void addUser(const QString& no, const QString& code, const QString& name, const QString& password, int sys)
    {
        // PasswordHashSql returns an SQL expression that takes the bound password. The stored
        // value is whatever that expression yields, and the test at
        // PasswordsAreStoredHashedAndComparedExactly checks no clear text is left.
        Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, Password, SystemFlag) VALUES (?, ?, ?, "
                      + PasswordHashSql() + ", ?)",
                  {no, code, name, password, sys});
    }
    void grant(const QString& userNo, int moduleId, const QString& right)
    {
        // The right is named by AsRightName and turned into its RightTypeNo through XTSysRight. A
        // name that isn't there inserts no row.
        Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) "
                  "SELECT ?, ?, RightTypeNo FROM XTSysRight WHERE AsRightName = ?",
                  {userNo, moduleId, right});
    }
    int module(const QString& no) { return Db().scalar("SELECT ModuleId FROM XTModule WHERE ModuleNo = ?", {no}).toInt(); }
    // Only the context's current user number and code are set. No password is checked, so tests
    // can switch operators freely.
    void loginAs(const QString& no, const QString& code)
    {
        Ctx.CurUserNo = no;
        Ctx.CurUserCode = code;
    }
    int frmX = 0;
};

TEST_F(Rights, TheTemplatesAdministratorLogsInWithAnEmptyPassword)
{
    DbResult q = Db().select("SELECT UserNo, UserName, SystemFlag, StopFlag, Password FROM JBUser WHERE UserCode = 'system'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "001");
    EXPECT_EQ(q.value(1).toString(), "系统管理员");
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toInt(), 0);
    // Only the hash's "$2" prefix is checked, not its value.
    EXPECT_TRUE(q.value(4).toString().startsWith("$2")); // a bcrypt hash, not the clear text
    EXPECT_TRUE(IsSysUser("system"));
    EXPECT_TRUE(IsSysUserName("系统管理员"));
    EXPECT_TRUE(CheckPassword("system", ""));
    // The password is not trimmed: a single space is not the empty password.
    EXPECT_FALSE(CheckPassword("system", " "));
}

TEST_F(Rights, PasswordsAreStoredHashedAndComparedExactly)
{
    // Neither clear-text password appears in the Password column.
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM JBUser WHERE Password LIKE '%w0rd%' OR Password = 'top'").toInt(), 0);
    struct Case {
        const char* code;
        const char* password;
        bool ok;
    } cases[] = {
        {"u7", "Pa'ss w0rd", true},
        {"U7", "Pa'ss w0rd", true},  // codes compare without case
        {"u7", "pa'ss w0rd", false}, // the password does not
        {"u7", "Pa'ss w0rd ", false},
        {"u7", "' OR '1'='1", false},
        {"u11", "", true},
        {"u11", "x", false},
        {"boss", "top", true},
        {"nobody", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckPassword(c.code, c.password), c.ok) << c.code << " / " << c.password;
    // A password left null (as a rebuild writes the default operator) is the empty one.
    Db().exec("UPDATE JBUser SET Password = NULL WHERE UserCode = 'u7'");
    EXPECT_TRUE(CheckPassword("u7", ""));
    EXPECT_FALSE(CheckPassword("u7", "Pa'ss w0rd"));
    // Other windows compare through the same condition.
    EXPECT_EQ(Db().scalar("SELECT UserCode FROM JBUser WHERE UserName = ? AND " + PasswordMatchSql(), {"Wang", "top"}).toString(), "boss");
}

TEST_F(Rights, AdministratorsByCodeAndByAnUnambiguousName)
{
    EXPECT_TRUE(IsSysUser("boss"));
    EXPECT_TRUE(IsSysUser("BOSS"));
    EXPECT_FALSE(IsSysUser("u7"));
    EXPECT_FALSE(IsSysUser("' OR SystemFlag=1 OR '"));
    EXPECT_TRUE(IsSysUserName("Wang"));
    EXPECT_FALSE(IsSysUserName("Zhang"));
    EXPECT_FALSE(IsSysUserName("nobody"));
    // No operator can take an administrator's name: names are unique.
    EXPECT_THROW(addUser("1111000013", "u13", "Wang", "x", 0), DbError);
    EXPECT_TRUE(IsSysUserName("Wang"));
    EXPECT_TRUE(IsSysUser("boss"));
}

TEST_F(Rights, ModuleRightsForOperatorsAndEverythingForAnAdministrator)
{
    grant("1111000007", frmX, "bBrowse");
    grant("1111000007", frmX, "bAdd");
    loginAs("1111000007", "u7");
    struct Case {
        const char* user;
        const char* module;
        const char* right;
        bool held;
    } cases[] = {
        {"1111000007", "frmX", "bAdd", true},
        {"1111000007", "FRMX", "badd", true},
        {"1111000007", "frmX", "bEdit", false},
        {"1111000007", "frmY", "bAdd", false},
        {"1111000011", "frmX", "bAdd", false},
        {"1111000007", "frmX", "' OR '1'='1", false},
    };
    // User numbers, module keys and right names are all bound as values. Module keys and right
    // names compare without case.
    for (const Case& c : cases)
        EXPECT_EQ(CheckRight(c.user, c.module, c.right), c.held) << c.user << " " << c.module << " " << c.right;
    // CheckModuleRight asks about the current operator set by loginAs.
    EXPECT_TRUE(CheckModuleRight("frmX"));
    EXPECT_FALSE(CheckModuleRight("frmY"));

    loginAs("1111000011", "u11");
    EXPECT_FALSE(CheckModuleRight("frmX"));
    // An administrator holds every right without a single row.
    loginAs("1111000012", "boss");
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM XTOPRight WHERE UserNo = '1111000012'").toInt(), 0);
    EXPECT_TRUE(CheckRight("1111000012", "frmX", "bEdit"));
    // An administrator as the current operator makes CheckRight true for any user number, module
    // and right.
    EXPECT_TRUE(CheckRight("1111000011", "frmY", "bCollate")); // decided by the current operator
    EXPECT_TRUE(CheckModuleRight("frmY"));
}

// Within one scope a question is asked once: what it answered first holds
// there, for that operator only; outside, each question asks again.
TEST_F(Rights, AnsweredOnceWithinAScopeAndPerOperator)
{
    const int cost = module("CostPriceView");
    loginAs("1111000007", "u7");
    {
        // RightsAnsweredOnce keeps answers for the length of its scope, keyed by operator. The
        // grant that follows goes unseen while the scope lasts.
        RightsAnsweredOnce once;
        EXPECT_FALSE(CheckModuleRight("CostPriceView"));
        grant("1111000007", cost, "bBrowse");
        EXPECT_FALSE(CheckModuleRight("CostPriceView"));
        {
            // A nested scope does not start over: the outer answer still holds.
            RightsAnsweredOnce inner; // the outer scope's answers still hold
            EXPECT_FALSE(CheckModuleRight("CostPriceView"));
        }
        EXPECT_FALSE(CheckModuleRight("CostPriceView"));
        loginAs("1111000011", "u11");
        grant("1111000011", cost, "bBrowse");
        // u11 has not been asked about in this scope, so the fresh grant counts for u11.
        EXPECT_TRUE(CheckModuleRight("CostPriceView"));
        loginAs("1111000007", "u7");
    }
    // Once the scope ends, the answer is read again and the grant to u7 now counts.
    EXPECT_TRUE(CheckModuleRight("CostPriceView"));
}

TEST_F(Rights, PseudoModulesAreGrantedLikeWindows)
{
    for (const char* m : {"CostPriceView", "SeeShopMoney", "SeeMonthMoney"}) {
        EXPECT_NE(module(m), 0) << m;
        // Each pseudo-module has a row in XTModule and one in XTModuleE with the same ModuleId, so
        // it can be granted like a window.
        EXPECT_EQ(Db().scalar("SELECT ModuleId FROM XTModuleE WHERE ModuleNo = ?", {m}).toInt(), module(m)) << m;
    }
    loginAs("1111000007", "u7");
    EXPECT_FALSE(CheckModuleRight("CostPriceView"));
    grant("1111000007", module("CostPriceView"), "bBrowse");
    EXPECT_TRUE(CheckModuleRight("CostPriceView"));
    EXPECT_FALSE(CheckModuleRight("SeeShopMoney"));
    EXPECT_FALSE(CheckModuleRight("SeeMonthMoney"));
    loginAs("1111000012", "boss");
    EXPECT_TRUE(CheckModuleRight("SeeShopMoney"));
}

class ClientVisibility : public Rights {
protected:
    QVariant markers(const QString& client)
    {
        // OperatorRight holds one marker per operator, "P" + number + "P", and is NULL when the
        // client is open to everyone.
        return Db().scalar("SELECT OperatorRight FROM JBClient WHERE ClientNo = ?", {client});
    }
    QStringList visibleTo(const QString& userNo, const QString& userCode)
    {
        QString where;
        GetClientRightWhere(userNo, userCode, false, where);
        // The returned condition is spliced into the statement, so it must be valid SQL on its
        // own.
        DbResult q = Db().select("SELECT ClientNo FROM JBClient WHERE " + where + " ORDER BY ClientNo");
        QStringList clients;
        while (q.next())
            clients << q.value(0).toString();
        return clients;
    }
};

TEST_F(ClientVisibility, MarkersAreAddedOnceAndTheLastRemovalLeavesNull)
{
    Db().exec("INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('c1', 'c1', 'c1')");
    loginAs("7", "u7");
    SetClientOperRight("c1", "7", false);
    // Adding a marker that is already present leaves the column as it was.
    SetClientOperRight("c1", "7", false);
    EXPECT_EQ(markers("c1").toString(), "P7P");
    SetClientOperRight("c1", "11", false);
    SetClientOperRight("c1", "1", false);
    EXPECT_EQ(markers("c1").toString(), "P7PP11PP1P");
    // Removal takes the current operator's marker, whatever number is passed.
    SetClientOperRight("c1", "11", true);
    EXPECT_EQ(markers("c1").toString(), "P11PP1P");
    loginAs("1", "x");
    SetClientOperRight("c1", "1", true);
    EXPECT_EQ(markers("c1").toString(), "P11P");
    loginAs("11", "x");
    SetClientOperRight("c1", "11", true);
    // Taking away the last marker leaves NULL, not an empty string, so the client is unmarked
    // again.
    EXPECT_TRUE(markers("c1").isNull());
    SetClientOperRight("c1", "11", true); // nothing to remove from a null column
    EXPECT_TRUE(markers("c1").isNull());
    // The quote is kept as part of the marker, "Px'yP".
    SetClientOperRight("c1", "x'y", false);
    EXPECT_EQ(markers("c1").toString(), "Px'yP");
}

TEST_F(ClientVisibility, OperatorsSeeUnmarkedClientsAndTheirOwnAdministratorsSeeAll)
{
    Db().exec("INSERT INTO JBClient (ClientNo, ClientCode, ClientName, OperatorRight) VALUES "
              "('all', 'all', 'all', NULL), ('c11', 'c11', 'c11', 'P11P'), ('c1', 'c1', 'c1', 'P1P'), "
              "('both', 'both', 'both', 'P11PP1P'), ('c7', 'c7', 'c7', 'P7P')");
    // Operator 1 sees unmarked clients and those carrying P1P, but not c11. The marker's P
    // delimiters keep "1" from matching inside "P11P".
    EXPECT_EQ(visibleTo("1", "u1"), QStringList({"all", "both", "c1"}));
    EXPECT_EQ(visibleTo("11", "u11"), QStringList({"all", "both", "c11"}));
    EXPECT_EQ(visibleTo("7", "u7"), QStringList({"all", "c7"}));
    EXPECT_EQ(visibleTo("1111000012", "boss"), QStringList({"all", "both", "c1", "c11", "c7"}));

    QString where;
    GetClientRightWhere("1111000012", "boss", true, where);
    // For an administrator the condition is " 1=1 ", which passes every client.
    EXPECT_EQ(where, " 1=1 ");
    QString plain, doubled;
    GetClientRightWhere("1", "u1", false, plain);
    GetClientRightWhere("1", "u1", true, doubled);
    EXPECT_NE(plain, doubled);
    // The doubled form, put between quotes, reads back as the plain one.
    EXPECT_EQ(Db().scalar("SELECT '" + doubled + "'").toString(), plain);
}

TEST_F(Rights, SchemaVersionAndEditionCaption)
{
    QString version = "stale";
    GetCurrVersion(Db(), version);
    // The fresh account set reports 1.2. After a row with UpgradeID 4 and 1.25 is added, 1.25 is
    // read, and an empty table gives an empty string.
    EXPECT_EQ(version, "1.2");
    Db().exec("INSERT INTO XTUpgrade (UpgradeID, CurrVersion) VALUES (4, 1.25)");

    GetCurrVersion(Db(), version);
    EXPECT_EQ(version, "1.25");
    Db().exec("DELETE FROM XTUpgrade");
    GetCurrVersion(Db(), version);
    EXPECT_EQ(version, "");

    QString name = "kept";
    GetVersionName(7, name);
    // An edition number without a caption leaves the output string unchanged.
    EXPECT_EQ(name, "kept");
    GetVersionName(3, name);
    EXPECT_EQ(name, "专业版");
    Build::setEnglish(true);
    GetVersionName(3, name);
    EXPECT_EQ(name, "Professional");
}

class CostPriceView : public Rights {
protected:
    void SetUp() override
    {
        Rights::SetUp();
        loginAs("1111000007", "u7");
        // The casts fix the scales at 6 and 4 decimals, so the tests see how many decimals the
        // view keeps. Price gets a display format of its own so that it shows whether an unnamed
        // field is touched.
        ds.open("SELECT GoodsNo, CAST(CostPrice AS numeric(18,6)) AS CostPrice, "
                "CAST(CostAmount AS numeric(18,4)) AS CostAmount, CAST(Price AS numeric(18,6)) AS Price "
                "FROM (VALUES ('g1', 12.5, 25, 20), ('g2', 3.14159, 6.2832, 5)) v(GoodsNo, CostPrice, CostAmount, Price) "
                "ORDER BY GoodsNo");
        ds.fieldByName("Price").setDisplayFormat("0.00");
    }
    QStringList column(const char* name)
    {
        QStringList texts;
        for (ds.first(); !ds.eof(); ds.next())
            texts << ds.fieldByName(name).displayText();
        return texts;
    }
    // The grid's export of the dataset, as the query windows write it.
    QByteArray exported()
    {
        // The export goes through a QTableView over a DataSetModel, the same path the query
        // windows use, so a masked field must stay masked in the file.
        QTableView grid;
        DataSetModel model(&ds);
        grid.setModel(&model);
        const QString file = dir.filePath("cost.xls");
        EXPECT_TRUE(ExportGridToExcel(&grid, file));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // The mask as a worksheet may store it: 8-bit or UTF-16.
    static bool holdsMask(const QByteArray& xls)
    {
        const QString mask = "******";
        return xls.contains(mask.toLatin1())
            || xls.contains(QByteArray(reinterpret_cast<const char*>(mask.utf16()), mask.size() * 2));
    }
    // These are the 8 bytes of the value as a little-endian double. Searching the export for them
    // shows whether a number was written as a number cell.
    static QByteArray doubleBytes(double v)
    {
        QByteArray b(8, 0);
        qToLittleEndian(v, b.data());
        return b;
    }
    DataSet ds;
    QTemporaryDir dir;
};

TEST_F(CostPriceView, WithoutTheRightCostFieldsShowAsterisksEverywhere)
{
    // The three names list the fields to treat, and an empty name is skipped. u7 has no
    // CostPriceView right here.
    SetCostPriceView(ds, "CostPrice", "CostAmount", "");
    EXPECT_EQ(column("CostPrice"), QStringList({"******", "******"}));
    EXPECT_EQ(column("CostAmount"), QStringList({"******", "******"}));
    EXPECT_EQ(column("Price"), QStringList({"20.00", "5.00"})); // not named: untouched
    DataSetModel model(&ds);
    model.setSumColumns({"CostAmount"});
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "******");
    // The footer sum of CostAmount, model column 2, is masked as well, so the total gives away no
    // cost.
    EXPECT_EQ(model.footerText(2), "******");
    // The export carries the mask, never the cost.
    const QByteArray xls = exported();
    EXPECT_TRUE(holdsMask(xls));
    for (double cost : {12.5, 25.0, 3.14159, 6.2832})
        EXPECT_FALSE(xls.contains(doubleBytes(cost))) << cost;
    // Price is not masked, so its 20.0 is in the export.
    EXPECT_TRUE(xls.contains(doubleBytes(20.0)));
}

TEST_F(CostPriceView, WithTheRightCostsShowUpToThreeDecimals)
{
    grant("1111000007", module("CostPriceView"), "bBrowse");
    SetCostPriceView(ds, "CostPrice", "CostAmount", "");
    // With the right, costs are shown with at most three decimals and no trailing zeros: 3.14159
    // shows as 3.142, 12.500000 as 12.5 and 25 as 25.
    EXPECT_EQ(column("CostPrice"), QStringList({"12.5", "3.142"}));
    EXPECT_EQ(column("CostAmount"), QStringList({"25", "6.283"}));
    const QByteArray xls = exported();
    EXPECT_FALSE(holdsMask(xls));
    EXPECT_TRUE(xls.contains(doubleBytes(12.5)));
}

TEST_F(CostPriceView, OnlyTheNamedFieldsAreTouched)
{
    SetCostPriceView(ds, "CostPrice", "", "");
    EXPECT_EQ(column("CostPrice"), QStringList({"******", "******"}));
    // CostAmount was not named, so it keeps its own text at four decimals, 6.2832.
    EXPECT_EQ(column("CostAmount"), QStringList({"25", "6.2832"}));
    EXPECT_FALSE(ds.fieldByName("CostAmount").masked());
    // An administrator sees them again when the window sets the view anew.
    loginAs("1111000012", "boss");
    // The one-name call names only CostPrice. For boss it clears the earlier mask.
    SetCostPriceView(ds, "CostPrice");
    EXPECT_EQ(column("CostPrice"), QStringList({"12.5", "3.142"}));
}
