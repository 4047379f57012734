// The catalogue rows every registered window needs beside its code, walked
// over the window factory so that a window added later is held to them too:
// each list, document picker and query window that offers the advanced
// query offers fields there in both builds, and every one of them runs in
// the window's own text; each window with a print menu has a default print
// template in a set of either build, which lays out the window's data.
#include "core/data/DataModule.h"
#include "core/windows/FilterCondition.h"
#include "core/data/FilterString.h"
#include "core/data/PubUtils.h"
#include "core/printing/ReportPrinting.h"
#include "core/windows/Root.h"
#include "core/windows/WindowCatalogue.h"
#include "core/reports/RootReport.h"
#include "platform/dataset/DataSet.h"
#include "platform/report/Report.h"
#include "platform/ui/Text.h"
#include "tests/core/PrintingWindows.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolButton>
#include <memory>

namespace {

// The control of each kind of window that opens the condition dialog.
const char* advancedControl(const QWidget& w)
{
    if (w.inherits("TfrmRootBaseInfo"))
        return "suitbQuery";
    if (w.inherits("TfrmRootSelectOrder") || w.inherits("TfrmSelectPayDetail"))
        return "suiButton3";
    if (w.inherits("TfrmRootReport"))
        return "suitbAdd";
    return nullptr;
}

bool takesParameters(const QString& key)
{
    for (const QueryWindowDef& d : QueryWindowRows())
        if (key == QLatin1String(d.formName))
            return d.parameters;
    return false;
}

// One condition row per field the dialog offers, each with a value of its
// kind, all joined by "and": the window runs them together.
void conditionOnEveryField(TfrmFilterCondition& d)
{
    const QString begin = QDate::currentDate().addDays(-15).toString("yyyy-MM-dd");
    const QString end = QDate::currentDate().toString("yyyy-MM-dd");
    DataSet& rows = *d.dtsQuery;
    CreateFilterRows(rows);
    for (d.dtsFields->first(); !d.dtsFields->eof(); d.dtsFields->next()) {
        const int type = d.dtsFields->value("DataType").toInt();
        rows.append();
        for (const char* f : {"FieldsName", "CFieldName", "DataType", "TypeValue"})
            rows.setValue(f, d.dtsFields->value(f));
        rows.setValue("Operator", DefaultFilterOperator(type));
        rows.setValue("CValue1", type == 2 || type == 6 ? "1" : type == 3 ? begin : type == 4 ? "0001" : "x'%_");
        rows.setValue("CValue2", end);
        rows.setValue("CValue", "x");
        rows.setValue("AndOr", AndWord());
        rows.post();
    }
}

class CatalogueRows : public AccountSetTest {
protected:
    QMdiArea area;

    void SetUp() override
    {
        AccountSetTest::SetUp();
        Ctx.CurUserNo = "system";
        Ctx.CurUserCode = "system";
        Ctx.CurUserName = tx("系统管理员", "Administrator");
        area.resize(1200, 800);
        area.show();
    }
    void TearDown() override
    {
        area.closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AccountSetTest::TearDown();
    }

