// The window factory: every registered window can be made from its key, has
// its module rows where it answers for rights, and opens the way it is
// registered.
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "core/documents/DocumentKinds.h"
#include "core/documents/RootOrder.h"
#include "tests/support/MdiHost.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QDialog>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QToolButton>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QRegularExpression>
#include "core/windows/Root.h"

namespace {
// Windows of the test's own, one per open mode.
class TfrmCatalogueProbe : public QWidget {
public:
    explicit TfrmCatalogueProbe(QWidget* parent) : QWidget(parent) {}
};
class TfrmProbeMdi : public TfrmCatalogueProbe {
public:
    explicit TfrmProbeMdi(QWidget* parent) : TfrmCatalogueProbe(parent) { setObjectName("frmProbeMdi"); }
};
class TfrmProbeNew : public TfrmCatalogueProbe {
public:
    explicit TfrmProbeNew(QWidget* parent) : TfrmCatalogueProbe(parent) { setObjectName("frmProbeNew"); }
};
class TfrmProbeModal : public QDialog {
public:
    explicit TfrmProbeModal(QWidget* parent) : QDialog(parent)
    {
        setObjectName("frmProbeModal");
        QTimer::singleShot(0, this, [this] { done(7); });
    }
};
HV_WINDOW(TfrmProbeMdi, "frmProbeMdi", WindowOpenMode::MdiChild, "", "NProbeMdi NProbeMdiToo");
HV_WINDOW(TfrmProbeNew, "frmProbeNew", WindowOpenMode::NewEachTime, "", "");
HV_WINDOW(TfrmProbeModal, "frmProbeModal", WindowOpenMode::Modal, "", "");

bool isProbe(const WindowClassInfo& w) { return QByteArray(w.moduleNo).startsWith("frmProbe"); }
} // namespace

