// Label and scale files as label programs and scales read them, byte for byte.
#include "platform/ui/Text.h"
#include "records/labels/LabelRules.h"
#include "tests/support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Builds one entry from the given code, name, selling price, optional barcode and label count;
// BRefPrice is fixed, so entries differ only in the fields the tests set.
LabelEntry Goods(const QString& code, const QString& name, const QString& price, const QString& barcode = {}, int num = 1)
{
    LabelEntry e;
    e.GoodsCode = code;
    e.GoodsName = name;
    e.SRefPrice = price;
    e.BRefPrice = QStringLiteral("1.000000");
    e.BarCode = barcode;
    e.Num = num;
    return e;
}

// Sets the build language for the life of the scope and puts back the Chinese build on exit, even
// when an ASSERT leaves the loop early, so the English setting cannot reach later tests.
struct BuildScope {
    explicit BuildScope(bool english) { Build::setEnglish(english); }
    ~BuildScope() { Build::setEnglish(false); }
};

} // namespace

// The same three goods are written for each of the five scale types in both builds, and each file
// must match the expected records byte for byte.
TEST(ScaleFiles, FiveTypesInBothBuildsByteForByte)
{
    // Names as bytes in the build's code page: GBK for the Chinese build,
    // Latin-1 for the English one.
    struct Names { bool english; QString n1, n2, n3; QByteArray b1, b2, b3; };
    const Names builds[] = {
        {false, QStringLiteral("苹果"), QStringLiteral("梨"), QStringLiteral("桃"), QByteArray::fromHex("c6bbb9fb"),
         QByteArray::fromHex("c0e6"), QByteArray::fromHex("ccd2")},
        {true, QStringLiteral("Apple"), QStringLiteral("Pear"), QStringLiteral("Caf\u00e9"), "Apple", "Pear",
         QByteArray("Caf\xe9")},
    };
    // Each template is one expected record; for the price 12.500000, Toledo and Taihang write the
    // shortest decimal 12.5, Ishida writes the cents 1250, Dingjian pads the cents to seven digits
    // as 0001250, and the goods with an empty price gets 0 in those places.
    struct Case { ScaleType type; const char* r1; const char* r2; const char* r3; };
    // {N} stands for the name; the eight question marks belong to the record.
    const Case cases[] = {
        {ScaleType::Toledo, "00123,00123,0,12.5,0,0,0,0,0,0,0,0,0,{N},", "00456,00456,0,1.15,0,0,0,0,0,0,0,0,0,{N},",
         "00789,00789,0,0,0,0,0,0,0,0,0,0,0,{N},"},
        {ScaleType::Dingjian, "1,{N},0,00123,0,0001250,4,0,0.000,0,0,0.000,0,0,0,0,0,0,0",
         "2,{N},0,00456,0,0000115,4,0,0.000,0,0,0.000,0,0,0,0,0,0,0",
         "3,{N},0,00789,0,0000000,4,0,0.000,0,0,0.000,0,0,0,0,0,0,0"},
        {ScaleType::DigiSM80, "0001230001250013900123000120000{N}@ @", "0004560000115013900456000010000{N}@ @",
         "0007890000000013900789000000000{N}@ @"},
        {ScaleType::Taihang, "00123,3900123,{N},12.5,0,0,0,0,0,22,0,0,0,0,0,????????",
         "00456,3900456,{N},1.15,0,0,0,0,0,22,0,0,0,0,0,????????",
         "00789,3900789,{N},0,0,0,0,0,0,22,0,0,0,0,0,????????"},
        {ScaleType::Ishida, "00123,0,39,1250,0,00123,2,{N}", "00456,0,39,115,0,00456,2,{N}",
         "00789,0,39,0,0,00789,2,{N}"},
    };
    // One temporary directory serves every write; each file name carries the type number and that
    // type's suffix, so no case reads another case's output.
    QTemporaryDir dir;
    for (const Names& b : builds) {
        BuildScope scope(b.english);
        // Num is not used by the scale: three labels still give one record.
        const QList<LabelEntry> list = {Goods("00123", b.n1, "12.500000", {}, 3), Goods("00456", b.n2, "1.150000"),
                                        Goods("00789", b.n3, {})};
        for (const Case& c : cases) {
            const QString path = dir.filePath(QStringLiteral("scale%1").arg(int(c.type)) + ScaleFileSuffix(c.type));
            // An empty result means the file was written, and any text is a refusal; the test
            // stops here because the byte comparison would be meaningless after a refusal.
            ASSERT_EQ(WriteScaleFile(path, list, c.type), QString());
            QByteArray expected;
            // The name placeholder is swapped for the build's encoded bytes, and every record, the
            // last included, ends in "\r\r\n": a carriage return before the CRLF.
            expected += QByteArray(c.r1).replace("{N}", b.b1) + "\r\r\n";
            expected += QByteArray(c.r2).replace("{N}", b.b2) + "\r\r\n";
            expected += QByteArray(c.r3).replace("{N}", b.b3) + "\r\r\n";
            EXPECT_EQ(ReadAll(path), expected) << "type " << int(c.type) << " english " << b.english;
        }
    }
}

