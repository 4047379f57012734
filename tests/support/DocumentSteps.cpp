/*
 * Test steps that work document windows as a user would: choosing in modal pickers, using the
 * header menu, discarding, typing lines, choosing units, making a stock note from an order and
 * paying a note. Each onModal handler is registered before the step that opens its dialog, e.g.
 * pickDocument before btSelectOrder is clicked. A choice that cannot be made is reported through
 * gtest, and the dialog is closed with its quit button so the test goes on.
 */
#include "tests/support/DocumentSteps.h"
#include "core/documents/RootOrder.h"
#include "core/windows/Select.h"
#include "core/documents/RootSelectOrder.h"
#include "documents/payments/PayDocument.h"
#include "documents/payments/SelectPayDetail.h"
#include "stock/warehouse/StockNote.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowDriver.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The values of a column over the rows of a list (what the user reads).
QStringList valuesOf(const DataSet& d, const QString& field)
{
    QStringList out;
    // A field the list lacks gives index -1, which ends the loop at once and yields an empty list.
    const int c = d.fieldIndex(field);
    for (int r = 0; c >= 0 && r < d.recordCount(); ++r)
        out << d.valueAt(r, c).toString();
    return out;
}

// An empty value means choosing nothing. A value not listed adds a failure naming what was listed.
// In both cases the dialog is quit. The row index is taken from the data set and used as the grid
// row.
void chooseRow(QWidget* w, DBGrid* grid, const DataSet& list, const QString& field, const QString& value,
               const char* select, const char* quit)
{
    const QStringList values = valuesOf(list, field);
    if (value.isEmpty()) {
        clickButton(w, QString::fromLatin1(quit));
        return;
    }
    const int row = values.indexOf(value);
    if (row < 0) {
        ADD_FAILURE() << w->objectName().toStdString() << " lists no " << value.toStdString() << " ("
                      << values.join(", ").toStdString() << ")";
        clickButton(w, QString::fromLatin1(quit));
        return;
    }
    clickRow(grid, row);
    clickButton(w, QString::fromLatin1(select));
}
} // namespace

void pickDocument(const QString& picker, const QString& number, QStringList* listed,
                  std::function<void(QWidget*)> first)
{
    // Captures by value because the handler runs later, when the picker opens. listed holds the
    // rows shown before any status change.
    onModal(picker, [=](QWidget* w) {
        if (first)
            first(w);
        auto* p = qobject_cast<TfrmRootSelectOrder*>(w);
        ASSERT_NE(p, nullptr) << picker.toStdString() << " is no document picker";
        const QString key = QStringLiteral("OrderNo");
        if (listed)
            *listed = valuesOf(*p->dtsMain, key);
        // Another state than the one shown: the status box to "全部", then 查找.
        if (!number.isEmpty() && !valuesOf(*p->dtsMain, key).contains(number) && p->suicmbStatus->isVisible()) {
            // The third status item is chosen, and 查找 reloads dtsMain before chooseRow looks
            // again.
            choose(p->suicmbStatus, p->suicmbStatus->itemText(2));
            clickButton(p, QStringLiteral("btQuery"));
        }
        chooseRow(p, p->dbgMain, *p->dtsMain, key, number, "btSelect", "suiButton6");
    });
}

void pickRecord(const QString& picker, const QString& key, QStringList* listed, std::function<void(QWidget*)> first)
{
    onModal(picker, [=](QWidget* w) {
        if (first)
            first(w);
        auto* p = qobject_cast<TfrmSelect*>(w);
        ASSERT_NE(p, nullptr) << picker.toStdString() << " is no record picker";
        if (listed)
            *listed = valuesOf(*p->dtsSelect, p->strTableKey);
        // The picker's own key column, strTableKey, is both listed and matched.
        chooseRow(p, p->dbgSelect, *p->dtsSelect, p->strTableKey, key, "suibtSelect", "suibtQuit");
    });
}

void orderMenu(TfrmRootOrder* w, const QString& item)
{
    // Aimed at the title, left of the buttons beside it: its clicks reach
    // the header panel, whose menu it is.
    switchTo(w);
    // x = 8 and half the label's height aim inside the title.
    contextMenu(w->lblTitle, item, QPoint(8, w->lblTitle->height() / 2));
}