TEST_F(AccountSetTest, EveryRegisteredWindowIsMadeFromItsKeyAndHasItsModuleRows)
{
    Ctx.CurUserNo = "system";
    QStringList missing, unmade, misnamed;
    for (const WindowClassInfo& w : WindowCatalogue::all()) {
        if (isProbe(w))
            continue;
        if (w.hasRights())
            for (const char* table : {"XTModule", "XTModuleE"})
                if (!Db().scalar(QStringLiteral("SELECT 1 FROM %1 WHERE IsMain = 1 AND ModuleNo = ?").arg(table),
                                 {QString::fromLatin1(w.rightsModule)})
                         .isValid())
                    missing << QStringLiteral("%1 in %2").arg(w.rightsModule, table);
        std::unique_ptr<QWidget> made(WindowCatalogue::create(w.moduleNo));
        if (!made)
            unmade << w.moduleNo;
        else if (made->objectName() != QLatin1String(w.moduleNo))
            misnamed << QStringLiteral("%1 is %2").arg(w.moduleNo, made->objectName());
        else if (QByteArray(made->metaObject()->className()) != w.className)
            misnamed << QStringLiteral("%1 class %2").arg(w.moduleNo, made->metaObject()->className());
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
    EXPECT_TRUE(unmade.isEmpty()) << unmade.join(", ").toStdString();
    EXPECT_TRUE(misnamed.isEmpty()) << misnamed.join(", ").toStdString();
    // Keys are unique (without case, as the module tables compare them).
    QStringList keys;
    for (const WindowClassInfo& w : WindowCatalogue::all())
        keys << QString::fromLatin1(w.moduleNo).toLower();
    keys.sort();
    EXPECT_EQ(keys.size(), QSet<QString>(keys.begin(), keys.end()).size());
}

// Every document window is made from its kind's declaration, the one the
// audit without the window finds by the window's table: both run the same
// postings on the same stored SQL.
TEST_F(AccountSetTest, EveryDocumentWindowHasTheAuditWithoutItsWindow)
{
    Ctx.CurUserNo = "system";
    QStringList documents, undeclared;
    for (const WindowClassInfo& w : WindowCatalogue::all()) {
        if (isProbe(w) || w.mode == WindowOpenMode::Inner || !w.inBuild())
            continue;
        std::unique_ptr<QWidget> made(WindowCatalogue::create(w.moduleNo));
        auto* order = qobject_cast<TfrmRootOrder*>(made.get());
        // The till's sales are only looked at in their window, never audited.
        if (!order || order->objectName() == "frmQTSaleOrder")
            continue;
        documents << w.moduleNo;
        const DocumentDeclaration* d = order->declaration();
        if (!d || DocumentKinds::find(order->strMTableName) != d || d->module != order->objectName()
            || d->masterSql != order->strMDataSQL || d->detailSql != order->strDDataSQL)
            undeclared << w.moduleNo;
    }
    // The documents of every area are among them.
    for (const char* key : {"frmBuyOrder", "frmSaleReturnOrder", "frmJHPay", "frmXSExpense", "frmCKMove",
                            "frmCKAllCheck", "frmCKInputCheck", "frmCKAdjPrice", "frmCKDepart", "frmSCMPlan",
                            "frmSCInStoreOrder", "frmCWBank"})
        EXPECT_TRUE(documents.contains(key)) << key;
    EXPECT_TRUE(undeclared.isEmpty()) << undeclared.join(", ").toStdString();
}

TEST_F(AccountSetTest, WindowsOpenByTheirModeInTheMainWindowsArea)
{
    MdiHost mdi{{1000, 700}};
    QWidget& main = mdi.main;
    QMdiArea* area = mdi.area;
    mdi.install();
    EXPECT_EQ(WindowCatalogue::mainWindow(), &main);

    // Single instance: the second opening brings the first to front.
    QWidget* first = WindowCatalogue::open("frmProbeMdi");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(WindowCatalogue::open("FRMPROBEMDI"), first);
    EXPECT_EQ(area->subWindowList().size(), 1);
    // New each time.
    QWidget* a = WindowCatalogue::open("frmProbeNew");
    QWidget* b = WindowCatalogue::open("frmProbeNew");
    EXPECT_NE(a, b);
    EXPECT_EQ(area->subWindowList().size(), 3);
    // Modal: run to its end, its result handed back, released.
    int rc = 0;
    EXPECT_EQ(WindowCatalogue::open("frmProbeModal", nullptr, &rc), nullptr);
    EXPECT_EQ(rc, 7);
    EXPECT_TRUE(main.findChildren<QDialog*>("frmProbeModal").isEmpty());
    // Drill-down hands the document number over; unknown keys open nothing.
    EXPECT_EQ(WindowCatalogue::openDocument("frmProbeMdi", "JH0001"), first);
    EXPECT_EQ(Ctx.OpenOrderNo, "JH0001");
    EXPECT_EQ(WindowCatalogue::open("frmNoSuchWindow"), nullptr);
    EXPECT_EQ(WindowCatalogue::openMenuItem("NProbeMdi"), first);
    EXPECT_EQ(WindowCatalogue::openMenuItem("nprobemditoo"), first); // a second item, one window
    EXPECT_EQ(WindowCatalogue::openMenuItem("NNoSuchItem"), nullptr);

    WindowCatalogue::clearHost(&main);
    EXPECT_EQ(WindowCatalogue::mainWindow(), nullptr);
}

TEST_F(AccountSetTest, ReportItemsOfAListOpenTheirMenuEntries)
{
    QMenu menu;
    WindowCatalogue::addMenuItems(&menu, {{""},
                                          {"NProbeMdi", "甲表", "Table A"},
                                          {""},
                                          {"NNoSuchReport", "未建", "Not built"},
                                          {""},
                                          {"NProbeMdiToo", "乙表", "Table B"},
                                          {""},
                                          {"NNoSuchEither", "未建", "Not built"}});
    // Entries no window claims are left out; one separator stands between
    // the two that are there.
    QStringList shape;
    for (QAction* a : menu.actions())
        shape << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + QLatin1Char(':') + a->text());
    EXPECT_EQ(shape, QStringList({"NProbeMdi:甲表", "-", "NProbeMdiToo:乙表"}));

    // Picked from the button the menu hangs on, as a list window's report button.
    QWidget bar;
    auto* button = new QToolButton(&bar);
    button->setObjectName("bbtAA");
    button->setText("报表");
    button->setMenu(&menu);
    button->setPopupMode(QToolButton::InstantPopup);
    bar.resize(120, 40);
    bar.show();
    buttonMenu(button, "甲表");
    QPointer<QWidget> opened = WindowCatalogue::openMenuItem("NProbeMdi");
    ASSERT_TRUE(opened);
    // The item opened the same single-instance window the menu entry opens.
    int probes = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        probes += w->objectName() == QLatin1String("frmProbeMdi") ? 1 : 0;
    EXPECT_EQ(probes, 1);
    delete opened.data();
}

// The English build's operation log is English: every window that logs
// names itself in English there, the windows whose caption (or module
// name) stays Chinese in that build too.
TEST_F(AccountSetTest, EveryWindowNamesItselfInEnglishInTheEnglishBuildsLog)
{
    static const QRegularExpression chinese("[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]");
    Build::setEnglish(true);
    QStringList named;
    int windows = 0;
    for (const WindowClassInfo& w : WindowCatalogue::all()) {
        if (isProbe(w) || !w.inBuild())
            continue;
        std::unique_ptr<QWidget> made(WindowCatalogue::create(w.moduleNo));
        auto* root = qobject_cast<TfrmRoot*>(made.get());
        if (!root || TfrmRoot::isSystemWindow(root->strModuleNo))
            continue;
        ++windows;
        if (root->LogName().contains(chinese))
            named << QStringLiteral("%1: %2").arg(w.moduleNo, root->LogName());
    }
    Build::setEnglish(false);
    EXPECT_GT(windows, 300);
    EXPECT_TRUE(named.isEmpty()) << named.join(", ").toStdString();
}
