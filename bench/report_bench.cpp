// A 1,000-row master-detail report (3 lines per row) laid out and written to PDF.
#include "platform/report/Report.h"

#include <QStandardItemModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace report;

namespace {

const char* const layout = R"(<HalvantaReport version="1" title="订单明细">
 <Page width="210" height="297"/>
 <Band type="ReportTitle" name="T" height="12"><Text width="190" height="10" size="14" bold="1" align="center">订单明细 [操作员]</Text></Band>
 <Band type="PageHeader" name="H" height="7"><Text width="40" frame="b">单号</Text><Text x="40" width="60" frame="b">客户</Text></Band>
 <Band type="GroupHeader" name="G" height="7" condition="ClientName"><Text width="190" bold="1">客户: [ClientName]</Text></Band>
 <Band type="MasterData" name="M" height="7" dataset="Main">
  <Text width="40">[OrderNo]</Text><Text x="40" width="60">[ClientName]</Text><Text x="100" width="40" format="yyyy-MM-dd">[OrderDate]</Text>
 </Band>
 <Band type="DetailData" name="D" height="5" dataset="Lines" masterField="OrderNo" detailField="OrderNo">
  <Text x="10" width="60">[GoodsName]</Text><Text x="70" width="30" align="right" format="0.00">[Qty]</Text>
  <Text x="100" width="30" align="right" format="#,##0.00">[Qty*Price]</Text>
 </Band>
 <Band type="GroupFooter" name="GF" height="7" group="G"><Text width="190" format="#,##0.00">小计 [SUM(Qty*Price)]</Text></Band>
 <Band type="PageFooter" name="F" height="8"><Text width="190" align="right">第[PAGE#]页 共[TOTALPAGES]页</Text></Band>
 <Band type="ReportSummary" name="S" height="8"><Text width="190">合计 [ChangeToCh(SUM(Qty*Price))]</Text></Band>
</HalvantaReport>)";

std::unique_ptr<QStandardItemModel> model(const QStringList& fields, int rows, const std::function<QVariant(int, int)>& cell)
{
    auto m = std::make_unique<QStandardItemModel>(rows, int(fields.size()));
    m->setHorizontalHeaderLabels(fields);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < fields.size(); ++c)
            m->setData(m->index(r, c), cell(r, c), Qt::EditRole);
    return m;
}

void MasterDetailToPdf(benchmark::State& state)
{
    const int rows = int(state.range(0));
    auto orders = model({"OrderNo", "ClientName", "OrderDate"}, rows, [](int r, int c) -> QVariant {
        if (c == 0) return QString("SO%1").arg(r + 1, 6, 10, QChar('0'));
        if (c == 1) return QString("客户%1").arg(r / 50 + 1);
        return QDateTime(QDate(2026, 1, 1).addDays(r % 300), QTime(0, 0));
    });
    auto lines = model({"OrderNo", "GoodsName", "Qty", "Price"}, rows * 3, [](int r, int c) -> QVariant {
        if (c == 0) return QString("SO%1").arg(r / 3 + 1, 6, 10, QChar('0'));
        if (c == 1) return QString("商品%1 规格%2").arg(r).arg(r % 7);
        if (c == 2) return r % 5 + 1;
        return 2.5 + r % 11;
    });
    Report rep = Report::fromBytes(layout);
    rep.bind("Main", std::make_shared<ModelDataSource>(orders.get()));
    rep.bind("Lines", std::make_shared<ModelDataSource>(lines.get()));
    rep.setVariable("操作员", "张三");
    QTemporaryDir dir;
    const QString file = dir.filePath("bench.pdf");
    int pages = 0;
    for (auto _ : state) {
        const PreparedReport r = rep.prepare();
        writePdf(r, file);
        pages = int(r.pages.size());
    }
    state.counters["pages"] = pages;
    state.counters["kB"] = QFileInfo(file).size() / 1024.0;
}
BENCHMARK(MasterDetailToPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
