// The date box as a clerk types into it: a whole date typed in any of the
// forms the box shows (or eight digits) is that date in both builds, into a
// blank box and over a date; a text that is no date stays there refused,
// the box keeping its date and the focus; a blank box's calendar stands on
// today without choosing it.
#include "platform/ui/DateBox.h"
#include "platform/ui/Text.h"
#include "tests/support/WindowDriver.h"
#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct DateForm {
    QDialog w;
    DateBox* box = new DateBox(&w);
    QLineEdit* next = new QLineEdit(&w);

    DateForm()
    {
        w.setObjectName("frmDates");
        box->setObjectName("suidtDate");
        next->setObjectName("suiedtNext");
        auto* lay = new QVBoxLayout(&w);
        lay->addWidget(box);
        lay->addWidget(next);
        w.resize(300, 120);
        w.show();
        settle();
    }
    QString shown() const { return box->findChild<QLineEdit*>()->text(); }
};

class DateBoxTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { Build::setEnglish(GetParam()); }
    void TearDown() override { Build::setEnglish(false); }
};

} // namespace

TEST_P(DateBoxTest, ATypedDateIsThatDateAndATextThatIsNoDateIsRefusedWhereItStands)
{
    struct Case {
        const char* typed;
        QDate date; // null: refused
    } cases[] = {
        {"2027-03-08", {2027, 3, 8}},
        {"2027-3-8", {2027, 3, 8}},
        {"20270308", {2027, 3, 8}},
        {"2026-12-25", {2026, 12, 25}},
        {"2027-1-15", {2027, 1, 15}},
        {"2028-2-29", {2028, 2, 29}},
        {"2027/03/08", {2027, 3, 8}},
        {"2027-13-01", {}},
        {"2027-02-30", {}},
        {"2027-3", {}},
        {"202738", {}},
        {"2027-03-08-1", {}},
        {"1899-12-31", {}},
    };
    DateForm f;
    for (const QString before : {"", "2025-06-15"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + " over '" + before.toStdString() + "'");
            // The box as the user left it: blank or holding a date.
            typeInto(f.box, before);
            pressKey(f.box, Qt::Key_Tab);
            settle();
            typeInto(f.box, QString::fromLatin1(c.typed));
            pressKey(f.box, Qt::Key_Tab);
            settle();
            if (c.date.isValid()) {
                EXPECT_EQ(f.box->date(), c.date);
                EXPECT_EQ(f.shown(), c.date.toString("yyyy-MM-dd"));
                EXPECT_TRUE(f.next->hasFocus()) << "Tab leaves the box";
                continue;
            }
            // Refused: the text stays as typed, the box keeps its date and
            // the focus, also when the user clicks elsewhere.
            EXPECT_EQ(f.shown(), QString::fromLatin1(c.typed));
            EXPECT_EQ(f.box->text(), before);
            EXPECT_TRUE(f.box->hasFocus());
            click(f.next);
            settle(20);
            EXPECT_TRUE(f.box->hasFocus());
            EXPECT_EQ(f.shown(), QString::fromLatin1(c.typed));
            EXPECT_EQ(f.box->text(), before);
            screenShot(&f.w, QString("datebox-refused-%1").arg(GetParam() ? "en" : "zh"));
            // Esc gives the date back, and the box can be left.
            pressKey(f.box, Qt::Key_Escape);
            EXPECT_EQ(f.shown().trimmed(), before);
            click(f.next);
            EXPECT_TRUE(f.next->hasFocus());
        }
    }
}

// While the text is a date the box holds it (a tool button that takes no
// focus saves what is shown); while it is none, the date from before.
TEST_P(DateBoxTest, TheBoxHoldsTheTypedDateWhileItIsOne)
{
    DateForm f;
    typeInto(f.box, "2025-06-15");
    pressKey(f.box, Qt::Key_Tab);
    typeInto(f.box, "2027-3-1");
    EXPECT_EQ(f.box->date(), QDate(2027, 3, 1));
    typeKeys("8");
    EXPECT_EQ(f.box->date(), QDate(2027, 3, 18));
    typeKeys("1");
    EXPECT_EQ(f.box->date(), QDate(2025, 6, 15)) << "2027-3-181 is no date";
    pressKey(f.box, Qt::Key_Backspace);
    EXPECT_EQ(f.box->date(), QDate(2027, 3, 18));
    // Letters are not taken.
    typeKeys("x");
    EXPECT_EQ(f.shown(), "2027-3-18");
    // Erased to nothing, the box is blank.
    pressKey(f.box, Qt::Key_A, Qt::ControlModifier);
    pressKey(f.box, Qt::Key_Backspace);
    EXPECT_TRUE(f.box->isBlank());
    pressKey(f.box, Qt::Key_Tab);
    EXPECT_TRUE(f.next->hasFocus());
    EXPECT_EQ(f.shown().trimmed(), "");
}

// Letters typed into a blank box leave it blank, and Tab leaves it.
TEST_P(DateBoxTest, ABlankBoxTakesNoLettersAndTabLeavesIt)
{
    DateForm f;
    typeInto(f.box, "abc");
    EXPECT_TRUE(f.box->isBlank());
    EXPECT_EQ(f.shown().trimmed(), "");
    pressKey(f.box, Qt::Key_Tab);
    EXPECT_TRUE(f.next->hasFocus());
}

TEST_P(DateBoxTest, ABlankBoxsCalendarStandsOnTodayAndChoosesNothing)
{
    DateForm f;
    const QDate today = QDate::currentDate();
    click(f.box, QPoint(f.box->width() - 6, f.box->height() / 2));
    QCalendarWidget* calendar = f.box->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), today);
    // The keyboard's cell is today's too, not the month's first day.
    auto* days = calendar->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->currentIndex().data().toInt(), today.day());
    screenShot(calendar, QString("datebox-calendar-%1").arg(GetParam() ? "en" : "zh"));
    pressKey(calendar, Qt::Key_Escape);
    EXPECT_TRUE(f.box->isBlank()) << "looking at the calendar chooses nothing";
    // Enter on the calendar takes today.
    click(f.box, QPoint(f.box->width() - 6, f.box->height() / 2));
    ASSERT_TRUE(calendar->isVisible());
    pressKeyIn(calendar, Qt::Key_Return);
    EXPECT_EQ(f.box->date(), today);
}

INSTANTIATE_TEST_SUITE_P(Builds, DateBoxTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "English" : "Chinese"; });
