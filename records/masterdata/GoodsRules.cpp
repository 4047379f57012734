/*
 * Implements the goods rules that need no widgets: barcode checks, the auxiliary-barcode write of
 * a save, the goods delete, the catalogue lookup, and the sheet import, the export and the
 * quick-search condition. Most run on the Connection given; FindInCatalogue opens its own
 * read-only SQLite connection to the catalogue file, and ExportBarCodes opens its DataSet without
 * one. BarCodeUsed is the uniqueness test that WriteBarCodes and ImportBarCodes consult before
 * each insert.
 */
#include "records/masterdata/GoodsRules.h"
#include "core/data/BusinessHelpers.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/printing/XlsExport.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/io/SheetReader.h"
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <stdexcept>

namespace goods {

bool BarCodeUsed(Connection& Conn, const QString& BarCode, const QString& OwnGoodsNo)
{
    // IS DISTINCT FROM treats NULL as a value, so an empty OwnGoodsNo, bound as NULL, makes every
    // main barcode count, while a key leaves out only that goods' own row; the auxiliary table
    // counts for every goods, the caller's included. A row found makes the scalar valid.
    return Conn.scalar(QStringLiteral("SELECT 1 FROM JBGoods WHERE BarCode = ? AND GoodsNo IS DISTINCT FROM ? "
                                      "UNION ALL SELECT 1 FROM JBGoodsBarCode WHERE BarCode = ? LIMIT 1"),
                       {BarCode, OwnGoodsNo.isEmpty() ? QVariant() : QVariant(OwnGoodsNo), BarCode})
        .isValid();
}

QStringList BarCodesOf(const DataSet& BarCodes)
{
    QStringList out;
    // An inactive dataset gives an empty list; whitespace-only codes are dropped.
    if (!BarCodes.active())
        return out;
    const int bar = BarCodes.fieldIndex(QStringLiteral("BarCode"));
    for (int row = 0; row < BarCodes.recordCount(); ++row)
        if (const QString code = BarCodes.valueAt(row, bar).toString().trimmed(); !code.isEmpty())
            out << code;
    return out;
}

QString WriteBarCodes(Connection& Conn, const QString& GoodsNo, const QStringList& Read, const DataSet& BarCodes)
{
    // Read came from the server as it is stored: a code not on the list as
    // it reads was removed or typed otherwise, and goes before the list's
    // codes are written (the server refuses a code it takes for another's).
    const QStringList now = BarCodesOf(BarCodes);
    // Example: Read {A, B} and rows now {B, C}: A is deleted, B is skipped below as already
    // stored, and C is checked and inserted.
    for (const QString& gone : Read)
        if (!now.contains(gone))
            Conn.exec(QStringLiteral("DELETE FROM JBGoodsBarCode WHERE GoodsNo = ? AND BarCode = ?"), {GoodsNo, gone});
    // An inactive dataset gives an empty now list, so every code of Read has just been deleted and
    // nothing is inserted.
    if (!BarCodes.active())
        return {};
    const int bar = BarCodes.fieldIndex(QStringLiteral("BarCode")), unit = BarCodes.fieldIndex(QStringLiteral("UnitType"));
    for (int row = 0; row < BarCodes.recordCount(); ++row) {
        const QString code = BarCodes.valueAt(row, bar).toString().trimmed();
        if (code.isEmpty() || Read.contains(code))
            continue;
        // The first code in use ends the loop with the earlier deletes and inserts still pending;
        // returning it leaves the rollback to the caller.
        if (BarCodeUsed(Conn, code, GoodsNo))
            return code;
        // UnitType is read as an integer, so an empty or non-numeric cell gives 0.
        Conn.exec(QStringLiteral("INSERT INTO JBGoodsBarCode (GoodsNo, BarCode, UnitType) VALUES (?, ?, CAST(? AS smallint))"),
                  {GoodsNo, code, BarCodes.valueAt(row, unit).toInt()});
    }
    return {};
}

bool DeleteGoods(Connection& Conn, const QString& GoodsNo)
{
    try {
        Transaction t(Conn);
        // The dependent rows go first and the goods row last, all in one transaction that commits
        // only after the last delete.
        Conn.exec(QStringLiteral("DELETE FROM JBGoodsCombine WHERE GoodsNo = ?"), {GoodsNo});
        Conn.exec(QStringLiteral("DELETE FROM JBGoodsBarCode WHERE GoodsNo = ?"), {GoodsNo});
        // Only stock rows with zero or null quantity go; a row with stock left stays, and with it
        // the book rows below.
        Conn.exec(QStringLiteral("DELETE FROM CKCurrStore WHERE GoodsNo = ? AND coalesce(Quantity, 0) = 0"), {GoodsNo});
        // With no stock left, what the stock's book holds of the goods adds
        // up to nothing: it goes with them (a document naming the goods
        // still refuses the delete).
        Conn.exec(QStringLiteral("DELETE FROM CKStockBook b WHERE b.GoodsNo = ? "
                                 "AND NOT EXISTS (SELECT 1 FROM CKCurrStore c WHERE c.GoodsNo = b.GoodsNo)"),
                  {GoodsNo});
        Conn.exec(QStringLiteral("DELETE FROM JBGoods WHERE GoodsNo = ?"), {GoodsNo});
        t.commit();
        return true;
    } catch (const DbError& e) {
        // SQLSTATE 23503 is the standard foreign-key violation: the goods is still referenced and
        // the result is false; any other error is rethrown.
        if (e.sqlState() == QLatin1String("23503"))
            return false;
        throw;
    }
}

QString CatalogueFile() { return ProgramFolder() + QStringLiteral("/Data/sysgoods.mdb"); }

std::optional<CatalogueGoods> FindInCatalogue(const QString& File, const QString& Barcode)
{
    if (!QFileInfo::exists(File))
        return std::nullopt;
    // A new connection name per call keeps each lookup from sharing or replacing a registered
    // connection.
    const QString name = QStringLiteral("sysgoods-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::optional<CatalogueGoods> found;
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(File);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT Barcode, GoodsName, Model, Unit, PArea FROM xtgoods WHERE Barcode = ?"));
            q.addBindValue(Barcode);
            // Only the first matching row is taken.
            if (!q.exec())
                error = q.lastError().text();
            else if (q.next())
                found = CatalogueGoods{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                       q.value(3).toString(), q.value(4).toString()};
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // The error is thrown only after the connection is removed, so a failed open or query leaves
    // no registered connection behind.
    if (!error.isEmpty())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(File, error).toStdString());
    return found;
}

ImportResult ImportBarCodes(Connection& Conn, const SheetData& Sheet)
{
    ImportResult r;
    int code = -1, bar = -1, unit = -1;
    if (!Sheet.rows.empty()) {
        const QStringList titles = Sheet.rows.front().texts();
        // Titles match case-insensitively after trimming, and the first column of each title wins.
        for (int i = 0; i < titles.size(); ++i) {
            const QString t = titles[i].trimmed();
            if (t.compare(QLatin1String("GoodsCode"), Qt::CaseInsensitive) == 0 && code < 0)
                code = i;
            else if (t.compare(QLatin1String("BarCode"), Qt::CaseInsensitive) == 0 && bar < 0)
                bar = i;
            else if (t.compare(QLatin1String("UnitType"), Qt::CaseInsensitive) == 0 && unit < 0)
                unit = i;
        }
    }
    // An empty sheet or a missing title returns before the transaction starts.
    if (code < 0 || bar < 0 || unit < 0) {
        r.columnsMissing = true;
        return r;
    }
    // Every check and insert runs in this one transaction after LockGoodsTables; an error leaves
    // the loop before the commit.
    Transaction t(Conn);
    LockGoodsTables(Conn);
    // Row 0 is the title row, so the data starts at index 1.
    for (size_t i = 1; i < Sheet.rows.size(); ++i) {
        const SourceRow& row = Sheet.rows[i];
        const QString goodsCode = row.value(code).trimmed();
        const QString barCode = row.value(bar).trimmed();
        const QString unitText = row.value(unit).trimmed();
        if (goodsCode.isEmpty() && barCode.isEmpty() && unitText.isEmpty())
            continue; // a blank row of the sheet
        // The tests run in a fixed order and each failing row is counted once, under the first
        // test it fails.
        const QVariant goodsNo = Conn.scalar(QStringLiteral("SELECT GoodsNo FROM JBGoods WHERE GoodsCode = ?"), {goodsCode});
        if (!goodsNo.isValid()) {
            ++r.unknownGoods;
            continue;
        }
        bool ok = false;
        const int unitType = unitText.toInt(&ok);
        // Example: "1" passes, while "3", "-1" and "x" each count as a bad unit type.
        if (!ok || unitType < 0 || unitType > 2) {
            ++r.badUnitType;
            continue;
        }
        // An empty barcode counts as used; earlier rows of this sheet are already inserted in this
        // transaction, so a repeat within the sheet also counts as used.
        if (barCode.isEmpty() || BarCodeUsed(Conn, barCode, QString())) {
            ++r.usedBarCode;
            continue;
        }
        Conn.exec(QStringLiteral("INSERT INTO JBGoodsBarCode (GoodsNo, BarCode, UnitType) VALUES (?, ?, CAST(? AS smallint))"),
                  {goodsNo, barCode, unitType});
        ++r.imported;
    }
    t.commit();
    return r;
}

QString ExportBarCodes(const QString& Folder)
{
    const QString file = QDir(Folder).filePath(QStringLiteral("辅助条码.xls"));
    DataSet ds;
    // Quoted names: the title row reads as the import expects it.
    ds.open(QStringLiteral("SELECT b.GoodsCode AS \"GoodsCode\", a.BarCode AS \"BarCode\", a.UnitType AS \"UnitType\" "
                           "FROM JBGoodsBarCode a "
                           "LEFT JOIN JBGoods b ON a.GoodsNo = b.GoodsNo ORDER BY b.GoodsCode, a.BarCode"));
    DataSetToXls(file, true, ds);
    return file;
}

QString QuickSearchCondition(const QString& Code, const QString& Name, QVariantList& Params)
{
    // " 1=1 " lets each test start with And. Both patterns are escaped by LikeEscape and wrapped
    // in %, so "A1" matches any code containing A1; the parameters are appended code first, then
    // name, in the order of the ? marks.
    QString where = QStringLiteral(" 1=1 ");
    if (!Code.isEmpty()) {
        where += QStringLiteral(" And GoodsCode like ? ");
        Params << QLatin1Char('%') + LikeEscape(Code) + QLatin1Char('%');
    }
    if (!Name.isEmpty()) {
        where += QStringLiteral(" And GoodsName like ? ");
        Params << QLatin1Char('%') + LikeEscape(Name) + QLatin1Char('%');
    }
    return where;
}

} // namespace goods
