/*
 * Turns the first worksheet of an Excel file into lines of the open document. LineSheet maps each
 * import column to its header position by caption and keeps the rows below that carry a goods
 * code. ImportRow reads one such row by column, as text, as a number or as the price for the
 * window's side. The window's import resolves each code to a goods number through one batched
 * server lookup and may add unknown goods through AddImportedGoods. It then fills a line from the
 * goods and lays the sheet's values over it, while printing sorts the lines by the report's
 * StortStr variable and then restores SerialNo order.
 */
#include "core/documents/LineImport.h"
#include "core/data/BusinessHelpers.h"
#include "core/data/DataSetUtils.h"
#include "core/data/Numbering.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/documents/RootOrderBill.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/io/SheetReader.h"
#include "platform/report/Report.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QAction>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QScopeGuard>
#include <QToolBar>

// ---- the sheet --------------------------------------------------------------

QString ImportCaption(ImportColumn column)
{
    // A caption that is empty in the running build, as the Chinese side of the two price columns,
    // leaves that column unmapped in LineSheet.
    switch (column) {
    case ImportColumn::Code: return tx("商品编号", "Code");
    case ImportColumn::Name: return tx("商品名称", "Name");
    case ImportColumn::BaseUnit: return tx("基本单位", "Basic Unit");
    case ImportColumn::Model: return tx("规格", "Model");
    case ImportColumn::Quantity: return tx("数量", "Quantity");
    case ImportColumn::Price: return tx("单价", "Price");
    case ImportColumn::SellingPrice: return tx("", "Selling Price");
    case ImportColumn::PurchasePrice: return tx("", "Purchase Price");
    case ImportColumn::Discount: return tx("折扣", "Discount");
    case ImportColumn::TaxRate: return tx("税率", "Tax Rate");
    case ImportColumn::Memo: return tx("备注", "Memo");
    case ImportColumn::CheckQuantity: return tx("盘点数量", "Check Quantity");
    }
    return QString();
}

LineSheet::LineSheet(const SheetData& sheet)
{
    // -1 marks every column absent until a header cell matches it, so an empty sheet ends with no
    // columns and no rows.
    m_positions.fill(-1);
    if (sheet.rows.empty())
        return;
    const QStringList head = sheet.rows.front().texts();
    for (size_t i = 0; i < m_positions.size(); ++i) {
        const QString caption = ImportCaption(ImportColumn(i));
        // The inner loop stops at the first match, so of two equal captions the leftmost wins; an
        // empty caption is never compared and its column stays at -1.
        for (int c = 0; c < head.size() && !caption.isEmpty(); ++c)
            if (head[c].trimmed().compare(caption, Qt::CaseInsensitive) == 0) {
                m_positions[i] = c;
                break;
            }
    }
    // Without a Code column no row is kept, and btAAClick then reports the missing column.
    const int code = position(ImportColumn::Code);
    if (code < 0)
        return;
    const QString total = tx("合计", "Total");
    // Row 0 is the header; a row whose code cell is blank, or equals the total caption in any case
    // (a trailing "TOTAL" row, say), is dropped.
    for (size_t r = 1; r < sheet.rows.size(); ++r) {
        const QString value = sheet.rows[r].value(code).trimmed();
        if (!value.isEmpty() && value.compare(total, Qt::CaseInsensitive) != 0)
            m_rows.push_back(sheet.rows[r]);
    }
}

QString LineSheet::cell(int row, ImportColumn column) const
{
    const int c = position(column);
    return c < 0 ? QString() : m_rows[size_t(row)].value(c);
}

bool ImportRow::has(ImportColumn column) const { return m_sheet.has(column); }

QString ImportRow::text(ImportColumn column) const { return m_sheet.cell(m_row, column); }

QString ImportRow::code() const { return text(ImportColumn::Code).trimmed(); }

