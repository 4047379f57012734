/*
 * Implements the shared frame of stock documents. Declare copies a document's captions, tables and
 * SQL keys into the TfrmRootOrderBill fields, and AddHeaderLookup and AddMemo lay out the header
 * grid. The overrides turn what a subclass fills in (headerChecks, the StockMove options, the
 * negated columns and the English texts) into validation, postings and messages. A save clears the
 * focus cell, lets the frame validate and save, then moves the grid cursor to any cell that
 * ValidateRules marked with FocusCell. Audit, un-audit and reversal each call UpdateStock only
 * when their StockMove is set.
 */
#include "stock/warehouse/RootStockOrder.h"
#include "core/WindowCatalogue.h"
#include "core/documents/OrderBillRules.h"
#include "core/documents/RootSelectOrder.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <memory>

TfrmRootStockOrder::TfrmRootStockOrder(QWidget* parent, const QString& name) : TfrmRootOrderBill(parent, name)
{
    // Print templates read the header from the second dataset.
    frDBDataSet2 = dtsMain;
}

void TfrmRootStockOrder::Declare(const Bindings& b)
{
    const QString caption = tx(b.captionZh, b.captionEn);
    setWindowTitle(caption);
    lblTitle->setText(caption);
    strMDataSQL = b.masterSql;
    strDDataSQL = b.detailSql;
    strMTableName = b.masterTable;
    strDTableName = b.detailTable;
    // Both tables are keyed by OrderNo.
    strMTableID = strDTableID = QStringLiteral("OrderNo");
    strJBBillName = b.masterTable;
    slstFieldNames = b.footer;
    // The picker key and the sum items stay private; bQueryExecute and SetOrderTotals read them.
    m_picker = b.picker;
    m_sumItems = b.sumItems;
}

QLineEdit* TfrmRootStockOrder::AddHeaderLookup(int tag, const char* editName, const char* buttonName,
                                               const QString& caption)
{
    // Assumes pnlMain's layout is a grid with six columns, holding three label-and-edit pairs per
    // row from row 2. For example, tags 3, 5 and 6 fill row 2, columns 0 to 5, and the next lookup
    // starts at row 3, column 0.
    auto* head = static_cast<QGridLayout*>(pnlMain->layout());
    auto* edit = Named<QLineEdit>(pnlMain, editName);
    edit->setProperty("tag", tag);
    auto* button = Named<QToolButton>(pnlMain, buttonName);
    button->setText(QStringLiteral("..."));
    button->setProperty("tag", tag);
    button->setFocusPolicy(Qt::NoFocus);
    auto* box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(edit, 1);
    box->addWidget(button);
    head->addWidget(new QLabel(caption, pnlMain), m_headerRow, m_headerCol);
    head->addLayout(box, m_headerRow, m_headerCol + 1);
    m_headerCol += 2;
    if (m_headerCol >= 6) {
        m_headerCol = 0;
        ++m_headerRow;
    }
    // The edit is bound to the name column that FindTagLookup gives for the tag.
    const TagLookup* t = FindTagLookup(tag);
    DataLink::bind(edit, *dtsMain, QString::fromLatin1(t->nameField));
    return edit;
}

void TfrmRootStockOrder::AddMemo()
{
    auto* head = static_cast<QGridLayout*>(pnlMain->layout());
    // The memo always starts a fresh row, so a half-filled row is closed first. Its edit spans
    // columns 1 to 5, and later header items go on the next row.
    if (m_headerCol != 0) {
        m_headerCol = 0;
        ++m_headerRow;
    }
    suidbMemo = Named<QLineEdit>(pnlMain, "suidbMemo");
    head->addWidget(new QLabel(tx("备注", "Memo"), pnlMain), m_headerRow, 0);
    head->addWidget(suidbMemo, m_headerRow, 1, 1, 5);
    ++m_headerRow;
    DataLink::bind(suidbMemo, *dtsMain, QStringLiteral("Memo"));
}

// ---- finding a document ------------------------------------------------------

void TfrmRootStockOrder::bQueryExecute()
{
    TfrmRootOrderBill::bQueryExecute();
    // The picker is created by the key Declare stored and is destroyed when w is reset. A key
    // naming a window that is not a picker returns quietly.
    std::unique_ptr<QWidget> w(WindowCatalogue::createRequired(m_picker, this));
    auto* picker = qobject_cast<TfrmRootSelectOrder*>(w.get());
    if (!picker)
        return;
    // Clears the filters so every stored document is offered.
    picker->strExplainWhere.clear();
    picker->strWhereStr = QStringLiteral(" 1=1 ");
    picker->exec();
    // The chosen number is taken before the picker is destroyed; an empty number means cancel and
    // leaves the shown note as it is.
    const QString number = std::exchange(picker->strOrderNo, QString());
    w.reset();
    if (number.isEmpty())
        return;
    strMTableIDValue = number;
    RefreshOrder();
}

// ---- validation ------------------------------------------------------------------

