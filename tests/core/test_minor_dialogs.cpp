// The progress window, the unit picker and the "please wait" window, as
// real widgets offscreen.
#include "core/windows/ProgressForm.h"
#include "core/windows/SelectUnit.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include "platform/grid/DBGrid.h"
#include "core/windows/ShowMessage.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Text.h"
#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Adds each unit as a new posted row of the form's own dataset, filling only UnitName.
void appendUnits(TfrmSelectUnit& f, const QStringList& units)
{
    for (const QString& u : units) {
        f.dtsSelectUnit->append();
        f.dtsSelectUnit->setValue("UnitName", u);
        f.dtsSelectUnit->post();
    }
}

void pressEnter(QWidget* w) { pressKey(w, Qt::Key_Return); }

} // namespace

// Both are windows of the family: they open on an account set.
class ProgressForm : public AccountSetTest {};
// Both fixtures add nothing to AccountSetTest.
class SelectUnit : public AccountSetTest {};

// The bar starts at 10. show() applies the default maximum of 100 and the 100 ms interval. Two
// hundred ticks are far more than needed, yet the value ends at exactly 100, and close() stops the
// timer.
TEST_F(ProgressForm, WithoutSettingsRunsTo100In100msSteps)
{
    QWidget owner;
    TfrmProgressForm f(&owner);
    EXPECT_EQ(f.objectName(), "frmProgressForm");
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    auto* bar = Child<QProgressBar>(&f, "suiProgressBar1");
    ASSERT_EQ(bar, f.suiProgressBar1);
    EXPECT_EQ(bar->value(), 10);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_TRUE(bar->isTextVisible());
    f.show();
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(f.Timer1->interval(), 100);
    EXPECT_TRUE(f.Timer1->isActive());
    for (int i = 0; i < 200; ++i)
        f.Timer1Timer();
    EXPECT_EQ(bar->value(), 100) << "the timer stops at the maximum";
    f.close();
    EXPECT_FALSE(f.Timer1->isActive());
}

TEST_F(ProgressForm, StepsAdvanceAndAreClampedToTheMaximum)
{
    struct Case {
        int max, interval;
        std::vector<int> steps;
        int expected, shownMax, shownInterval;
    } cases[] = {
        {0, 0, {20, 20, 50}, 100, 100, 100},   // 10+20+20+50 = 100
        {0, 0, {20, 20, 50, 50}, 100, 100, 100}, // past the end: stays at the maximum
        {50, 20, {30, 30}, 50, 50, 20},
        {300, 0, {100, 100}, 210, 300, 100},
        {0, 0, {-30}, 0, 100, 100},
    };
    for (const Case& c : cases) {
        TfrmProgressForm f;
        f.ProgressMax = c.max;
        f.TimerIntervel = c.interval;
        f.show();
        EXPECT_EQ(f.suiProgressBar1->maximum(), c.shownMax);
        EXPECT_EQ(f.Timer1->interval(), c.shownInterval);
        // Stopping the timer leaves the explicit steps as the only source of change.
        f.Timer1->stop(); // steps only
        for (int s : c.steps)
            f.ProgressStep(s);
        EXPECT_EQ(f.suiProgressBar1->value(), c.expected) << c.max << " " << c.steps.size();
        // One timer tick after the steps must still not pass the shown maximum.
        f.Timer1Timer();
        EXPECT_LE(f.suiProgressBar1->value(), c.shownMax);
    }
}

