// A 1,000-row master-detail report (3 lines per row) laid out and written to
// PDF, against the same lines laid out by hand and drawn with QPdfWriter;
// side by side, the engine within 1.15x the direct drawing.
#include "platform/report/Report.h"
#include "bench/SideBySide.h"

#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace report;

namespace {

// The page is given in millimetres. Orders are grouped by ClientName, and each order row is
// followed by its lines matched on OrderNo. Each group ends with a subtotal of Qty*Price, the page
// footer carries the page numbers, and the summary carries the grand total. drawDirectly repeats
// these bands with the same heights.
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
    // The cells are written under EditRole, which is the role drawDirectly reads back.
    auto m = std::make_unique<QStandardItemModel>(rows, int(fields.size()));
    m->setHorizontalHeaderLabels(fields);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < fields.size(); ++c)
            m->setData(m->index(r, c), cell(r, c), Qt::EditRole);
    return m;
}

struct Data {
    // Data owns both models while ModelDataSource is given raw pointers, so Data must outlive any
    // Engine bound to it.
    std::unique_ptr<QStandardItemModel> orders, lines;
};

Data makeData(int rows)
{
    Data d;
    // With 1000 rows, client r / 50 + 1 puts 50 consecutive orders under each client, giving 20
    // groups, and the dates cycle over 300 days.
    d.orders = model({"OrderNo", "ClientName", "OrderDate"}, rows, [](int r, int c) -> QVariant {
        if (c == 0) return QString("SO%1").arg(r + 1, 6, 10, QChar('0'));
        if (c == 1) return QString("客户%1").arg(r / 50 + 1);
        return QDateTime(QDate(2026, 1, 1).addDays(r % 300), QTime(0, 0));
    });
    d.lines = model({"OrderNo", "GoodsName", "Qty", "Price"}, rows * 3, [](int r, int c) -> QVariant {
        if (c == 0) return QString("SO%1").arg(r / 3 + 1, 6, 10, QChar('0'));
        if (c == 1) return QString("商品%1 规格%2").arg(r).arg(r % 7);
        if (c == 2) return r % 5 + 1;
        return 2.5 + r % 11;
    });
    return d;
}

struct Engine {
    // The layout is parsed once per Engine, so each run covers only preparation and PDF writing.
    Report rep = Report::fromBytes(layout);
    explicit Engine(const Data& data)
    {
        rep.bind("Main", std::make_shared<ModelDataSource>(data.orders.get()));
        rep.bind("Lines", std::make_shared<ModelDataSource>(data.lines.get()));
        // Fills the bracketed variable in the title band.
        rep.setVariable("操作员", "张三");
    }
    int run(const QString& file)
    {
        const PreparedReport r = rep.prepare();
        writePdf(r, file);
        // Returns the prepared page count so it can be compared with the direct drawing's count.
        return int(r.pages.size());
    }
};

