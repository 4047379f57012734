// The date box as a clerk types into it: a whole date typed in any of the
// forms the box shows (or eight digits) is that date in both builds, into a
// blank box and over a date; a text that is no date stays there refused,
// the box keeping its date and the focus; a blank box's calendar stands on
// today without choosing it.
#include "platform/ui/DateBox.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Text.h"
#include "tests/support/WindowDriver.h"
#include <QCalendarWidget>
#include <QDialog>
#include <QFormLayout>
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

// A whole date typed into a filled box is that date wherever the cursor
// was; a digit typed into a part changes that part; a text that is no date
// is refused there, as from the start.
TEST_P(DateBoxTest, AWholeDateTypedFromTheMiddleIsThatDateAndADigitChangesItsPart)
{
    struct Case {
        int at;          // where the click puts the cursor in "2025-06-15"
        const char* typed;
        QDate date;      // null: refused
    } cases[] = {
        {9, "2027-03-08", {2027, 3, 8}},  {6, "20261225", {2026, 12, 25}}, {2, "2026-1-5", {2026, 1, 5}},
        {10, "2027-03-08", {2027, 3, 8}}, {4, "2027/3/8", {2027, 3, 8}},   {9, "2025-06-15", {2025, 6, 15}},
        {9, "5", {2025, 6, 5}},           {6, "11", {2025, 11, 15}},       {2, "2028", {2028, 6, 15}},
        {10, "28", {2025, 6, 28}},        {9, "31", {}},                   {9, "2027-02-30", {}},
        {6, "2027-13-01", {}},
    };
    DateForm f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " at " + std::to_string(c.at));
        typeInto(f.box, "2025-06-15");
        pressKey(f.box, Qt::Key_Tab);
        ASSERT_TRUE(clickInText(f.box, c.at));
        typeKeys(QString::fromLatin1(c.typed));
        pressKey(f.box, Qt::Key_Tab);
        settle();
        if (c.date.isValid()) {
            EXPECT_EQ(f.box->date(), c.date);
            EXPECT_EQ(f.shown(), c.date.toString("yyyy-MM-dd"));
            EXPECT_TRUE(f.next->hasFocus());
            continue;
        }
        EXPECT_TRUE(f.box->hasFocus());
        EXPECT_TRUE(f.box->isRefused());
        EXPECT_EQ(f.box->date(), QDate(2025, 6, 15));
        pressKey(f.box, Qt::Key_Escape);
        EXPECT_EQ(f.shown(), "2025-06-15");
    }
}

// Parts edited one after another within one focus: a click into another
// part and a digit change that part, whichever part came first, and a
// refused part is mended by clicking back into it.
TEST_P(DateBoxTest, EachPartClickedAndTypedInOneFocusChangesThatPart)
{
    struct Step {
        int at; // where the click puts the cursor in the text shown then
        const char* typed;
    };
    struct Case {
        std::vector<Step> steps;
        QDate date;
    } cases[] = {
        {{{6, "03"}, {9, "05"}}, {2026, 3, 5}},           // month, then day
        {{{9, "15"}, {6, "03"}}, {2026, 3, 15}},          // day, then month
        {{{2, "2027"}, {9, "28"}, {6, "02"}}, {2027, 2, 28}},
        {{{6, "13"}, {6, "12"}}, {2026, 12, 20}},         // a month that is none, mended
        {{{6, "3"}, {8, "05"}}, {2026, 3, 5}},            // "2026-3-20": the day is further left
    };
    DateForm f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString("yyyy-MM-dd").toStdString());
        typeInto(f.box, "2026-01-20");
        pressKey(f.box, Qt::Key_Tab);
        ASSERT_TRUE(f.next->hasFocus());
        for (const Step& s : c.steps) {
            ASSERT_TRUE(clickInText(f.box, s.at));
            typeKeys(QString::fromLatin1(s.typed));
        }
        pressKey(f.box, Qt::Key_Tab);
        settle();
        EXPECT_EQ(f.box->date(), c.date);
        EXPECT_EQ(f.shown(), c.date.toString("yyyy-MM-dd"));
        EXPECT_TRUE(f.next->hasFocus());
    }
}

