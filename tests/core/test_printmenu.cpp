// A window's print menu from its stored templates.
#include "core/data/DataModule.h"
#include "core/printing/PrintMenu.h"
#include "core/data/PubUtils.h"
#include "tests/support/TestServer.h"
#include <QKeySequence>
#include <QMenu>

namespace {
// objectName=text of every item, separators as "-".
QStringList items(const QMenu& menu)
{
    QStringList out;
    // Separators carry no name or text of their own, so they are listed as "-" to show where the
    // menu breaks.
    for (QAction* a : menu.actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + "=" + a->text());
    return out;
}
} // namespace

// Each test gets the fresh account set of AccountSetTest. addTemplate returns the new ReportNo as
// text, and the menu names each template item "Pm" plus that number.
class PrintMenu : public AccountSetTest {
protected:
    QString addTemplate(const QString& module, const QString& name)
    {
        return Db().scalar("INSERT INTO XTReport (ModuleNo, ReportName, Report) VALUES (?, ?, ?) RETURNING ReportNo",
                           {module, name, QByteArray("<report/>")}).toString();
    }
};

TEST_F(PrintMenu, OneItemPerTemplateInKeyOrderThenSeparatorAndDesigner)
{
    const QString a = addTemplate("frmProbeOrders", "调拨单");
    addTemplate("frmOther", "别的");
    // The upper-case key still matches frmProbeOrders, so module keys compare without case, while
    // frmOther's template stays out. Items follow ReportNo order, which is the order of insertion
    // here.
    const QString b = addTemplate("FRMPROBEORDERS", "O'Neil 小票");
    QMenu menu;
    // The load clears what the menu held before: Pm999 is missing from the expected list.
    menu.addAction("left over")->setObjectName("Pm999");
    LoadPrintMenu("frmProbeOrders", &menu);
    EXPECT_EQ(items(menu), QStringList({"Pm" + a + "=调拨单", "Pm" + b + "=O'Neil 小票", "-", "Designer=报表设计器"}));
    EXPECT_EQ(menu.actions().at(2)->text(), "-");
}

TEST_F(PrintMenu, WindowWithoutTemplatesGetsOnlyTheDesigner)
{
    addTemplate("frmOther", "别的");
    QMenu menu;
    LoadPrintMenu("frmNone", &menu);
    EXPECT_EQ(items(menu), QStringList({"-", "Designer=报表设计器"}));
    // The designer caption follows the build language. A second load of the same menu replaces its
    // items instead of adding a second designer.
    Build::setEnglish(true);
    LoadPrintMenu("frmNone", &menu);
    EXPECT_EQ(items(menu), QStringList({"-", "Designer=Design Report..."}));
}

// A template's name shows as written: its ampersand is no shortcut key
// (the item would read "Saving _Drawing", the key under the space).
TEST_F(PrintMenu, ANameWithAnAmpersandShowsIt)
{
    const QString no = addTemplate("frmCWBank", "Saving & Drawing");
    QMenu menu;
    LoadPrintMenu("frmCWBank", &menu);
    QAction* item = menu.findChild<QAction*>("Pm" + no);
    ASSERT_NE(item, nullptr);
    // Qt reads a single & as the mark of a shortcut key. Doubled, it shows as one ampersand, and
    // QKeySequence::mnemonic finds no key.
    EXPECT_EQ(item->text(), "Saving && Drawing");
    EXPECT_TRUE(QKeySequence::mnemonic(item->text()).isEmpty());
}
