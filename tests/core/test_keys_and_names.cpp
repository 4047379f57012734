// How an account set compares its keys and sorts its texts: keys without
// regard to case, letters beyond ASCII too, however a comparison reaches
// them; every other text in pinyin order. Held over every table and view of
// the template, so a column added later is held to it too.
#include "core/accountsets/AccountTemplate.h"
#include "core/accountsets/DemoBooks.h"
#include "core/data/PubUtils.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/OtherDb.h"
#include "tests/support/PostingTable.h"
#include "tests/support/TestServer.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString text(const QString& sql, const QVariantList& params = {}) { return Db().scalar(sql, params).toString(); }

// Appended to the demo script, before its documents are audited: each
// goods, warehouse, supplier, client, account and card keeps its key with
// 'Ä' in front, and every row that names it (by a foreign key or a column of
// the key's name) writes it with 'ä'. The retail client and account, which
// the day-end names by their keys, stay.
const char* const kRekey = R"SQL(
SET session_replication_role = replica;
DO $rekey$
DECLARE
    m record;
    r record;
BEGIN
    FOR m IN SELECT * FROM (VALUES ('jbgoods', 'goodsno', ''), ('jbstore', 'storeno', ''),
                                   ('jbsupplier', 'supplierno', ''), ('jbclient', 'clientno', '0'),
                                   ('jbaccountdetail', 'accsubjectno', '003'), ('qtcards', 'cardscode', '')) v(tbl, col, keep)
    LOOP
        FOR r IN
            SELECT DISTINCT c.relname, a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid
            WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped
              AND c.relname <> m.tbl
              AND (a.attname = m.col OR EXISTS (SELECT 1 FROM pg_constraint f WHERE f.contype = 'f'
                   AND f.conrelid = c.oid AND f.confrelid = m.tbl::regclass AND a.attnum = ANY (f.conkey)))
        LOOP
            EXECUTE format('UPDATE %I SET %I = ''ä'' || %I WHERE coalesce(%I, '''') NOT IN ('''', %L)',
                           r.relname, r.attname, r.attname, r.attname, m.keep);
        END LOOP;
        EXECUTE format('UPDATE %I SET %I = ''Ä'' || %I WHERE coalesce(%I, '''') NOT IN ('''', %L)',
                       m.tbl, m.col, m.col, m.col, m.keep);
    END LOOP;
END $rekey$;
SET session_replication_role = origin;
)SQL";

// The rows of a table of the set db that holds balances or the counters
// documents keep, as texts in order, the keys as the plain demo writes them;
// without the moment a document was stored audited, which is each run's own.
QString rowsOf(const QString& db, const char* table)
{
    OtherDb set(Db(), db);
    return set->scalar(QStringLiteral("SELECT string_agg(x, E'\\n' ORDER BY x) FROM "
                                      "(SELECT translate(CAST(to_jsonb(t) - 'posttime' AS text), 'Ää', '') AS x "
                                      "FROM %1 t) s")
                           .arg(QString::fromLatin1(table)))
        .toString();
}

} // namespace

class KeysAndNames : public AccountSetTest {
protected:
    void TearDown() override
    {
        SetProgramFolder(testserver::distFolder());
        for (const QString& db : made)
            testserver::dropDatabase(db);
        AccountSetTest::TearDown();
    }
    QStringList made;
};