void TfrmRootStockOrder::Refuse(QString& ErrMsg, const QString& message, QWidget* focus)
{
    ErrMsg = message;
    ShowErrorMsg(message);
    // A null focus leaves the focus where it is.
    if (focus)
        focus->setFocus();
}

void TfrmRootStockOrder::FocusCell(int row, const QString& field)
{
    // Only records the target; SaveOrder applies it after the frame's save returns.
    m_focusRow = row;
    m_focusField = field;
}

void TfrmRootStockOrder::SaveOrder(QString& ErrMsg)
{
    // Reset first, so a cell marked by an earlier refused save does not move the cursor now.
    m_focusRow = -1;
    TfrmRootOrderBill::SaveOrder(ErrMsg);
    // A row outside the current line count is ignored. A column the grid lacks still focuses the
    // grid on that row.
    if (m_focusRow < 0 || m_focusRow >= dtsDetail->recordCount())
        return;
    dtsDetail->setRecNo(m_focusRow);
    const int col = dbgDetail->findColumn(m_focusField);
    if (col >= 0 && dbgDetail->model())
        dbgDetail->setCurrentIndex(dbgDetail->model()->index(m_focusRow, col));
    dbgDetail->setFocus();
}

// Empty by default, so a document without rules of its own passes after the date, header and lines
// checks.
void TfrmRootStockOrder::ValidateRules(DataSet&, DataSet&, QString&) {}

void TfrmRootStockOrder::ValidateOrder(DataSet& Main, DataSet& Detail, QString& ErrMsg)
{
    // Stops at the first failure, in this order: date, each headerChecks entry in turn (blank
    // after trimming counts as empty), at least one line, then the document's rules.
    ErrMsg.clear();
    if (Main.value(QStringLiteral("OrderDate")).isNull())
        return Refuse(ErrMsg, tx("开单日期不能为空！", "Billing date can not be empty!"), dbOrderDate);
    for (const HeaderCheck& c : headerChecks)
        if (Main.value(c.field).toString().trimmed().isEmpty())
            return Refuse(ErrMsg, c.message, c.focus);
    if (Detail.isEmpty())
        return Refuse(ErrMsg, Build::english() ? noLinesEn : QStringLiteral("单据明细不能为空！ "), nullptr);
    ValidateRules(Main, Detail, ErrMsg);
}

QString TfrmRootStockOrder::LineKeyField() const { return blankLineField; }

void TfrmRootStockOrder::SetOrderTotals()
{
    // A sum item is copied only when both master and lines have the column; for example, line
    // Quantity values 2 and 3 set the master's Quantity to 5.
    for (const QString& item : m_sumItems)
        if (dtsMain->findField(item) && dtsDetail->findField(item))
            dtsMain->setValue(item, dtsDetail->sum(item));
}

// ---- postings --------------------------------------------------------------------

QString TfrmRootStockOrder::PostingLineFilter() const
{
    // Without a GoodsCode column on the lines, no filter applies and the postings see every line.
    return dtsDetail->findField(QStringLiteral("GoodsCode")) ? postingFilter : QString();
}

void TfrmRootStockOrder::PostCheck(const QString&, const QDateTime&)
{
    // Audit posts all dtsDetail lines with the declared direction and cost flag.
    if (checkMove)
        UpdateStock(*dtsDetail, checkMove->inOutFlag, checkMove->updateCost);
}

void TfrmRootStockOrder::PostUnCheck(const QString&)
{
    if (unCheckMove)
        UpdateStock(*dtsDetail, unCheckMove->inOutFlag, unCheckMove->updateCost);
}

void TfrmRootStockOrder::PostRed(const QString&, const QString&, DataSet&, DataSet& RedDetail)
{
    // Reversal posts the red copy's lines, not the original's.
    if (redMove)
        UpdateStock(RedDetail, redMove->inOutFlag, redMove->updateCost);
}

QStringList TfrmRootStockOrder::RedMasterAmountFields() const { return redMasterNegated; }
QStringList TfrmRootStockOrder::RedDetailAmountFields() const { return redDetailNegated; }

QString TfrmRootStockOrder::EmptyBillText() const
{
    // The English text is used only in the English build and only when it is set; the Chinese
    // build always gets the frame's text.
    return Build::english() && !emptyBillEn.isEmpty() ? emptyBillEn : TfrmRootOrderBill::EmptyBillText();
}

QString TfrmRootStockOrder::AlreadyAuditedText() const
{
    return Build::english() && !alreadyAuditedEn.isEmpty() ? alreadyAuditedEn
                                                            : TfrmRootOrderBill::AlreadyAuditedText();
}

QString TfrmRootStockOrder::RedMemo(const QString& OrderNo) const
{
    // The English memo is the prefix, then the order number, then a closing bracket.
    if (Build::english() && !redMemoEn.isEmpty())
        return redMemoEn + OrderNo + QStringLiteral("]");
    return TfrmRootOrderBill::RedMemo(OrderNo);
}