// Each bad entry follows a valid one and must draw the same message from all five scale types,
// while the file already on disk keeps its content and no other file appears beside it.
TEST(ScaleFiles, RefusalsWriteNothingAndLeaveAnOlderFile)
{
    struct Case { const char* what; LabelEntry bad; QString message; };
    // Codes must be exactly five ASCII digits, and prices must stay in range once rounded to
    // cents, so 99999.995 is refused while 99999.994 (9999999 cents in a later test) passes; names
    // may not hold a comma, an at sign, a line break or a character outside GBK.
    const Case cases[] = {
        {"four characters", Goods("0123", "A", "1"), QStringLiteral("0123 长度不为5位，不能导出！")},
        {"six characters", Goods("001234", "A", "1"), QStringLiteral("001234 长度不为5位，不能导出！")},
        {"minus sign", Goods("-1234", "A", "1"), QStringLiteral("电子称导出必须为数字！")},
        {"full-width digits", Goods(QStringLiteral("００１２３"), "A", "1"), QStringLiteral("电子称导出必须为数字！")},
        {"price too high", Goods("00200", "A", "100000"), QStringLiteral("商品00200的价格超出电子秤范围！")},
        {"rounds past range", Goods("00200", "A", "99999.995"), QStringLiteral("商品00200的价格超出电子秤范围！")},
        {"negative price", Goods("00200", "A", "-0.01"), QStringLiteral("商品00200的价格超出电子秤范围！")},
        {"comma in name", Goods("00300", QStringLiteral("苹,果"), "1"), QStringLiteral("商品00300的名称含有电子秤不能接受的字符！")},
        {"at sign in name", Goods("00300", QStringLiteral("苹@"), "1"), QStringLiteral("商品00300的名称含有电子秤不能接受的字符！")},
        {"line break in name", Goods("00300", QStringLiteral("苹\n果"), "1"), QStringLiteral("商品00300的名称含有电子秤不能接受的字符！")},
        {"outside GBK", Goods("00300", QStringLiteral("果\U0001F600"), "1"), QStringLiteral("商品00300的名称含有电子秤不能接受的字符！")},
    };
    QTemporaryDir dir;
    // Every type writes to this one name whatever its own suffix, so any write that went through
    // would show up as changed content.
    const QString path = dir.filePath(QStringLiteral("scale.txt"));
    {
        QFile older(path);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older");
    }
    for (const Case& c : cases) {
        // The bad entry comes last: nothing of the good ones may be written either.
        const QList<LabelEntry> list = {Goods("00123", QStringLiteral("苹果"), "12.5"), c.bad};
        // ScaleTypeAt gives the five scale types for the indexes 0 to 4.
        for (int t = 0; t < 5; ++t)
            EXPECT_EQ(WriteScaleFile(path, list, ScaleTypeAt(t)), c.message) << c.what << " type " << t;
    }
    EXPECT_EQ(ReadAll(path), QByteArray("older"));
    // Listing the directory also catches a temporary or partly written file left next to the
    // target, which the content check alone would miss.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("scale.txt")});
}

