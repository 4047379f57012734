#pragma once
// Document lines from a worksheet, without widgets: the sheet's columns by
// their captions in the build's language, the rows that name a goods, and a
// goods record added for an unknown code.
#include "core/documents/LineArithmetic.h"
#include "platform/io/ImportSource.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class Connection;
struct SheetData;

// The columns the import reads (English captions in brackets): 商品编号
// (Code), 商品名称 (Name), 基本单位 (Basic Unit), 规格 (Model), 数量
// (Quantity), 单价 (Price), Selling Price and Purchase Price (English sheets
// only), 折扣 (Discount), 税率 (Tax Rate), 备注 (Memo), 盘点数量 (Check Quantity).
enum class ImportColumn {
    Code,
    Name,
    BaseUnit,
    Model,
    Quantity,
    Price,
    SellingPrice,
    PurchasePrice,
    Discount,
    TaxRate,
    Memo,
    CheckQuantity,
};
// The caption in the build's language; empty for a column that build's
// sheets do not have.
QString ImportCaption(ImportColumn column);

class LineSheet;

// One goods row of the sheet.
class ImportRow {
public:
    ImportRow(const LineSheet& sheet, int row) : m_sheet(sheet), m_row(row) {}
    bool has(ImportColumn column) const;
    // The cell as the sheet holds it; empty when the sheet lacks the column.
    QString text(ImportColumn column) const;
    // The cell as a number (read the same in every locale); none when the
    // column is missing, the cell empty or not a number.
    std::optional<double> number(ImportColumn column) const;
    // The price for a window of that side: on English sheets "Selling Price"
    // (sales side) or "Purchase Price" (purchase side) before "Price".
    std::optional<double> price(LineSide side) const;
    // The goods code, trimmed.
    QString code() const;

private:
    const LineSheet& m_sheet;
    int m_row;
};

// The first row of the sheet gives the captions (trimmed, case ignored, the
// first of two equal ones counts); the rows below with a goods code are the
// goods rows, the total row ("合计", "Total") left out. Captions and the
// total row are those of the build in force when the sheet is made.
class LineSheet {
public:
    explicit LineSheet(const SheetData& sheet);
    bool has(ImportColumn column) const { return position(column) >= 0; }
    int rowCount() const { return int(m_rows.size()); }
    ImportRow row(int i) const { return ImportRow(*this, i); }
    // The goods on file for the rows' codes: GoodsNo by the code as the
    // row gives it (codes are unique without regard to case, as the server
    // compares them).
    QHash<QString, QString> knownGoods(Connection& Conn) const;

private:
    friend class ImportRow;
    int position(ImportColumn column) const { return m_positions[size_t(column)]; }
    QString cell(int row, ImportColumn column) const;

    std::array<int, size_t(ImportColumn::CheckQuantity) + 1> m_positions; // -1: not in the sheet
    std::vector<SourceRow> m_rows;
};

// A goods record for a code that is not on file: GoodsNo the next six-digit
// key, the code, name, base unit and model given, StopFlag, DiscountFlag,
// CombineFlag and StoreFlag 0. Keyed and written in one transaction under
// the goods lock, so two workstations never take one key; a code another
// workstation added meanwhile is not added again, its GoodsNo is returned.
// Returns the goods' number; errors pass with nothing written.
QString AddImportedGoods(Connection& Conn, const QString& Code, const QString& Name, const QString& BaseUnit,
                         const QString& Model);