// A text column of a table or view is a key, in the database's order (code
// point by code point, as no collation of its own), or sorts by pinyin
// ("zh-x-icu"); the operators' password hashes are compared byte by byte.
// A table's keys are known by their names, as the upgrade knows them; a
// view's texts take the collation of what they are made of.
TEST_F(KeysAndNames, EveryTextColumnIsAKeyOrSortsByPinyin)
{
    EXPECT_TRUE(AccountTemplate::madeWithDatabaseOptions(Db()));
    EXPECT_EQ(text(R"SQL(
        SELECT string_agg(c.relname || '.' || a.attname || ' ' || coalesce(co.collname, '?'), ', '
                          ORDER BY c.relname, a.attname)
        FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid
        LEFT JOIN pg_collation co ON co.oid = a.attcollation
        CROSS JOIN LATERAL (
            SELECT a.attname LIKE '%no' AND a.attname NOT IN ('bankno', 'postno', 'preno')
                   OR a.attname IN ('repaytype', 'inrepaytype', 'outrepaytype', 'dockey', 'runkey', 'saleorder',
                                    'orderkind', 'movekind', 'ledger', 'sourcekind') AS key) k
        WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'v', 'm', 'p') AND a.attnum > 0
          AND NOT a.attisdropped AND a.attcollation <> 0
          AND CASE WHEN c.relkind <> 'r' THEN a.attcollation NOT IN ('"default"'::regcollation, '"C"'::regcollation,
                                                                      '"zh-x-icu"'::regcollation)
                   ELSE a.attcollation <> CASE WHEN a.atttypid = 'text'::regtype THEN '"C"'::regcollation
                                               WHEN k.key THEN '"default"'::regcollation
                                               ELSE '"zh-x-icu"'::regcollation END END
    )SQL"),
              QString());
    // names, codes and memos of the master data are texts, their keys keys
    EXPECT_EQ(text("SELECT string_agg(attname || ' ' || attcollation::regcollation::text, ', ' ORDER BY attnum) "
                   "FROM pg_attribute WHERE attrelid = 'jbgoods'::regclass AND attname IN "
                   "('goodsno', 'goodscode', 'goodsname', 'goodstypeno')"),
              "goodsno \"default\", goodscode \"zh-x-icu\", goodsname \"zh-x-icu\", goodstypeno \"default\"");
}

// Names and codes sort by pinyin, Chinese before Latin, wherever a query
// sorts them by their column, which code point order would not give (上
// U+4E0A before 北 U+5317); keys by their lower-case bytes.
TEST_F(KeysAndNames, NamesSortByPinyinAndKeysByTheirBytes)
{
    Db().execScript("INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES "
                    "('b2', '上1', '上海'), ('A3', '北1', '北京'), ('c1', 'x1', '天津'), ('É1', 'G1', '广州'), "
                    "('a2', 'b1', 'Beta')");
    // (the aggregate takes a text, which would sort by the text's own order)
    const auto sorted = [](const char* column) {
        return text(QStringLiteral("SELECT string_agg(CAST(%1 AS text), ' ' ORDER BY %1) FROM JBClient")
                        .arg(QLatin1String(column)));
    };
    EXPECT_EQ(sorted("ClientName"), "北京 广州 上海 天津 Beta");
    EXPECT_EQ(sorted("ClientCode"), "北1 上1 b1 G1 x1");
    EXPECT_EQ(sorted("ClientNo"), "a2 A3 b2 c1 É1");
}

