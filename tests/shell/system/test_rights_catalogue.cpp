// The rights catalogue of the template and the editor's two functions.
#include "platform/ui/Text.h"
#include "tests/shell/system/SystemFixture.h"

using RightsCatalogue = SystemTest;

TEST_F(RightsCatalogue, EveryMainModuleHangsInAVisibleGroupWhoseTopOffersTheBaseRight)
{
    for (const char* suffix : {"", "E"}) {
        SCOPED_TRACE(suffix);
        const QString m = QStringLiteral("XTModule") + suffix, g = QStringLiteral("XTModuleGroup") + suffix;
        // A group is visible when it and every group above it are.
        const QString orphans = rows(QStringLiteral(R"SQL(
            WITH RECURSIVE shown AS (
                SELECT GroupNo, AutoCode FROM %2 WHERE ParentNo = 0 AND coalesce(VisableFlag, 0) = 0
                UNION ALL
                SELECT c.GroupNo, c.AutoCode FROM %2 c JOIN shown s ON c.ParentNo = s.GroupNo
                WHERE coalesce(c.VisableFlag, 0) = 0)
            SELECT ModuleNo FROM %1 WHERE IsMain = 1
              AND (AutoCode IS NULL OR AutoCode NOT IN (SELECT AutoCode FROM shown)
                   OR NOT EXISTS (SELECT 1 FROM XTGroupRight r JOIN XTSysRight s ON s.RightTypeNo = r.RightTypeNo
                                  WHERE r.GroupCode = left(%1.AutoCode, 4) AND s.SysFlag = 1))
            ORDER BY 1)SQL").arg(m, g));
        EXPECT_EQ(orphans, "");
        // Both catalogues carry the same ids and groups.
        EXPECT_EQ(rows("SELECT count(*) FROM XTModule a FULL JOIN XTModuleE b ON a.ModuleId = b.ModuleId "
                       "WHERE a.ModuleNo IS DISTINCT FROM b.ModuleNo OR a.AutoCode IS DISTINCT FROM b.AutoCode"),
                  "0");
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM %1 WHERE length(AutoCode) <> CASE ParentNo WHEN 0 THEN 4 "
                                      "ELSE (SELECT length(p.AutoCode) + 2 FROM %1 p WHERE p.GroupNo = %1.ParentNo) END")
                           .arg(g)),
                  "0");
    }
    // The kinds per top group: documents up to 反审核, purchasing and sales
    // also settlement and collation, master data up to 导出, queries three.
    struct Case {
        const char* group;
        const char* kinds;
    } cases[] = {{"0001", "1 2 3 4 5 6"},
                 {"0003", "1 2 3 4 5 6 7 8 9 10 11 12 13"},
                 {"0004", "1 2 3 4 5 6 7 8 9 10 11 12 13"},
                 {"0005", "1 2 3 4 5 6 7 8 9"},
                 {"0009", "1 5 6"}};
    for (const Case& c : cases)
        EXPECT_EQ(rows("SELECT string_agg(CAST(RightTypeNo AS text), ' ' ORDER BY RightTypeNo) FROM XTGroupRight "
                       "WHERE GroupCode = ?",
                       {c.group}),
                  c.kinds)
            << c.group;
}

TEST_F(RightsCatalogue, FunctionsTakeTheGroupCodeAsAValueInEitherLanguage)
{
    Db().exec("UPDATE XTModule SET AutoCode = '0001%' WHERE ModuleNo = 'frmBrandInfo'");
    struct Case {
        const char* code;
        int version;
        const char* modules;
    } cases[] = {
        // the group and its sub-groups, the moved brand window no longer
        {"000101", 2, "商品类别|客户级别资料|供应商类别|客户类别"},
        {"00010201", 2, "员工资料|部门资料"},
        {"00010201", 1, "Employee|Department"},
        // A pattern character or a quote is only a character of the code.
        {"0001%", 2, "品牌资料"},
        {"%", 2, ""},
        {"x' or '1'='1", 2, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rows("SELECT ModuleName FROM P_IniModuleName(CAST(? AS citext), '001', CAST(? AS integer))",
                       {c.code, c.version}),
                  QString::fromUtf8(c.modules))
            << c.code << " " << c.version;
    }
    EXPECT_EQ(rows("SELECT DISTINCT SelectFlag FROM P_IniModuleName('0001', '001', 2)"), "false");

    EXPECT_EQ(rows("SELECT GroupNo, SelectStr, RightTypeNo, RightTypeName, AsRightName, SysFlag "
                   "FROM P_GroupRight('0009', 2)"),
              "23,N,1,浏览,bBrowse,1|23,N,5,打印,bPrint,0|23,N,6,导出,bExcel,0");
    EXPECT_EQ(rows("SELECT RightTypeName FROM P_GroupRight('0009', 1)"), "Browse|Print|Export");
    for (const char* code : {"%", "000%", "x' or '1'='1", "0001' --"})
        EXPECT_EQ(rows("SELECT count(*) FROM P_GroupRight(CAST(? AS citext), 2)", {code}), "0") << code;
}
