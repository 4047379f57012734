// The data grid over 100,000 rows: a page of scrolling painted, a title-click
// sort, a cell edit with the footer sums recomputed.
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A dataset of the given row count and a grid bound to it, shown with frozen columns, title sort
// and footer sums, with pending events processed. Every benchmark therefore starts from a grid
// already laid out.
struct Fixture {
    DataSet ds;
    DBGrid grid;

    explicit Fixture(int rows)
    {
        ds.createDataSet({{"GoodsCode", FieldType::String, 20},
                          {"GoodsName", FieldType::String, 40},
                          {"Quantity", FieldType::Float, 0},
                          {"Price", FieldType::Float, 0},
                          {"Amount", FieldType::Float, 0},
                          {"Flag", FieldType::SmallInt, 0}});
        // Eight base names, picked by i % 8.
        static const char* const names[] = {"螺丝", "螺母", "垫片", "轴承", "齿轮", "弹簧", "链条", "皮带"};
        ds.disableControls();
        for (int i = 0; i < rows; ++i) {
            ds.append();
            // Codes are (i * 7919) % rows, zero-padded to six digits; for example, i = 1 gives
            // G007919. Since 7919 shares no factor with 100,000, the 100,000 codes are each
            // distinct but unsorted, which gives the title sort real work.
            ds.setValue("GoodsCode", QStringLiteral("G%1").arg((i * 7919) % rows, 6, 10, QLatin1Char('0')));
            ds.setValue("GoodsName", QString::fromUtf8(names[i % 8]) + QString::number(i % 97));
            ds.setValue("Quantity", double(i % 50));
            ds.setValue("Price", 1.25 + i % 13);
            // Amount equals Quantity times Price. For example, i = 14 gives 14 * 2.25 = 31.5.
            ds.setValue("Amount", (i % 50) * (1.25 + i % 13));
            ds.setValue("Flag", i % 2);
            ds.post();
        }
        ds.mergeChangeLog();
        ds.enableControls();
        // The cursor is put back on the first row before the grid attaches.
        ds.first();
        grid.resize(1000, 600);
        grid.setDataSet(&ds);
        const char* const fields[] = {"GoodsCode", "GoodsName", "Quantity", "Price", "Amount", "Flag"};
        for (const char* f : fields) {
            DBGrid::Column c;
            c.fieldName = QString::fromLatin1(f);
            c.title = c.fieldName;
            // Only Quantity (column 2) and Amount (column 4) sum, which are the indexes that
            // TitleSort and EditWithFooter read.
            c.footer = (c.fieldName == "Quantity" || c.fieldName == "Amount") ? DBGrid::FooterKind::Sum
                                                                                : DBGrid::FooterKind::None;
            if (c.fieldName == "Flag")
                c.kind = DBGrid::ColumnKind::CheckBox;
            if (c.fieldName == "Price")
                c.displayFormat = "#,##0.00";
            grid.addColumn(c);
        }
        grid.setFooterVisible(true);
        grid.setFrozenCols(2);
        grid.setTitleSort(true);
        grid.setRowSelect(true);
        grid.show();
        // Lets the show and layout finish before any timed step.
        QApplication::processEvents();
    }
};

// A left press and release at the middle of the section, in viewport coordinates, sent
// synchronously so the sort has finished when this returns.
void clickTitle(QHeaderView* h, int section)
{
    const QPoint pos(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, pos, h->viewport()->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(h->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, h->viewport()->mapToGlobal(pos), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(h->viewport(), &release);
}

// One page down and the whole grid painted, as the user sees it scrolling.
void ScrollPage(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    QScrollBar* bar = f.grid.verticalScrollBar();
    QPixmap canvas(f.grid.size());
    for (auto _ : state) {
        // One page down per iteration, wrapping back to the top past the maximum so every
        // iteration scrolls.
        int v = bar->value() + bar->pageStep();
        if (v > bar->maximum())
            v = 0;
        bar->setValue(v);
        // Rendering into a pixmap the grid's size forces the whole grid to paint each time.
        f.grid.render(&canvas);
    }
}
BENCHMARK(ScrollPage)->Arg(100000)->Unit(benchmark::kMillisecond);

// Moving the cursor one row down from the dataset, the grid following.
void CursorStep(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    for (auto _ : state) {
        // Wraps to the first row at the last, so the cursor never runs past the end.
        if (f.ds.recNo() + 1 >= f.ds.recordCount())
            f.ds.first();
        else
            f.ds.next();
    }
}
BENCHMARK(CursorStep)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A title click: markers, re-sort in memory, grid reset, footer.
void TitleSort(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    int section = 0;
    for (auto _ : state) {
        clickTitle(f.grid.horizontalHeader(), section);
        // The sort cycles through sections 0, 1 and 2: code, name and quantity.
        section = (section + 1) % 3;
        f.grid.footerValue(2);
    }
}
BENCHMARK(TitleSort)->Arg(100000)->Unit(benchmark::kMillisecond);

// A cell edit and the footer sums it invalidates.
void EditWithFooter(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    QAbstractItemModel* m = f.grid.model();
    int i = 0;
    for (auto _ : state) {
        // Edits Quantity in row 5 with a text value cycling 1 to 99 and then 0, so each value
        // differs from the one before.
        m->setData(m->index(5, 2), QString::number(++i % 100));
        // Both summed footers are read, so each edit's recomputation is inside the timing.
        benchmark::DoNotOptimize(f.grid.footerValue(2));
        benchmark::DoNotOptimize(f.grid.footerValue(4));
    }
}
BENCHMARK(EditWithFooter)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Export texts of every visible cell.
void ExportRows(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.grid.visibleRows());
}
BENCHMARK(ExportRows)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