// A key matches whatever the case it is written in, letters beyond ASCII
// and full-width ones too: by equality, by the key's tree and its hash, in
// a hash join and through its lowered text (KeyText, the stock rows' index).
TEST_F(KeysAndNames, KeysBeyondAsciiMatchWhateverTheirCase)
{
    const struct {
        const char* stored;
        const char* written;
    } cases[] = {{"É5", "é5"}, {"é6", "É6"}, {"Ａ1", "ａ1"}, {"ÄÖÜ", "äöü"}, {"ΩΣ", "ωσ"}, {"ЖЯ", "жя"}, {"Ab1", "aB1"}};
    Db().execScript("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('S1', '01', '仓')");
    for (const auto& c : cases) {
        const QString stored = QString::fromUtf8(c.stored), written = QString::fromUtf8(c.written);
        SCOPED_TRACE(stored.toStdString());
        Db().exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName) VALUES (?, ?, '灯')", {stored, stored});
        Db().exec("INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity) VALUES ('S1', ?, 1)", {stored});
        for (const char* plan : {"SET LOCAL enable_seqscan = off; SET LOCAL enable_hashjoin = off",
                                 "SET LOCAL enable_indexscan = off; SET LOCAL enable_bitmapscan = off; "
                                 "SET LOCAL enable_nestloop = off; SET LOCAL enable_mergejoin = off"}) {
            SCOPED_TRACE(plan);
            Transaction t(Db());
            Db().execScript(QString::fromLatin1(plan));
            EXPECT_EQ(text("SELECT GoodsNo FROM JBGoods WHERE GoodsNo = CAST(? AS citext)", {written}), stored);
            EXPECT_EQ(text("SELECT GoodsNo FROM JBGoods WHERE GoodsCode = CAST(? AS citext)", {written}), stored);
            EXPECT_EQ(text("SELECT g.GoodsNo FROM JBGoods g JOIN (SELECT CAST(? AS citext) AS k) v ON v.k = g.GoodsNo",
                           {written}),
                      stored);
            EXPECT_EQ(text("SELECT GoodsNo FROM CKCurrStore WHERE KeyText(CAST(GoodsNo AS text)) = "
                           "KeyText(CAST(? AS text))",
                           {written}),
                      stored);
        }
        EXPECT_EQ(text("SELECT KeyText(CAST(? AS text)) = KeyText(CAST(? AS text)) "
                       "AND KeyText(CAST(? AS text)) = lower(CAST(? AS citext)) COLLATE \"C\"",
                       {stored, written, written, stored}),
                  "true");
    }
}

// Every posting of the demo books (orders, receipts and deliveries and
// their returns, payments, expenses, transfers, losses, stocktakes, opening
// stock, assembly, production, cost adjustment, top-ups, till sales and the
// day-end) finds its goods, warehouses, partners, accounts and cards by keys
// beyond ASCII written in another case than their records': the books come
// out as the plain demo's, row for row, and add up.
TEST_F(KeysAndNames, EveryPostingOfTheDemoBooksMatchesKeysBeyondAsciiInAnotherCase)
{
    const QString plain = testserver::createAccountSet(), rekeyed = testserver::createAccountSet();
    made << plain << rekeyed;
    FillDemoBooks(Db(), plain);
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("Data"));
    {
        QFile demo(testserver::distFolder() + "/Data/yszt.sql"), changed(folder.path() + "/Data/yszt.sql");
        ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
        ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
        changed.write(demo.readAll() + "\n" + kRekey);
    }
    SetProgramFolder(folder.path());
    FillDemoBooks(Db(), rekeyed);
    SetProgramFolder(testserver::distFolder());

    {
        OtherDb set(Db(), rekeyed);
        EXPECT_EQ(set->scalar("SELECT count(*) FROM JBGoods WHERE GoodsNo LIKE 'Ä%'").toInt(), 40);
        EXPECT_GT(set->scalar("SELECT count(*) FROM CKCurrStore WHERE KeyText(CAST(GoodsNo AS text)) LIKE 'ä%' "
                              "AND KeyText(CAST(StoreNo AS text)) LIKE 'ä%'").toInt(),
                  0);
        EXPECT_EQ(BooksBreaks(set.conn()), QString());
    }
    for (const char* table : {"CKCurrStore", "JBGoods", "JBSupplier", "JBClient", "JBAccountDetail", "QTCards",
                              "QTADDCardAmount", "JHOrderDetail", "XSOrderDetail", "CKJHCheck", "CKXSCheck", "JHPay",
                              "XSReceive", "SCMPlan", "SCManuOrder", "SCManuOrderDetail", "QTSaleORder"}) {
        SCOPED_TRACE(table);
        const QString want = rowsOf(plain, table);
        EXPECT_FALSE(want.isEmpty());
        EXPECT_EQ(rowsOf(rekeyed, table), want);
    }
}