// Num sets how many lines an entry adds to each of the three files: 3 gives three lines, 1 gives
// one, and 0 gives none.
TEST(LabelFiles, NumLinesPerEntryCodePageAndCrLf)
{
    QTemporaryDir dir;
    // Three labels of the first entry, an entry without barcode gives an empty line.
    const QList<LabelEntry> list = {Goods("00123", QStringLiteral("苹果"), "12.500000", QStringLiteral("6901234567892"), 3),
                                    Goods(QStringLiteral("梨01"), QStringLiteral("梨"), "1.150000"),
                                    Goods("00789", QStringLiteral("桃"), "3.000000", {}, 0)};
    // written starts at -1 so the test can see that the call set it; the expected 4 is 3 + 1 + 0
    // labels.
    int written = -1;
    ASSERT_EQ(WriteLabelFiles(dir.path(), list, written), QString());
    EXPECT_EQ(written, 4);
    // The code of the second goods is written in the Chinese build's code page, the same bytes the
    // scale test expects for that name, followed by ASCII "01".
    EXPECT_EQ(ReadAll(dir.filePath("Style.txt")),
              QByteArray("00123\r\n00123\r\n00123\r\n") + QByteArray::fromHex("c0e6") + "01\r\n");
    // Prices are written as shortest decimals: 12.500000 becomes 12.5 and 1.150000 becomes 1.15.
    EXPECT_EQ(ReadAll(dir.filePath("Price.txt")), QByteArray("12.5\r\n12.5\r\n12.5\r\n1.15\r\n"));
    // A goods without a barcode still gets an empty line, so line n of each file belongs to the
    // same label.
    EXPECT_EQ(ReadAll(dir.filePath("BarCode.txt")),
              QByteArray("6901234567892\r\n6901234567892\r\n6901234567892\r\n\r\n"));
}

// Each entry becomes Num rows with Num 1, an entry with Num 0 gives none, a missing barcode takes
// the goods code, and rows are sorted by barcode as text, so "00100" comes before "300".
TEST(LabelRows, NumRowsCodeForMissingBarcodeStableSortByBarcode)
{
    const QList<LabelEntry> entries = {Goods("00300", "C", "1", QStringLiteral("300"), 2), Goods("00100", "A", "1", {}, 1),
                                       Goods("00200", "B", "1", QStringLiteral("  "), 0),
                                       Goods("00400", "D", "1", QStringLiteral("300"), 1)};
    const QList<LabelEntry> rows = LabelPrintRows(entries);
    QStringList seen;
    for (const LabelEntry& r : rows) {
        seen << r.BarCode + "/" + r.GoodsCode;
        EXPECT_EQ(r.Num, 1);
    }
    // Equal barcodes keep the order of entry.
    EXPECT_EQ(seen, (QStringList{"00100/00100", "300/00300", "300/00300", "300/00400"}));
    // An empty list of entries gives no rows.
    EXPECT_TRUE(LabelPrintRows({}).isEmpty());
}

// CheckLabelNum accepts a whole number from 0 to 9999 after trimming spaces, so " 12 " gives 12,
// and rejects signs, decimals, exponents and empty text.
TEST(LabelRows, NumIsAWholeNumberFromZeroTo9999)
{
    for (const char* good : {"0", "1", "9999", " 12 "}) {
        int num = -1;
        EXPECT_EQ(CheckLabelNum(good, num), QString()) << good;
        EXPECT_EQ(num, QString(good).trimmed().toInt());
    }
    for (const char* bad : {"", "-1", "10000", "1.5", "abc", "1e3"}) {
        // num starts at 7 to prove that a refused text leaves the out-parameter untouched.
        int num = 7;
        EXPECT_EQ(CheckLabelNum(bad, num), QStringLiteral("打印数必须为0到9999之间的整数！")) << bad;
        EXPECT_EQ(num, 7);
    }
}

TEST(ScaleFiles, DecimalsFromNumericTextNeverThroughDouble)
{
    struct Case { const char* text; const char* shortest; qint64 cents; };
    const Case cases[] = {{"12.500000", "12.5", 1250}, {"1.150000", "1.15", 115}, {"", "0", 0},
                          {"0.005", "0.005", 1},         {"2.675", "2.675", 268},  {"99999.994", "99999.994", 9999999},
                          {"-1.005", "-1.005", -101},    {"100.000000", "100", 10000}};
    for (const Case& c : cases) {
        qint64 cents = -7;
        EXPECT_TRUE(CentsOf(c.text, cents)) << c.text;
        EXPECT_EQ(cents, c.cents) << c.text;
        // ShortestDecimal drops trailing zeros and a bare point ("100.000000" gives "100") but
        // keeps every significant place ("0.005").
        EXPECT_EQ(ShortestDecimal(c.text), QString(c.shortest)) << c.text;
    }
}

