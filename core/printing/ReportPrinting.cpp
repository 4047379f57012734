/*
 * Binds a window's datasets to the fixed names its templates use, sends direct printing either to
 * a replaceable function or to the report's own print call, and registers the program's report
 * functions.
 */
#include "core/printing/ReportPrinting.h"
#include "core/data/BusinessHelpers.h"
#include "platform/report/DataSetSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExpr.h"

namespace {
DirectPrintTarget& printTarget()
{
    // A function-local static, so it exists on first use and every PrintDirect call sees whatever
    // SetDirectPrintTarget last stored.
    static DirectPrintTarget target;
    return target;
}
} // namespace

void BindWindowData(report::Report& report, DataSet* dataSet1, DataSet* dataSet2)
{
    // A null dataset is skipped, so a template naming it finds no bound source.
    if (dataSet1)
        report.bind(QStringLiteral("frDBDataSet1"), std::make_shared<report::DataSetSource>(*dataSet1));
    if (dataSet2)
        report.bind(QStringLiteral("frDBDataSet2"), std::make_shared<report::DataSetSource>(*dataSet2));
}

void PrintDirect(const report::Report& report, QWidget* parent)
{
    // An empty std::function tests false, so after an empty target is set, printing falls back to
    // report.print.
    if (printTarget())
        printTarget()(report);
    else
        report.print(false, parent);
}

void SetDirectPrintTarget(DirectPrintTarget target) { printTarget() = std::move(target); }

void RegisterReportFunctions()
{
    report::registerReportFunction(QStringLiteral("ChangeToCh"), [](const QVariantList& args) -> QVariant {
        QString text;
        MoneyToChinese(text, report::toNumber(args.value(0)));
        return text;
    });
}
