// The costing windows on a screen of the size users have, in both builds
// (the recalculation in the Chinese build only): every control on screen,
// none over another.
#include "core/windows/WindowCatalogue.h"
#include "stock/costing/CKAdjPrice.h"
#include "tests/stock/costing/CostingTest.h"
#include <QApplication>

TEST_F(CostingTest, WindowsShowEveryControlWithoutOverlap)
{
    // The area is sized once, so both builds' windows are judged on the same screen.
    area.resize(1280, 740);
    for (bool english : {false, true}) {
        Build::setEnglish(english);
        const QString build = english ? "en" : "zh";
        SCOPED_TRACE(build.toStdString());
        {
            auto* w = open(new TfrmCKAdjPrice);
            EXPECT_EQ(w->windowTitle(), english ? "Cost-adjusting Bill" : "成本调价单");
            // Adding a line and typing a goods code and a new price puts a filled row in the
            // detail grid, so the layout is checked with data in it.
            trigger(w, "bAdd");
            typeCell(w->dbgDetail, 0, "GoodsCode", "00001");
            typeCell(w->dbgDetail, 0, "CkNPrice", "6");
            settle();
            EXPECT_EQ(layoutFaults(w).join("; "), "");
            screenShot(w, "frmCKAdjPrice " + build);
            trigger(w, "bSave");
            // This starts as a fault, so if the picker never opens, the check after the query
            // fails instead of passing on an empty list.
            QStringList pickerFaults{"not opened"};
            // The handler is registered before the query opens the modal picker, and it closes the
            // picker so the trigger can return.
            onModal("frmSelectCKAdjPrice", [&](QWidget* p) {
                EXPECT_EQ(p->windowTitle(), english ? "Bill List" : "选择成本调价单");
                settle();
                pickerFaults = layoutFaults(p);
                screenShot(p, "frmSelectCKAdjPrice " + build);
                p->close();
            });
            trigger(w, "bQuery");
            EXPECT_EQ(pickerFaults.join("; "), "");
            w->close();
        }
        {
            auto* w = qobject_cast<TfrmRootMDI*>(WindowCatalogue::create("frmSetGoodsPrice"));
            ASSERT_NE(w, nullptr);
            open(w);
            settle();
            EXPECT_EQ(layoutFaults(w).join("; "), "");
            screenShot(w, "frmSetGoodsPrice " + build);
            w->close();
        }
        // Closed windows are deleted before the next build opens new ones.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Build::setEnglish(false);
    QStringList dialogFaults{"not opened"};
    onModal("frmAdjCostPrice", [&](QWidget* d) {
        settle();
        dialogFaults = layoutFaults(d);
        screenShot(d, "frmAdjCostPrice zh");
        // Only the close button is pressed, never the start button, so nothing is recalculated.
        clickButton(d, "suiButton2");
    });
    WindowCatalogue::open("frmAdjCostPrice");
    EXPECT_EQ(dialogFaults.join("; "), "");
}