// Goods whose code, name or barcode would break a line of the files or
// become a '?' in the code page are refused before a byte is written,
// naming the goods; the three files stay as they were, together.
TEST(LabelFiles, GoodsTheFilesCannotCarryAreRefusedAndTheFilesStayInStep)
{
    QTemporaryDir dir;
    // Each of the three files starts as "older\r\n", so a partial write in any one of them shows
    // up.
    for (const char* name : {"Style.txt", "Price.txt", "BarCode.txt"}) {
        QFile older(dir.filePath(name));
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older\r\n");
    }
    struct Case {
        const char* what;
        bool english;
        LabelEntry bad;
    } cases[] = {
        {"a line feed in the code", false, Goods(QStringLiteral("00\n9"), QStringLiteral("梨"), "1")},
        {"a carriage return in the barcode", false, Goods("00009", QStringLiteral("梨"), "1", QStringLiteral("69\r01"))},
        {"a line separator in the name", false, Goods("00009", QStringLiteral("梨\u2028子"), "1")},
        {"a character GBK lacks in the name", false, Goods("00009", QStringLiteral("梨\u0E01"), "1")},
        {"an emoji in the barcode", false, Goods("00009", QStringLiteral("梨"), "1", QStringLiteral("69\U0001F34E"))},
        {"Chinese in the English build", true, Goods("00009", QStringLiteral("梨"), "1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The English case needs the English build, whose code page has no Chinese characters.
        BuildScope build(c.english);
        // The bad goods come last: nothing of the good ones may be written either.
        const QList<LabelEntry> list = {Goods("00123", c.english ? QStringLiteral("Apple") : QStringLiteral("苹果"), "12.5"),
                                        c.bad};
        int written = -1;
        const QString refusal = WriteLabelFiles(dir.path(), list, written);
        // The refusal must name the goods; simplified() turns the line feed in "00\n9" into a
        // space, so that case expects "00 9" in the message.
        EXPECT_TRUE(refusal.contains(c.bad.GoodsCode.simplified())) << refusal.toStdString();
        // A refusal leaves written at its starting -1.
        EXPECT_EQ(written, -1);
        for (const char* name : {"Style.txt", "Price.txt", "BarCode.txt"})
            EXPECT_EQ(ReadAll(dir.filePath(name)), QByteArray("older\r\n")) << name;
    }
    // A goods left out of the labels (no labels of it) holds nothing back.
    {
        // With Num 0 this goods gives no label, so its name, which GBK cannot encode, is never
        // checked.
        LabelEntry none = Goods("00009", QStringLiteral("梨\u0E01"), "1");
        none.Num = 0;
        int written = -1;
        EXPECT_EQ(WriteLabelFiles(dir.path(), {Goods("00123", QStringLiteral("苹果"), "12.5"), none}, written), QString());
        EXPECT_EQ(written, 1);
        // A successful write replaces the old content, and only the goods with labels appears.
        EXPECT_EQ(ReadAll(dir.filePath("Style.txt")), QByteArray("00123\r\n"));
    }
    // A file that cannot be replaced leaves the other two as they were.
    ASSERT_TRUE(QFile::remove(dir.filePath("BarCode.txt")));
    // A directory with the barcode file's name means that file cannot be replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir("BarCode.txt"));
    int written = -1;
    // The call must refuse, and Style.txt and Price.txt must still hold the previous write, so the
    // three files are replaced together or not at all.
    EXPECT_NE(WriteLabelFiles(dir.path(), {Goods("00456", QStringLiteral("桃"), "3")}, written), QString());
    EXPECT_EQ(ReadAll(dir.filePath("Style.txt")), QByteArray("00123\r\n"));
    EXPECT_EQ(ReadAll(dir.filePath("Price.txt")), QByteArray("12.5\r\n"));
    EXPECT_FALSE(ReadAll(dir.filePath("Style.txt")).contains('?'));
}