// The sentence that refuses a text names the box by its label, in the
// build's words.
TEST_P(DateBoxTest, TheRefusalNamesTheBoxByItsLabel)
{
    QDialog w;
    auto* form = new QFormLayout(&w);
    auto* box = FormRow(form, tx("交货日期：", "Delivery date:"), Named<DateBox>(&w, "suidtDelivery"));
    w.show();
    settle();
    typeInto(box, "2027-02-30");
    EXPECT_TRUE(box->isRefused());
    EXPECT_EQ(box->refusal(), tx("交货日期：“2027-02-30”不是有效的日期，请按 年-月-日 输入，或按 Esc 恢复原来的日期。",
                                 "Delivery date: \"2027-02-30\" is not a date. Type year-month-day, or press Esc to get "
                                 "the date back."));
    EXPECT_EQ(RefusedDateBox(&w), box);
    // A date being typed is taken, and nothing is refused.
    typeInto(box, "2027-2-3");
    EXPECT_EQ(RefusedDateBox(&w), nullptr);
    EXPECT_FALSE(box->isTyping());
    EXPECT_EQ(box->date(), QDate(2027, 2, 3));
}

// A box that only shows its date says so: no arrows, no calendar, the
// window's colour behind the date; keys change nothing.
TEST_P(DateBoxTest, AReadOnlyBoxShowsItselfReadOnlyAndTakesNoKeys)
{
    DateForm f;
    typeInto(f.box, "2025-06-15");
    pressKey(f.box, Qt::Key_Tab);
    f.box->setReadOnly(true); // as a window builds a box it only shows
    settle();
    EXPECT_EQ(f.box->buttonSymbols(), QAbstractSpinBox::NoButtons);
    EXPECT_FALSE(f.box->calendarPopup());
    EXPECT_EQ(f.box->palette().color(QPalette::Base), f.w.palette().color(QPalette::Window));
    screenShot(&f.w, QString("datebox-readonly-%1").arg(GetParam() ? "en" : "zh"));
    click(f.box);
    typeKeys("2027");
    pressKey(f.box, Qt::Key_Delete);
    EXPECT_EQ(f.box->date(), QDate(2025, 6, 15));
    EXPECT_EQ(f.shown(), "2025-06-15");
    EXPECT_FALSE(f.box->isTyping());
    f.box->setReadOnly(false);
    EXPECT_EQ(f.box->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    EXPECT_TRUE(f.box->calendarPopup());
    EXPECT_EQ(f.box->palette().color(QPalette::Base), f.w.palette().color(QPalette::Base));
}

// A month box takes year and month, keeping the day where the month has it;
// one that must hold a date is never blanked.
TEST_P(DateBoxTest, AMonthBoxTakesAMonthAndAlwaysHoldsOne)
{
    struct Case {
        const char* typed;
        QDate date; // null: refused
    } cases[] = {
        {"2024-02", {2024, 2, 29}}, {"2024-3", {2024, 3, 31}}, {"202404", {2024, 4, 30}},
        {"2024-13", {}},            {"2024", {}},              {"2\b", {}},
    };
    DateForm f;
    f.box->setMonthOnly(true); // as the monthly report builds its box
    f.box->setBlankAllowed(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeInto(f.box, "2024-01-31");
        pressKey(f.box, Qt::Key_Tab);
        EXPECT_EQ(f.box->date(), QDate(2024, 1, 31));
        EXPECT_EQ(f.shown(), "2024-01");
        // A text typed away to nothing ("\b": Backspace) is no month either.
        const QString typed = QString::fromLatin1(c.typed);
        typeInto(f.box, typed.section('\b', 0, 0));
        if (typed.contains('\b'))
            pressKey(f.box, Qt::Key_Backspace);
        pressKey(f.box, Qt::Key_Tab);
        settle();
        if (c.date.isValid()) {
            EXPECT_EQ(f.box->date(), c.date);
            EXPECT_EQ(f.shown(), c.date.toString("yyyy-MM"));
            continue;
        }
        EXPECT_TRUE(f.box->hasFocus());
        EXPECT_TRUE(f.box->isRefused());
        EXPECT_EQ(f.box->date(), QDate(2024, 1, 31));
        pressKey(f.box, Qt::Key_Escape);
        EXPECT_EQ(f.shown(), "2024-01");
    }
    // Delete blanks no box that must hold a date.
    click(f.box);
    pressKey(f.box, Qt::Key_Delete);
    EXPECT_FALSE(f.box->isBlank());
}

INSTANTIATE_TEST_SUITE_P(Builds, DateBoxTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "English" : "Chinese"; });
