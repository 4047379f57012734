// The sheet reader: the first sheet by position of .xls and .xlsx files
// written by other programs, every cell as text.
#include "platform/io/SheetReader.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Builds the fixture path from this source file's directory as given by __FILE__, so the tests
// read the workbooks that sit beside it.
QString sheetFixture(const char* name)
{
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("fixtures/") + QLatin1String(name));
}
} // namespace

// Both workbooks must give the same eight rows of text, header included. Each row is padded to the
// sheet width, and a row keeps its number in the source, so the last one is 8.
TEST(SheetReader, BothFormatsGiveTheFirstSheetAsText)
{
    const std::vector<QStringList> expected{
        {"GoodsCode", "BarCode", "UnitType"}, {"00001", "690000000001", "0"}, {"NOPE", "690000000002", "0"},
        {"00002", "6901", "0"},               {"00002", "690000000003", "1"}, {"00003", "690000000003", "2"},
        {"00003", "690000000004", "5"},       {"00001", "A-77", "2"}};
    for (const char* file : {"barcodes.xls", "barcodes.xlsx"}) {
        SCOPED_TRACE(file);
        const SheetData s = ReadFirstSheet(sheetFixture(file));
        EXPECT_EQ(s.name, "辅助条码"); // the first by position, not the open tab
        std::vector<QStringList> rows;
        for (const SourceRow& r : s.rows)
            rows.push_back(r.texts(s.width));
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(s.rows.back().number, 8);
    }
}

// Whole values lose the decimal point, a 13-digit barcode stays whole, and only very large values
// such as 1.25e20 switch to exponent form.
TEST(SheetReader, NumbersAreWrittenInTheirShortestForm)
{
    struct Case {
        double value;
        const char* text;
    } cases[] = {{3.0, "3"}, {-2, "-2"}, {0.5, "0.5"}, {6901234567890.0, "6901234567890"}, {1.25e20, "1.25e+20"}};
    for (const Case& c : cases)
        EXPECT_EQ(SheetNumberText(c.value), c.text);
}

// Plain text named .xls, the first half of a real .xlsx, and a file that does not exist must all
// throw SheetError rather than return an empty sheet.
TEST(SheetReader, WhatIsNoWorkbookIsRefused)
{
    QTemporaryDir dir;
    const QString junk = dir.filePath("junk.xls");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook at all");
    f.close();
    const QString cut = dir.filePath("cut.xlsx");
    QFile whole(sheetFixture("barcodes.xlsx"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile part(cut);
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    // Writing half the bytes yields a workbook whose archive is cut off partway through.
    part.write(whole.read(whole.size() / 2));
    part.close();
    for (const QString& file : {junk, cut, dir.filePath("missing.xls")}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_THROW(ReadFirstSheet(file), SheetError);
    }
}