std::optional<double> ImportRow::number(ImportColumn column) const
{
    bool ok = false;
    const double v = text(column).trimmed().toDouble(&ok); // C locale: "1.5" everywhere
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<double> ImportRow::price(LineSide side) const
{
    // The fallback to Price is chosen by the column's presence, not by the cell: on a sales window
    // whose sheet has both "Selling Price" and "Price", a blank Selling Price cell gives no price
    // rather than the Price cell.
    const ImportColumn own = side == LineSide::Sales      ? ImportColumn::SellingPrice
                             : side == LineSide::Purchase ? ImportColumn::PurchasePrice
                                                          : ImportColumn::Price;
    if (has(own))
        return number(own);
    return number(ImportColumn::Price);
}

QHash<QString, QString> LineSheet::knownGoods(Connection& Conn) const
{
    // All codes go to the server in one query as a compact JSON array bound to a single parameter
    // and expanded there into rows; the citext cast makes the match ignore case, and a code with
    // no goods gets no entry.
    QJsonArray codes;
    for (int r = 0; r < rowCount(); ++r)
        codes.append(row(r).code());
    // Each goods under the code as the sheet gives it: the server alone
    // says which codes are the same.
    QHash<QString, QString> out;
    DbResult q = Conn.select(QStringLiteral("SELECT k.k, g.GoodsNo FROM json_array_elements_text(CAST(? AS json)) AS k(k) "
                                            "JOIN JBGoods g ON g.GoodsCode = CAST(k.k AS citext)"),
                             {QString::fromUtf8(QJsonDocument(codes).toJson(QJsonDocument::Compact))});
    while (q.next())
        out.insert(q.value(0).toString(), q.value(1).toString());
    return out;
}

QString AddImportedGoods(Connection& Conn, const QString& Code, const QString& Name, const QString& BaseUnit,
                         const QString& Model)
{
    // The transaction and the lock are taken before the re-check, so the check, the new key and
    // the insert run with no other writer of the goods tables in between.
    Transaction t(Conn);
    LockGoodsTables(Conn);
    // Another workstation may have added the code since the caller looked.
    const QVariant known = Conn.scalar(QStringLiteral("SELECT GoodsNo FROM JBGoods WHERE GoodsCode = ?"), {Code});
    // An existing goods is returned with nothing inserted; the commit only ends the transaction.
    if (known.isValid()) {
        t.commit();
        return known.toString();
    }
    QString goodsNo;
    // GetNewTableNo writes the next GoodsNo, six wide, into goodsNo.
    GetNewTableNo(Conn, QStringLiteral("JBGoods"), QStringLiteral("GoodsNo"), 6, goodsNo);
    Conn.exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, Model, StopFlag, DiscountFlag, "
                             "CombineFlag, StoreFlag) VALUES (:GoodsNo, :GoodsCode, :GoodsName, :BaseUnit, :Model, 0, 0, 0, 0)"),
              QVariantMap{{QStringLiteral("GoodsNo"), goodsNo},
                          {QStringLiteral("GoodsCode"), Code},
                          {QStringLiteral("GoodsName"), Name},
                          {QStringLiteral("BaseUnit"), BaseUnit},
                          {QStringLiteral("Model"), Model}});
    // The commit is reached only after the insert has run.
    t.commit();
    return goodsNo;
}

// ---- the window -------------------------------------------------------------

void TfrmRootOrderBill::buildLineImport()
{
    // The head's other button becomes Import; its toolbar action is found through the widget btAA
    // it shows and is made visible.
    bOtherA->setIconText(tx("导入", "Import"));
    for (QAction* a : suitbHead->actions())
        if (suitbHead->widgetForAction(a) == btAA)
            a->setVisible(true);
    connect(bOtherA, &QAction::triggered, this, [this] { GuardedAction([this] { btAAClick(); }); });

    // Search Goods goes into the detail menu with Ctrl+F, scoped to this window and its children.
    NQGoods = suiDetailMenu->addAction(tx("查找商品", "Search Goods"));
    NQGoods->setObjectName(QStringLiteral("NQGoods"));
    NQGoods->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    NQGoods->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    NQGoods->setVisible(false);
    addAction(NQGoods);
    connect(NQGoods, &QAction::triggered, this, [this] { GuardedAction([this] { NQGoodsClick(); }); });
}