void discard(TfrmRootOrder* w, ScriptedPrompts& prompts)
{
    // An enabled save means unsaved edits, so the quit will ask. Yes is queued for that prompt.
    if (w->bSave->isEnabled())
        prompts.answer(prompt::Answer::Yes);
    switchTo(w);
    trigger(w, QStringLiteral("bQuit"));
    settle();
}

// Works only on row 0. QString::number writes e.g. 24 as "24" and 2.5 as "2.5".
void typeFirstLine(DBGrid* lines, const QString& goodsCode, double qty, double price)
{
    typeCell(lines, 0, QStringLiteral("GoodsCode"), goodsCode);
    typeCell(lines, 0, QStringLiteral("Quantity"), QString::number(qty));
    typeCell(lines, 0, QStringLiteral("Price"), QString::number(price));
}

void chooseUnit(DBGrid* lines, int row, const QString& unit)
{
    // Registered before typeCell, whose typing opens the unit picker. A double-click chooses the
    // unit. If no unit matches, a failure is added and the picker is closed.
    onModal(QStringLiteral("frmSelectUnit"), [unit](QWidget* units) {
        auto* grid = child<DBGrid>(units, QStringLiteral("dbgSelectUnit"));
        DataSet* rows = grid->dataSet();
        for (int r = 0; r < rows->recordCount(); ++r)
            if (rows->valueAt(r, rows->fieldIndex(QStringLiteral("UnitName"))).toString() == unit)
                return doubleClickRow(grid, r);
        ADD_FAILURE() << "no unit " << unit.toStdString();
        units->close();
    });
    typeCell(lines, row, QStringLiteral("Unit"), unit);
}

// Returns the saved note's number, or an empty string when save stayed enabled. The picker handler
// is set before btSelectOrder opens it.
QString noteFromOrder(TfrmStockNote* w, const QString& picker, const QString& partnerCode, const QString& storeCode,
                      const QString& source)
{
    trigger(w, QStringLiteral("bAdd"));
    choose(w->suiCmbInStoreType, w->suiCmbInStoreType->itemText(0));
    typeAndEnter(w->suidbPartnerName, partnerCode);
    typeAndEnter(w->suidbStoreName, storeCode);
    pickDocument(picker, source);
    click(w->btSelectOrder);
    settle();
    trigger(w, QStringLiteral("bSave"));
    EXPECT_FALSE(w->bSave->isEnabled()) << "the note was not saved";
    return w->bSave->isEnabled() ? QString() : w->dbOrderNo->text();
}

void payNote(TfrmPayDocument* pay, const QString& partnerCode, const QString& accountCode, const QString& note,
             double amount, int* offered)
{
    trigger(pay, QStringLiteral("bAdd"));
    choose(pay->suicmbPayType, pay->suicmbPayType->itemText(0));
    typeAndEnter(pay->suidbPartnerName, partnerCode);
    typeAndEnter(pay->suidbRePayName, accountCode);
    // A frmXSPay window opens the receive-detail dialog and others open the pay-detail one. Both
    // are driven as TfrmSelectPayDetail.
    onModal(pay->objectName() == QLatin1String("frmXSPay") ? QStringLiteral("frmSelectReciveDetail")
                                                           : QStringLiteral("frmSelectPayDetail"),
            [&](QWidget* d) {
                auto* dlg = static_cast<TfrmSelectPayDetail*>(d);
                if (offered)
                    *offered = dlg->dtsMain->recordCount();
                EXPECT_TRUE(clickRowWith(dlg->dbgMain, QStringLiteral("PDOrderNo"), note)) << note.toStdString();
                clickButton(dlg, QStringLiteral("btSelect"));
            });
    trigger(pay, QStringLiteral("bOtherB"));
    // The chosen note must now be the detail's PayOrderNo.
    EXPECT_EQ(pay->dtsDetail->value(QStringLiteral("PayOrderNo")).toString(), note);
    typeAndEnter(pay->suidbPayAmount, QString::number(amount));
    click(pay->spbtAutoPay);
    trigger(pay, QStringLiteral("bSave"));
    EXPECT_FALSE(pay->bSave->isEnabled()) << "the payment was not saved";
}
