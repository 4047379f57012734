#pragma once
// Shared by the import tests: a target by table, one column of a query.
#include "platform/db/DefaultConnection.h"
#include "records/import/ImportRules.h"
#include "tests/support/ZipWriter.h"
#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

inline const ImportTarget& importTarget(const char* table)
{
    for (const ImportTarget& t : ImportTargets())
        if (QByteArray(t.table) == table)
            return t;
    throw std::logic_error("no target");
}

// The first column of every row, "NULL" for a null.
inline QStringList queryColumn(const QString& sql)
{
    QStringList out;
    DbResult q = Db().select(sql);
    while (q.next())
        out << (q.isNull(0) ? QStringLiteral("NULL") : q.value(0).toString());
    return out;
}

inline QByteArray sheetXml(const QStringList& rowsXml)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
           "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
        + rowsXml.join("").toUtf8() + "</sheetData></worksheet>";
}

// A workbook of one sheet of inline strings (WriteSheet), the first row
// naming the columns.
inline void writeSheet(const QString& file, const QList<QStringList>& rows, const QString& sheetName = "表")
{
    ASSERT_TRUE(WriteSheet(file, rows, sheetName));
}

// A workbook of two sheets: goods, then an empty one; shared and inline
// strings, a number, a date style, a boolean; one part stored, the rest deflated.
inline void writeXlsx(const QString& file)
{
    ZipWriter z;
    z.add("[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>", false);
    z.add("xl/workbook.xml",
          "<?xml version=\"1.0\"?><workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
          "relationships\"><sheets><sheet name=\"商品\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"空\" sheetId=\"2\" "
          "r:id=\"rId2\"/></sheets></workbook>",
          true);
    z.add("xl/_rels/workbook.xml.rels",
          "<?xml version=\"1.0\"?><Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
          "<Relationship Id=\"rId2\" Target=\"/xl/worksheets/sheet2.xml\"/></Relationships>",
          true);
    z.add("xl/sharedStrings.xml",
          "<?xml version=\"1.0\"?><sst><si><t>商品编号</t></si><si><t>商品名称</t></si><si><r><t>条形</t></r><r><t>码</t></r>"
          "</si><si><t>参考售价</t></si><si><t>停用</t></si><si><t>G1</t></si><si><t>苹果</t></si></sst>",
          true);
    z.add("xl/styles.xml",
          "<?xml version=\"1.0\"?><styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"yyyy/m/d\"/></numFmts>"
          "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"22\"/></cellXfs></styleSheet>",
          true);
    z.add("xl/worksheets/sheet1.xml",
          sheetXml({"<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c>"
                    "<c r=\"D1\" t=\"s\"><v>3</v></c><c r=\"E1\" t=\"s\"><v>4</v></c><c r=\"F1\" t=\"inlineStr\"><is><t>日期</t></is></c>"
                    "<c r=\"H1\" t=\"s\"><v>1</v></c></row>",
                    "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>5</v></c><c r=\"B2\" t=\"s\"><v>6</v></c><c r=\"C2\"><v>13800138000</v></c>"
                    "<c r=\"D2\"><v>12.5</v></c><c r=\"E2\" t=\"b\"><v>1</v></c><c r=\"F2\" s=\"1\"><v>45356</v></c>"
                    "<c r=\"G2\" s=\"2\"><v>45356.5</v></c></row>",
                    "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>G2</t></is></c><c r=\"B4\" t=\"inlineStr\"><is><t>梨</t></is></c>"
                    "<c r=\"E4\" t=\"b\"><v>0</v></c></row>"}),
          false);
    z.add("xl/worksheets/sheet2.xml", sheetXml({}), true);
    ASSERT_TRUE(z.write(file));
}