void TfrmRootOrderBill::btAAClick()
{
    // An enabled Save button is the test that the bill is in edit state.
    if (!bSave->isEnabled()) {
        ShowErrorMsg(tx("非编辑状态，不能导入！", "The bill is not in editor state! You can't import!"));
        return;
    }
    const QString file = prompt::openFile(tx("导入", "Import"), QString(), tx("Excel 文件 (*.xls *.xlsx)", "Excel files (*.xls *.xlsx)"));
    // A cancelled dialog gives an empty name; a file that no longer exists also ends the import
    // without a message.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    // The sheet is built inside the try, so a SheetError ends the import with its message and the
    // lines untouched.
    std::optional<LineSheet> sheet;
    try {
        sheet.emplace(ReadFirstSheet(file)); // read whole: the file is closed again here
    } catch (const SheetError& e) {
        ShowErrorMsg(e.message());
        return;
    }
    if (!sheet->has(ImportColumn::Code)) {
        ShowErrorMsg(tx("文件中没有“商品编号”列！", "There is no column \"Code\" in the file!"));
        return;
    }
    // The right to add goods in the goods window decides whether any unknown code may be added at
    // all.
    const bool mayAdd = CheckRight(Ctx.CurUserNo, QStringLiteral("frmGoodsInfo"), QStringLiteral("bAdd"));
    // Codes are resolved once before the loop; known then grows as goods are added.
    QHash<QString, QString> known = sheet->knownGoods(Db());
    bool added = false;
    QStringList skipped;
    try {
        // The detail's controls stay off for the whole loop and come back when off leaves scope,
        // also when a DbError leaves the block.
        ControlsDisabled off(*dtsDetail);
        // Existing lines are cleared first, so an import replaces the lines rather than appending
        // to them.
        ClearDataSet(*dtsDetail);
        for (int r = 0; r < sheet->rowCount(); ++r) {
            const ImportRow row = sheet->row(r);
            QString goodsNo = known.value(row.code());
            // A code an earlier row added, as the server compares codes.
            if (goodsNo.isEmpty() && added)
                goodsNo = Db().scalar(QStringLiteral("SELECT GoodsNo FROM JBGoods WHERE GoodsCode = ?"), {row.code()})
                              .toString();
            // Only who may add goods is asked; a goods needs its name.
            if (goodsNo.isEmpty() && mayAdd && !row.text(ImportColumn::Name).trimmed().isEmpty()
                && AskYesNo(row.code() + tx("不存在，是否需要自动添加？", "doesn't exist,if it need to add automatically?"))) {
                // AddImportedGoods may hand back the GoodsNo of a goods another workstation added
                // meanwhile, and that is used as well.
                AddImportGoods(row, goodsNo);
                if (!goodsNo.isEmpty()) { // a later row of the same code takes it without a question
                    known.insert(row.code(), goodsNo);
                    added = true;
                }
            }
            // A code left unresolved, whether declined, not allowed or without a name, is listed
            // once per row and shown at the end.
            if (goodsNo.isEmpty()) {
                skipped << row.code();
                continue;
            }
            dtsDetail->append();
            // The line is filled from the goods first, so the sheet's values overwrite the goods'
            // defaults and not the reverse.
            FillGoods(goodsNo, QString());
            ImportLineValues(row, *dtsDetail);
        }
        AddBlankRows(*dtsDetail, 30);
    } catch (const DbError& e) {
        // A goods that could not be added ends the import; the lines read so far stay, unsaved.
        RethrowIfSessionLost(e);
        ShowErrorMsg(e.message());
        return;
    }
    if (!skipped.isEmpty())
        ShowInfoMsg(tx("以下商品编号未导入：", "These codes were not imported: ") + skipped.join(QStringLiteral(", ")));
}

