// A box holding a value the program gave, entered by a click or by Tab,
// has that value marked, so what the clerk types replaces it: a line edit
// and a spin box alike. Once typed into, a click places the cursor again,
// until the program fills the box again.
#include "platform/ui/DefaultBox.h"
#include "tests/support/WindowDriver.h"
#include <QDialog>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct DefaultForm {
    QDialog w;
    QLineEdit* first = new QLineEdit(&w);
    QLineEdit* quantity = new QLineEdit(&w);
    QDoubleSpinBox* amount = new QDoubleSpinBox(&w);
    QLineEdit* plain = new QLineEdit(&w);

    DefaultForm()
    {
        w.setObjectName("frmDefaults");
        first->setObjectName("suiedtFirst");
        quantity->setObjectName("suidbQuantity");
        amount->setObjectName("suidbAmount");
        plain->setObjectName("suiedtPlain");
        amount->setRange(-1e9, 1e9);
        amount->setDecimals(2);
        amount->setButtonSymbols(QAbstractSpinBox::NoButtons);
        auto* lay = new QVBoxLayout(&w);
        for (QWidget* c : {static_cast<QWidget*>(first), static_cast<QWidget*>(quantity),
                           static_cast<QWidget*>(amount), static_cast<QWidget*>(plain)})
            lay->addWidget(c);
        SelectsDefault(quantity);
        SelectsDefault(amount);
        give(quantity, "1");
        give(plain, "1");
        w.resize(300, 160);
        w.show();
        settle();
    }
    // What the program puts into a box.
    static void give(QLineEdit* box, const QString& value) { box->setText(value); }
    QLineEdit* amountEdit() const { return amount->findChild<QLineEdit*>(); }
};

} // namespace

TEST(DefaultBox, WhatIsTypedReplacesTheGivenValue)
{
    const struct {
        const char* box;
        bool byTab;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"quantity", false, "5", "5"},
        {"quantity", true, "20", "20"},
        {"amount", false, "500", "500.00"},
        {"amount", true, "12.5", "12.50"},
        // A box without the helper keeps the cursor where the click put it.
        {"plain", false, "5", "15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + (c.byTab ? " by Tab" : " by click"));
        DefaultForm f;
        const QString box = c.box;
        QWidget* target = box == "quantity" ? static_cast<QWidget*>(f.quantity)
                          : box == "amount" ? static_cast<QWidget*>(f.amount)
                                            : static_cast<QWidget*>(f.plain);
        if (c.byTab) {
            // From the box before it.
            QWidget* before = box == "quantity" ? static_cast<QWidget*>(f.first) : static_cast<QWidget*>(f.quantity);
            click(before);
            pressKey(before, Qt::Key_Tab);
            ASSERT_TRUE(target->hasFocus() || target->isAncestorOf(QApplication::focusWidget()));
        } else {
            // At the far end of the text, where a click puts the cursor.
            click(target, QPoint(target->width() - 4, target->height() / 2));
        }
        typeKeys(c.typed);
        if (box == "amount") {
            pressKey(f.amountEdit(), Qt::Key_Tab);
            EXPECT_EQ(f.amount->text(), c.shown);
        } else {
            EXPECT_EQ(static_cast<QLineEdit*>(target)->text(), c.shown);
        }
    }
}

TEST(DefaultBox, ATypedValueIsEditedWhereTheClickPutsTheCursor)
{
    DefaultForm f;
    click(f.quantity);
    typeKeys("7");
    click(f.first);
    // Clicked at its end: the typed 7 is the clerk's, and 5 goes after it.
    click(f.quantity, QPoint(f.quantity->width() - 4, f.quantity->height() / 2));
    EXPECT_FALSE(f.quantity->hasSelectedText());
    typeKeys("5");
    EXPECT_EQ(f.quantity->text(), "75");
    // Filled again by the program: given once more.
    DefaultForm::give(f.quantity, "1");
    click(f.first);
    click(f.quantity);
    EXPECT_EQ(f.quantity->selectedText(), "1");
    typeKeys("3");
    EXPECT_EQ(f.quantity->text(), "3");
}

// Every box of a window holds what the program gave it as a default while
// it holds a figure: a count, an amount, a spin box's value is replaced by
// what is typed after a click into it, also into the box the window gave
// the focus as it opened; a name or code shown is edited where the click
// puts the cursor. A box given the selector for any value keeps it.
TEST(DefaultBox, EveryFigureAWindowShowsIsReplacedByWhatIsTyped)
{
    const struct {
        const char* box;
        const char* given;
        const char* shown; // after a click at the far end and "5"
    } cases[] = {
        {"count", "20", "5"},             // the box the window focuses first
        {"amount", "1,250.00", "5"},      // a figure as a box shows money
        {"name", "台灯", "台灯5"},         // a name is edited in place
        {"code", "G006", "G0065"},        // so is a code that is no figure
        {"server", ".", "5"},             // given the selector for any value
        {"copies", "1", "5"},             // a spin box
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        QDialog w;
        auto* lay = new QVBoxLayout(&w);
        QMap<QString, QLineEdit*> edits;
        for (const char* name : {"count", "amount", "name", "code", "server"}) {
            auto* e = new QLineEdit(&w);
            e->setObjectName(QString::fromLatin1(name));
            lay->addWidget(e);
            edits[QString::fromLatin1(name)] = e;
        }
        auto* copies = new QSpinBox(&w);
        copies->setObjectName("copies");
        copies->setRange(0, 99);
        lay->addWidget(copies);
        SelectsDefault(edits["server"]);
        SelectDefaultFigures(&w);
        for (const auto& d : cases)
            if (auto* e = edits.value(QString::fromLatin1(d.box)))
                e->setText(QString::fromUtf8(d.given));
        copies->setValue(1);
        w.resize(300, 240);
        w.show();
        settle();
        edits["count"]->setFocus(Qt::ActiveWindowFocusReason);
        QWidget* target = QString(c.box) == "copies" ? static_cast<QWidget*>(copies->findChild<QLineEdit*>())
                                                      : edits.value(QString::fromLatin1(c.box));
        click(target, QPoint(target->width() - 4, target->height() / 2));
        typeKeys("5");
        EXPECT_EQ(QString(c.box) == "copies" ? copies->text() : static_cast<QLineEdit*>(target)->text(),
                  QString::fromUtf8(c.shown));
    }
}
