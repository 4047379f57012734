#pragma once
// The rules of the goods record without widgets: barcode uniqueness, the
// component list, the delete, the barcode catalogue and the auxiliary
// barcodes' sheet import and export. Each runs on the connection given.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

class Connection;
class DataSet;
struct SheetData;

namespace goods {

// BarCode is another goods' main barcode (OwnGoodsNo's own row does not
// count; empty for a new goods) or any goods' auxiliary barcode.
bool BarCodeUsed(Connection& Conn, const QString& BarCode, const QString& OwnGoodsNo);

// Writes the changes made to the goods' auxiliary barcodes since Read was
// loaded: the barcodes of Read no longer among the rows of BarCodes
// (BarCode, UnitType) are deleted, the rows not in Read inserted; rows
// another workstation wrote meanwhile stay. Inside the caller's transaction
// under the goods lock. Returns the first added barcode already in use; the
// caller then rolls back. Empty when all were written.
QString WriteBarCodes(Connection& Conn, const QString& GoodsNo, const QStringList& Read, const DataSet& BarCodes);
// The barcodes of the rows of BarCodes, trimmed, empty ones left out.
QStringList BarCodesOf(const DataSet& BarCodes);

// Removes the goods with its components, auxiliary barcodes and empty stock
// rows in one transaction. False, with nothing removed, when other rows
// still refer to it; other errors pass.
bool DeleteGoods(Connection& Conn, const QString& GoodsNo);

// A row of the barcode catalogue.
struct CatalogueGoods {
    QString Barcode, GoodsName, Model, Unit, PArea;
};
// The catalogue "Data/sysgoods.mdb" of the program folder.
QString CatalogueFile();
// The catalogue row of Barcode; none when the file is missing or has no
// such row. An unreadable file throws std::runtime_error with the reason.
std::optional<CatalogueGoods> FindInCatalogue(const QString& File, const QString& Barcode);

// Auxiliary barcodes from a sheet with the columns GoodsCode, BarCode and
// UnitType (by their titles in the first row).
struct ImportResult {
    bool columnsMissing = false;
    int imported = 0;
    int unknownGoods = 0; // no goods of that code
    int usedBarCode = 0;  // a main or auxiliary barcode already, this sheet's rows included
    int badUnitType = 0;  // not 0, 1 or 2
    int skipped() const { return unknownGoods + usedBarCode + badUnitType; }
};
// Imports in one transaction under the barcode lock; errors pass with
// nothing imported.
ImportResult ImportBarCodes(Connection& Conn, const SheetData& Sheet);
// Writes every auxiliary barcode (GoodsCode, BarCode, UnitType, with a
// title row) to "辅助条码.xls" in Folder, replacing a file of that name;
// returns the file's path.
QString ExportBarCodes(const QString& Folder);

// The quick search of the goods list: " 1=1 " and, for a typed code or
// name, "contains" on it; the patterns go to Params.
QString QuickSearchCondition(const QString& Code, const QString& Name, QVariantList& Params);

} // namespace goods