void TfrmRootOrderBill::ImportLineValues(const ImportRow& Row, DataSet& Lines)
{
    // put writes only to fields the line dataset has, putting the record into edit first; any
    // other name is ignored.
    auto put = [&Lines](const char* name, const QVariant& value) {
        if (Field* f = Lines.findField(QLatin1String(name))) {
            EditRecord(Lines);
            f->setValue(value);
        }
    };
    // A missing, blank or non-numeric cell writes nothing, so the value FillGoods gave, such as
    // its price, stays.
    auto putNumber = [&put](const char* name, std::optional<double> value) {
        if (value)
            put(name, *value);
    };
    auto putText = [&put, &Row](const char* name, ImportColumn column) {
        if (Row.has(column))
            put(name, Row.text(column));
    };
    // The stock check window takes only the check quantity, into RealQuantity, and the memo.
    if (objectName() == QLatin1String("frmCKCheck")) {
        putNumber("RealQuantity", Row.number(ImportColumn::CheckQuantity));
        putText("Memo", ImportColumn::Memo);
        return;
    }
    putNumber("Quantity", Row.number(ImportColumn::Quantity));
    putNumber("Price", Row.price(LineSideOf(objectName())));
    putNumber("Discount", Row.number(ImportColumn::Discount));
    putNumber("TaxRate", Row.number(ImportColumn::TaxRate));
    putText("Memo", ImportColumn::Memo);
}

void TfrmRootOrderBill::AddImportGoods(const ImportRow& Row, QString& GoodsNo)
{
    // An empty name adds nothing and leaves GoodsNo as the caller passed it.
    const QString name = Row.text(ImportColumn::Name).trimmed();
    if (name.isEmpty())
        return;
    GoodsNo = AddImportedGoods(Db(), Row.code(), name, Row.text(ImportColumn::BaseUnit).trimmed(),
                               Row.text(ImportColumn::Model).trimmed());
}

void TfrmRootOrderBill::NQGoodsClick()
{
    // The search needs an open dataset with both a code and a name field.
    if (!dtsDetail->active() || !dtsDetail->findField(QStringLiteral("GoodsCode"))
        || !dtsDetail->findField(QStringLiteral("GoodsName")))
        return;
    const std::optional<QString> text = prompt::input(tx("查询商品", "Search Goods"),
                                                      tx("请输入要查询的商品编号或名称", "Please input goods code or name"));
    if (!text || text->isEmpty())
        return;
    // The code is tried first; the name only when no line has that code.
    if (!dtsDetail->locate(QStringLiteral("GoodsCode"), *text))
        dtsDetail->locate(QStringLiteral("GoodsName"), *text);
}

// ---- print order of the lines -------------------------------------------------

void TfrmRootOrderBill::PrintMenuClick(QAction* Sender)
{
    // The guard restores the line order after the base print returns or throws, but only when
    // frDBDataSet1Open ran, which m_printOpened records.
    const auto closed = qScopeGuard([this] {
        if (m_printOpened)
            frDBDataSet1Close();
    });
    TfrmRootOrder::PrintMenuClick(Sender);
}

void TfrmRootOrderBill::SetReportVariables(report::Report& report)
{
    TfrmRootOrder::SetReportVariables(report);
    frDBDataSet1Open(report);
}

void TfrmRootOrderBill::frDBDataSet1Open(const report::Report& report)
{
    // The flag is set before the early returns, so the close step restores SerialNo order even
    // when no sort was applied.
    m_printOpened = true;
    const QString order = report.layout().variable(QStringLiteral("StortStr")).trimmed();
    if (order.isEmpty() || !dtsDetail->active())
        return;
    // Only an order of the lines' own columns; another prints as they stand.
    try {
        dtsDetail->setSort(order);
    } catch (const DataSetError&) {
    }
}

void TfrmRootOrderBill::frDBDataSet1Close()
{
    m_printOpened = false;
    // Without a SerialNo field the lines keep whatever order the print left.
    if (dtsDetail->active() && dtsDetail->findField(QStringLiteral("SerialNo")))
        dtsDetail->setSort(QStringLiteral("SerialNo"));
}
