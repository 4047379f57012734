// Reading a workbook of 100,000 rows (eight columns: shared and inline
// strings, numbers, a date) with the sheet reader, against the reader as it
// stood before its rows became sparse and bounded. Target: within 2x of it
// in time and in peak memory; both are printed side by side.
#include "bench/SheetReaderToday.h"
#include "platform/io/SheetReader.h"
#include "tests/support/ZipWriter.h"
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Number of data rows. The header row makes every read return kRows + 1 rows, which readNew and
// readToday check.
constexpr int kRows = 100000;
// Set in main before any benchmark runs. Forked children see the same path because fork copies the
// process.
QString g_file;

// Builds a minimal workbook in memory and writes it once. rId1 in the workbook names the single
// sheet, the rels part maps rId1 to worksheets/sheet1.xml, and the styles part holds two xf
// entries.
void writeWorkbook(const QString& file)
{
    ZipWriter z;
    z.add("xl/workbook.xml",
          "<?xml version=\"1.0\"?><workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
          "relationships\"><sheets><sheet name=\"商品\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>",
          true);
    z.add("xl/_rels/workbook.xml.rels",
          "<?xml version=\"1.0\"?><Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
          "</Relationships>",
          true);
    z.add("xl/styles.xml",
          "<?xml version=\"1.0\"?><styleSheet><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>",
          true);
    // Shared strings grow by two entries per data row, so row r's A cell indexes 2r and its B cell
    // 2r+1. For example, r = 3 (sheet row 5) points at entries 6 and 7, "G100003" and "商品3".
    QByteArray shared = "<?xml version=\"1.0\"?><sst>";
    QByteArray sheet = "<?xml version=\"1.0\"?><worksheet><sheetData>"
                       "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>商品编号</t></is></c>"
                       "<c r=\"B1\" t=\"inlineStr\"><is><t>商品名称</t></is></c>"
                       "<c r=\"C1\" t=\"inlineStr\"><is><t>规格</t></is></c>"
                       "<c r=\"D1\" t=\"inlineStr\"><is><t>基本单位</t></is></c>"
                       "<c r=\"E1\" t=\"inlineStr\"><is><t>数量</t></is></c>"
                       "<c r=\"F1\" t=\"inlineStr\"><is><t>单价</t></is></c>"
                       "<c r=\"G1\" t=\"inlineStr\"><is><t>日期</t></is></c>"
                       "<c r=\"H1\" t=\"inlineStr\"><is><t>备注</t></is></c></row>";
    // Sheet rows start at 2 because row 1 is the header. Column H is written only when r % 3 == 0,
    // so two rows in three end after G with seven cells.
    for (int r = 0; r < kRows; ++r) {
        const QByteArray n = QByteArray::number(r + 2);
        shared += "<si><t>G" + QByteArray::number(100000 + r) + "</t></si><si><t>商品" + QByteArray::number(r) + "</t></si>";
        // Each row mixes shared strings (A, B), inline strings (C, D, H), and plain numbers (E, F,
        // G). The G cells carry s="1", pointing at the second xf entry of the styles part.
        sheet += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"><v>" + QByteArray::number(2 * r) + "</v></c>"
                 "<c r=\"B" + n + "\" t=\"s\"><v>" + QByteArray::number(2 * r + 1) + "</v></c>"
                 "<c r=\"C" + n + "\" t=\"inlineStr\"><is><t>M" + QByteArray::number(r % 40) + "</t></is></c>"
                 "<c r=\"D" + n + "\" t=\"inlineStr\"><is><t>个</t></is></c>"
                 "<c r=\"E" + n + "\"><v>" + QByteArray::number(r % 97) + "</v></c>"
                 "<c r=\"F" + n + "\"><v>" + QByteArray::number(r * 0.37, 'g', 10) + "</v></c>"
                 "<c r=\"G" + n + "\" s=\"1\"><v>" + QByteArray::number(45000 + r % 700) + "</v></c>"
                 + (r % 3 == 0 ? "<c r=\"H" + n + "\" t=\"inlineStr\"><is><t>备注" + QByteArray::number(r) + "</t></is></c>"
                               : QByteArray())
                 + "</row>";
    }
    shared += "</sst>";
    sheet += "</sheetData></worksheet>";
    z.add("xl/sharedStrings.xml", shared, true);
    z.add("xl/worksheets/sheet1.xml", sheet, true);
    z.write(file);
}

// The peak memory of one read, in a child process of its own so that each
// reader starts from the same state; in MB.
double peakOfRead(const std::function<void()>& read)
{
    // The child runs one read and leaves through _exit, which skips atexit handlers and stdio
    // flushing inherited from the parent.
    const pid_t child = fork();
    if (child == 0) {
        read();
        _exit(0);
    }
    int status = 0;
    struct rusage usage {};
    // wait4 fills the child's resource usage. ru_maxrss is taken as kilobytes, as Linux reports
    // it, so dividing by 1024 gives MB.
    wait4(child, &status, 0, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Slot 0 is the sheet reader and slot 1 is today's reader. BM_Read fills g_peak, the Summary
// reporter fills g_time, and main prints both after every run.
double g_peak[2];
double g_time[2];

// A wrong row count aborts the whole process in the timed loop, but only the child in peakOfRead.
void readNew()
{
    const SheetData s = ReadFirstSheet(g_file);
    if (s.rows.size() != kRows + 1)
        std::abort();
}

void readToday()
{
    const std::vector<QStringList> rows = today::ReadFirstSheet(g_file);
    if (rows.size() != kRows + 1)
        std::abort();
}

// slot 0: the sheet reader, 1: today's.
void BM_Read(benchmark::State& state, void (*read)(), int slot)
{
    // With Iterations(3), three reads are timed in this process, then one untimed read runs in a
    // fork for the peak.
    for (auto _ : state)
        read();
    g_peak[slot] = peakOfRead(read);
    state.counters["peak_MB"] = g_peak[slot];
}
// BENCHMARK_CAPTURE names these BM_Read/SheetReader and BM_Read/TodaysReader. Summary tells them
// apart only by "Todays" in the second name.
BENCHMARK_CAPTURE(BM_Read, SheetReader, readNew, 0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Read, TodaysReader, readToday, 1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Collects each benchmark's time per iteration for the summary.
class Summary : public benchmark::ConsoleReporter {
public:
    // GetAdjustedRealTime is the time per iteration in the benchmark's unit, milliseconds here.
    // The runs are then passed on so the console output is unchanged.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            g_time[r.benchmark_name().find("Todays") != std::string::npos ? 1 : 0] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The temporary directory, and the workbook in it, is removed when main returns.
    QTemporaryDir dir;
    g_file = dir.filePath("goods.xlsx");
    writeWorkbook(g_file);
    benchmark::Initialize(&argc, argv);
    Summary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-22s %12s %12s\n", "100,000 rows", "time (ms)", "peak (MB)");
    std::printf("%-22s %12.0f %12.1f\n", "sheet reader", g_time[0], g_peak[0]);
    std::printf("%-22s %12.0f %12.1f\n", "today's reader", g_time[1], g_peak[1]);
    // Each ratio is the sheet reader over today's reader, so a value of 2 means twice the time or
    // memory.
    std::printf("%-22s %12.2f %12.2f   (target: at most 2)\n", "ratio", g_time[0] / g_time[1], g_peak[0] / g_peak[1]);
    return 0;
}