void MasterDetailToPdf(benchmark::State& state)
{
    // state.range(0) is the number of orders, registered as 1000 below.
    const Data data = makeData(int(state.range(0)));
    Engine engine(data);
    QTemporaryDir dir;
    const QString file = dir.filePath("bench.pdf");
    int pages = 0;
    for (auto _ : state)
        pages = engine.run(file);
    state.counters["pages"] = pages;
    // The size is that of the file written by the last iteration, since every pass overwrites the
    // same path.
    state.counters["kB"] = QFileInfo(file).size() / 1024.0;
}
BENCHMARK(MasterDetailToPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same pages without the engine: the lines placed by a loop written for
// this one layout (a first pass for the page count), then drawn.
int drawDirectly(const Data& data, const QString& file)
{
    const QAbstractItemModel& orders = *data.orders;
    const QAbstractItemModel& lines = *data.lines;
    auto font = [](double size, bool bold) {
        QFont f(QStringLiteral("Noto Sans CJK SC"));
        f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")});
        f.setPointSizeF(size);
        f.setBold(bold);
        return f;
    };
    // Index 0 is the body font, 1 the bold group header and 2 the title; Line::font holds one of
    // these indices.
    const QFont fonts[] = {font(10, false), font(10, true), font(14, true)};
    // Clearing the C locale's number options turns grouping on, which matches #,##0.00; for
    // example, 1234.5 becomes 1,234.50.
    QLocale grouped = QLocale::c();
    grouped.setNumberOptions(QLocale::NumberOptions());
    struct Line {
        QRectF rect;
        QString text;
        int font;
        Qt::Alignment align;
        bool underline;
    };
    int pages = 0;
    {
        // In the first pass the lines are positioned in millimetres into per-page lists, and
        // drawing waits until the page count, which every footer shows, is known.
        QList<QList<Line>> page(1);
        double y = 10;
        // The limit of 279 mm is the 297 mm page less a 10 mm margin and the 8 mm page footer
        // band.
        const double limit = 297 - 10 - 8, left = 10;
        auto text = [&](double x, double w, const QString& t, int f = 0,
                        Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter, bool underline = false) {
            // Every text box is 6 mm tall and placed at the current y, whatever the height of its
            // band.
            page.last().append({QRectF(left + x, y, w, 6), t, f, a, underline});
        };
        auto header = [&] {
            text(0, 40, QStringLiteral("单号"), 0, Qt::AlignLeft | Qt::AlignVCenter, true);
            text(40, 60, QStringLiteral("客户"), 0, Qt::AlignLeft | Qt::AlignVCenter, true);
            y += 7;
        };
        // The body starts at 10 + 12 + 7 = 29 mm on the first page, below the title and header,
        // and at 10 + 7 = 17 mm on later pages.
        const double bodyTop = 10 + 12 + 7;
        auto fit = [&](double h) {
            // A page breaks only when the band would pass the limit and the page already holds
            // something below its header, so no page is left empty. The 1e-6 absorbs rounding in
            // the sums of heights; for example, at y = 276 a 5 mm line reaches 281, which is over
            // 279, so a new page starts and its header leaves y at 17.
            if (y + h > limit + 1e-6 && y > (page.size() == 1 ? bodyTop : 17) + 1e-6) {
                page.append(QList<Line>());
                y = 10;
                header();
            }
        };
        text(0, 190, QStringLiteral("订单明细 张三"), 2, Qt::AlignCenter);
        y += 12;
        header();
        // Line rows are indexed by order number once, so each order finds its lines without
        // scanning all 3000.
        QHash<QString, QList<int>> byOrder;
        for (int r = 0; r < lines.rowCount(); ++r)
            byOrder[lines.index(r, 0).data(Qt::EditRole).toString()].append(r);
        double groupSum = 0, total = 0;
        QString client;
        auto groupFooter = [&] {
            fit(7);
            text(0, 190, QStringLiteral("小计 ") + grouped.toString(groupSum, 'f', 2));
            y += 7;
        };
        for (int r = 0; r < orders.rowCount(); ++r) {
            const QString no = orders.index(r, 0).data(Qt::EditRole).toString();
            const QString c = orders.index(r, 1).data(Qt::EditRole).toString();
            // A change of client first closes the previous group with its subtotal and then opens
            // the new group; the first row opens a group with no footer before it.
            if (r == 0 || c != client) {
                if (r > 0)
                    groupFooter();
                client = c;
                groupSum = 0;
                fit(7);
                text(0, 190, QStringLiteral("客户: ") + c, 1);
                y += 7;
            }
            fit(7);
            text(0, 40, no);
            text(40, 60, c);
            text(100, 40, orders.index(r, 2).data(Qt::EditRole).toDateTime().toString(QStringLiteral("yyyy-MM-dd")));
            y += 7;
            // value() returns an empty list for an order with no lines, so such an order prints
            // only its own row.
            for (int d : byOrder.value(no)) {
                const double qty = lines.index(d, 2).data(Qt::EditRole).toDouble();
                const double amount = qty * lines.index(d, 3).data(Qt::EditRole).toDouble();
                groupSum += amount;
                total += amount;
                fit(5);
                text(10, 60, lines.index(d, 1).data(Qt::EditRole).toString());
                // Quantities use plain 0.00 formatting while amounts go through the grouped
                // locale, matching the two formats in the layout.
                text(70, 30, QString::number(qty, 'f', 2), 0, Qt::AlignRight | Qt::AlignVCenter);
                text(100, 30, grouped.toString(amount, 'f', 2), 0, Qt::AlignRight | Qt::AlignVCenter);
                y += 5;
            }
        }
        // The last group gets its footer here because no change of client follows it.
        groupFooter();
        fit(8);
        text(0, 190, QStringLiteral("合计 ") + QString::number(total, 'f', 2));
        pages = int(page.size());
        QPdfWriter pdf(file);
        pdf.setResolution(600);
        pdf.setPageSize(QPageSize(QSizeF(210, 297), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&pdf);
        // At 600 dpi, k is about 23.62 device units per millimetre and turns the stored millimetre
        // boxes into device coordinates.
        const double k = 600 / 25.4;
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(Qt::black, 0.2 * k));
        // The font is set only when its index changes, and the starting value of -1 forces the
        // first set.
        int shown = -1;
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                pdf.newPage();
            for (const Line& l : page[i]) {
                const QRectF r(l.rect.left() * k, l.rect.top() * k, l.rect.width() * k, l.rect.height() * k);
                if (l.font != shown)
                    p.setFont(fonts[l.font]);
                shown = l.font;
                // Each box is inset by half a millimetre on both sides before the text is drawn.
                p.drawText(r.adjusted(0.5 * k, 0, -0.5 * k, 0), int(l.align), l.text);
                if (l.underline)
                    p.drawLine(r.bottomLeft(), r.bottomRight());
            }
            // The page footer sits at 279 mm, the same value as limit, so it never overlaps the
            // body.
            const QRectF foot(10 * k, (297 - 10 - 8) * k, 190 * k, 6 * k);
            p.drawText(foot.adjusted(0.5 * k, 0, -0.5 * k, 0), int(Qt::AlignRight | Qt::AlignVCenter),
                       QStringLiteral("第%1页 共%2页").arg(i + 1).arg(pages));
        }
    }
    return pages;
}

void SameLinesDrawnDirectly(benchmark::State& state)
{
    const Data data = makeData(int(state.range(0)));
    QTemporaryDir dir;
    const QString file = dir.filePath("direct.pdf");
    int pages = 0;
    for (auto _ : state)
        pages = drawDirectly(data, file);
    state.counters["pages"] = pages;
    state.counters["kB"] = QFileInfo(file).size() / 1024.0;
}
BENCHMARK(SameLinesDrawnDirectly)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The goal: the engine within 1.15x the direct drawing.
void PdfSideBySide(benchmark::State& state)
{
    const Data data = makeData(int(state.range(0)));
    Engine engine(data);
    QTemporaryDir dir;
    const QString a = dir.filePath("engine.pdf"), b = dir.filePath("direct.pdf");
    for (auto _ : state) {
        // In the process alone: its CPU time says what each costs.
        SideBySide sides = SideBySide::run(
            BenchRounds(),
            [&] {
                Stopwatch w(Stopwatch::ProcessCpu);
                engine.run(a);
                return w.ms();
            },
            [&] {
                Stopwatch w(Stopwatch::ProcessCpu);
                drawDirectly(data, b);
                return w.ms();
            });
        sides.cpu = true;
        sides.report(state, "1,000-row report to PDF vs direct drawing", 1.15);
    }
}
BENCHMARK(PdfSideBySide)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
