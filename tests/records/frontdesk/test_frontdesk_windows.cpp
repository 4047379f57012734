// Every front-desk window as a user sees it, in both builds: lists and
// dialogs lay their controls out without overlaps or clipping, and the
// card list's column titles are shown whole.
#include "records/frontdesk/CardsInfo.h"
#include "records/frontdesk/CashierInfo.h"
#include "records/frontdesk/ShopInfo.h"
#include "records/frontdesk/ShopSysSet.h"
#include "records/frontdesk/VoucherInfo.h"
#include "tests/records/frontdesk/FrontDeskTest.h"
#include <QFontMetrics>
#include <QHeaderView>

namespace {

// The titles of a grid's shown columns whose text the column cuts.
QStringList cutTitles(DBGrid* grid)
{
    QStringList cut;
    const QHeaderView* header = grid->horizontalHeader();
    const QFontMetrics metrics(header->font());
    for (int i = 0; i < grid->columnCount(); ++i) {
        const QString title = grid->column(i).title;
        // The header's margin on each side of the text.
        constexpr int margin = 3;
        // Hidden columns are skipped, since nothing of their title is seen.
        if (!header->isSectionHidden(i) && metrics.horizontalAdvance(title) + 2 * margin > header->sectionSize(i))
            cut << title;
    }
    return cut;
}

} // namespace

TEST_F(FrontDeskTest, EveryWindowLaysItsControlsOut)
{
    // One cashier and one card give those lists a row, so their windows open the dialog by
    // editing.
    Db().execScript(R"SQL(
        INSERT INTO QTCashier (CashierNo, CashierCode, CashierName, ShopNo, Password) VALUES ('01000001', 'C1', '小王', '01000001', 'pw');
        INSERT INTO QTCards (CardNo, CardsCode, HolderNAme, CardType, SalesType, Discount, Amount) VALUES
            ('01000001', 'K1', '王一', '储值卡', '固定折扣', 90, 100);
    )SQL");
    // Each list window is paired with the dialog that its add or edit opens.
    const std::vector<std::pair<const char*, const char*>> windows{
        {"frmShopInfo", "frmShopInfoEdit"},       {"frmShopTemInfo", "frmShopTemEdit"},
        {"frmCashierInfo", "frmCashierEdit"},     {"frmCardsInfo", "frmCardsInfoEdit"},
        {"frmCardDiscount", "frmCardDiscountEdit"}, {"frmAddCardAmount", "frmAddCardAmountEdit"},
        {"frmVoucherInfo", "frmVoucherEdit"},
    };
    for (bool english : {false, true}) {
        Build::setEnglish(english);
        const QString lang = english ? "en" : "zh";
        for (const auto& [listName, dialogName] : windows) {
            SCOPED_TRACE(std::string(listName) + " " + lang.toStdString());
            auto* list = openList<TfrmRootBaseInfo>(listName);
            ASSERT_NE(list, nullptr);
            list->showMaximized();
            EXPECT_EQ(layoutFaults(list), QStringList());
            // Only the card list's column titles are checked for cutting.
            if (QString(listName) == "frmCardsInfo")
                EXPECT_EQ(cutTitles(list->dbgBaseInfo), QStringList());
            screenShot(list, QString("%1_%2").arg(listName, lang));
            const QString dialog = dialogName;
            // The handler is registered before the trigger because the dialog is modal. Escape
            // closes it.
            onModal(dialogName, [&](QWidget* d) {
                EXPECT_EQ(layoutFaults(d), QStringList());
                screenShot(d, QString("%1_%2").arg(dialog, lang));
                pressKeyIn(d, Qt::Key_Escape);
            });
            // An empty list opens the dialog by adding, and a filled one by editing its current
            // row.
            trigger(list, list->dtsBaseData->isEmpty() ? "bAdd" : "bEdit");
            // The voucher list has a further modal, frmAllAddVoucher, which is handled and
            // cancelled around bCancel.
            if (QString(listName) == "frmVoucherInfo") {
                onModal("frmAllAddVoucher", [&](QWidget* d) {
                    EXPECT_EQ(layoutFaults(d), QStringList());
                    screenShot(d, "frmAllAddVoucher_" + lang);
                    clickButton(d, "suibtCancel");
                });
                trigger(list, "bCancel");
            }
            list->Close();
        }
        // The settings dialog is opened through the window catalogue, not from a list, and is
        // cancelled.
        onModal("frmSHOPSysSet", [&](QWidget* d) {
            EXPECT_EQ(layoutFaults(d), QStringList());
            screenShot(d, "frmSHOPSysSet_" + lang);
            clickButton(d, "suibtCancel");
        });
        WindowCatalogue::open("frmSHOPSysSet", &main);
    }
}