    // Opens the window as the program shows it: in the work area, or on
    // its own.
    QWidget* show(const WindowClassInfo& info)
    {
        QWidget* w = WindowCatalogue::create(QString::fromLatin1(info.moduleNo));
        if (!w)
            return nullptr;
        if (info.mode == WindowOpenMode::MdiChild || info.mode == WindowOpenMode::NewEachTime) {
            area.addSubWindow(w)->show();
        } else {
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->show();
        }
        QApplication::processEvents();
        return w;
    }
    void dispose(QWidget* w)
    {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            delete sub;
        else
            delete w;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The faults of every window offering the advanced query in the
    // running build.
    QStringList advancedQueryFaults()
    {
        QStringList faults;
        for (const WindowClassInfo& info : WindowCatalogue::all()) {
            const QString key = QString::fromLatin1(info.moduleNo);
            if (!info.inBuild() || takesParameters(key))
                continue;
            std::unique_ptr<QWidget> probe(info.create(nullptr));
            const char* control = probe ? advancedControl(*probe) : nullptr;
            probe.reset();
            if (!control)
                continue;
            QPointer<QWidget> w = show(info);
            if (!w)
                continue;
            auto* button = w->findChild<QAbstractButton*>(QString::fromLatin1(control));
            // Offered: the control is on the window and can be pressed.
            if (!button || !button->isVisibleTo(w) || !button->isEnabled()) {
                dispose(w);
                continue;
            }
            prompts->clear();
            int offered = -1;
            onModal("frmFilterCondition", [&](QWidget* dlg) {
                auto* d = qobject_cast<TfrmFilterCondition*>(dlg);
                offered = d->cmbFields->count();
                conditionOnEveryField(*d);
                clickButton(d, "btOK");
            });
            click(button);
            finishModalWaits();
            if (offered <= 0)
                faults << key + QStringLiteral(": the condition dialog offers no field");
            for (const QString& t : prompts->texts())
                faults << key + QStringLiteral(": the conditions on every field give \"") + t + QLatin1Char('"');
            if (w)
                dispose(w);
        }
        return faults;
    }

    // The windows of the running build with a print menu and no default
    // template in the set of db, or whose templates cannot lay out the
    // shown window's data (in the test's own set).
    QStringList printFaults(Connection& db)
    {
        QStringList faults;
        for (const WindowClassInfo* printing : PrintingWindows()) {
            const WindowClassInfo& info = *printing;
            const QString key = QString::fromLatin1(info.moduleNo);
            DbResult q = db.select("SELECT ReportName, Report FROM XTReport WHERE ModuleNo = ? AND IsDefault = 1", {key});
            QList<std::pair<QString, QByteArray>> templates;
            while (q.next())
                templates.append({q.value(0).toString(), q.value(1).toByteArray()});
            if (templates.isEmpty())
                faults << key + QStringLiteral(": no default template");
            if (&db != &Db())
                continue;
            QPointer<QWidget> w = show(info);
            auto* shown = qobject_cast<TfrmRoot*>(w.data());
            // A window that shows no rows yet (a query waiting for its
            // parameters) prints nothing.
            const bool rows = shown->frDBDataSet1 && shown->frDBDataSet1->active();
            for (const auto& [name, xml] : rows ? templates : decltype(templates){}) {
                try {
                    report::Report r(report::ReportTemplate::fromXml(xml));
                    BindWindowData(r, shown->frDBDataSet1, shown->frDBDataSet2);
                    shown->SetReportVariables(r);
                    r.prepare();
                } catch (const report::ReportError& e) {
                    faults << QStringLiteral("%1 \"%2\": %3").arg(key, name, e.message());
                }
            }
            if (w)
                dispose(w);
        }
        return faults;
    }
};

} // namespace

TEST_F(CatalogueRows, EveryListPickerAndQueryOffersItsFieldsInBothBuilds)
{
    for (const bool english : {false, true}) {
        Build::setEnglish(english);
        const QStringList faults = advancedQueryFaults();
        EXPECT_TRUE(faults.isEmpty()) << (english ? "English" : "Chinese") << " build, " << faults.size()
                                      << " faults:\n"
                                      << faults.join('\n').toStdString();
    }
}

TEST_F(CatalogueRows, EveryWindowWithAPrintMenuHasADefaultTemplateInBothBuilds)
{
    EXPECT_EQ(printFaults(Db()), QStringList());
    // A set the English build makes, from its own template script.
    Build::setEnglish(true);
    SetProgramFolder(QDir(testserver::distFolder()).absoluteFilePath("../EN"));
    const QString name = testserver::createAccountSet();
    {
        Connection en;
        ASSERT_TRUE(en.open(testserver::params(name)));
        EXPECT_EQ(printFaults(en), QStringList());
    }
    SetProgramFolder(testserver::distFolder());
    testserver::dropDatabase(name);
}