TEST_F(ProgressForm, TimerAdvancesWhileTheEventLoopRunsAndStepsArriveAsSignals)
{
    QWidget owner;
    owner.setGeometry(100, 100, 600, 400);
    owner.show();
    TfrmProgressForm f(&owner);
    f.TimerIntervel = 5;
    f.show();
    // show() centres the form on its owner, within 2 pixels.
    EXPECT_LE((f.geometry().center() - owner.geometry().center()).manhattanLength(), 2);
    QDeadlineTimer deadline(5000);
    // Runs the event loop until the timer has moved the bar past its starting 10, giving up after
    // 5 s.
    while (f.suiProgressBar1->value() < 12 && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GE(f.suiProgressBar1->value(), 12);
    f.Timer1->stop();
    QTimer sender; // any object that sends the progress step
    // objectNameChanged is just any signal. Sender and form live on one thread, so the connection
    // is direct and the step has run by the time setObjectName returns.
    QObject::connect(&sender, &QTimer::objectNameChanged, &f, [&f] { f.ProgressStep(20); });
    const int before = f.suiProgressBar1->value();
    sender.setObjectName("step");
    EXPECT_EQ(f.suiProgressBar1->value(), qMin(100, before + 20));
}

TEST_F(SelectUnit, DoubleClickOrEnterChoosesTheCurrentRow)
{
    // Chinese texts are expected, hence the Chinese window title checked below.
    Build::setEnglish(false);
    {
        TfrmSelectUnit f;
        EXPECT_EQ(f.windowTitle(), "单位选择");
        EXPECT_FALSE(f.blnSelect);
        EXPECT_EQ(f.dtsSelectUnit->fieldNames(), QStringList({"UnitName", "InitPrice"}));
        ASSERT_EQ(Child<QTableView>(&f, "dbgSelectUnit"), f.dbgSelectUnit);
        EXPECT_EQ(f.dbgSelectUnit->editTriggers(), QAbstractItemView::NoEditTriggers);
        appendUnits(f, {"个", "箱", "打"});
        f.show();
        EXPECT_EQ(f.dbgSelectUnit->model()->rowCount(), 3);
        // Double-clicking row 1 chooses 箱, hides the form and sets the result to Accepted.
        doubleClickRow(f.dbgSelectUnit, 1);
        EXPECT_TRUE(f.blnSelect);
        EXPECT_EQ(f.strSelectValue, "箱");
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    {
        TfrmSelectUnit f;
        appendUnits(f, {"个", "箱", "打"});
        f.show();
        clickRow(f.dbgSelectUnit, 2);
        pressEnter(f.dbgSelectUnit);
        EXPECT_TRUE(f.blnSelect);
        EXPECT_EQ(f.strSelectValue, "打");
        // The dataset's current record follows the grid, so recNo is the clicked row, 2.
        EXPECT_EQ(f.dtsSelectUnit->recNo(), 2);
    }
}

TEST_F(SelectUnit, ModalPickerClosedWithoutChoiceLeavesNothingChosen)
{
    TfrmSelectUnit f;
    appendUnits(f, {"个"});
    // Escape closes the modal form without a choice, and the appended row is left in the dataset.
    whenModal([](QWidget* w) { pressKeyIn(w, Qt::Key_Escape); });
    f.exec();
    EXPECT_FALSE(f.blnSelect);
    EXPECT_EQ(f.strSelectValue, "");
    EXPECT_EQ(f.dtsSelectUnit->recordCount(), 1);

    TfrmSelectUnit g;
    appendUnits(g, {"个"});
    whenModal([](QWidget* w) { pressEnter(Child<QTableView>(w, "dbgSelectUnit")); });
    EXPECT_EQ(g.exec(), QDialog::Accepted);
    EXPECT_TRUE(g.blnSelect);
    EXPECT_EQ(g.strSelectValue, "个");
}

TEST_F(SelectUnit, EnterOnAnEmptyGridChoosesNothing)
{
    TfrmSelectUnit f;
    f.show();
    pressEnter(f.dbgSelectUnit);
    EXPECT_FALSE(f.blnSelect);
    EXPECT_TRUE(f.isVisible());
}

// A plain TEST: the message window needs no account set.
TEST(ShowMessage, BorderlessOnTopCentredWithItsText)
{
    TfrmShowMessage f;
    EXPECT_EQ(f.objectName(), "frmShowMessage");
    EXPECT_EQ(f.size(), QSize(477, 61));
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(qobject_cast<QDialog*>(&f), nullptr);
    auto* lbl = Child<QLabel>(&f, "lblMsg");
    ASSERT_EQ(lbl, f.lblMsg);
    EXPECT_TRUE(lbl->font().bold());
    EXPECT_EQ(lbl->font().pixelSize(), 15);
    f.lblMsg->setText("正在创建默认帐套，请销候......");
    // SetBusy sets the maximum to 0, which puts the progress bar in its busy animation.
    SetBusy(f.Animate1, true);
    f.show();
    EXPECT_EQ(f.Animate1->maximum(), 0) << "the animation runs";
    // The window is centred on its screen's available area, within 2 pixels.
    EXPECT_LE((f.geometry().center() - f.screen()->availableGeometry().center()).manhattanLength(), 2);
    EXPECT_EQ(Child<QLabel>(&f, "lblMsg")->text(), "正在创建默认帐套，请销候......");
}
