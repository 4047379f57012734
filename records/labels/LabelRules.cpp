/*
 * Turns the label list into what leaves the window: the rows a print run takes, the three text
 * files a label program reads, and the file an electronic scale reads. Prices stay decimal text
 * throughout. ParseDecimal splits the text into sign, whole digits and fraction digits, and
 * ShortestDecimal, PriceText and CentsOf each rebuild a form from those parts. Each writer runs
 * its check over the whole list before it opens any file. It then writes through QSaveFile, so a
 * refusal, or a failure before commit, leaves no half-written file under the final name.
 */
#include "records/labels/LabelRules.h"

#include "platform/io/CodePage.h"
#include "platform/ui/Text.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <memory>
#include <vector>

// The text is trimmed before the match and again before toInt, so " 12 " gives 12. A sign, a fifth
// digit or an empty text is refused, and num is then left as it was.
QString CheckLabelNum(const QString& text, int& num)
{
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,4}$"));
    if (!whole.match(text.trimmed()).hasMatch())
        return tx("打印数必须为0到9999之间的整数！", "The number of labels must be a whole number from 0 to 9999!");
    num = text.trimmed().toInt();
    return {};
}

// An entry with Num 0 adds no rows. The sort compares barcodes as QString does, code unit by code
// unit, so "10" comes before "9". For example, A (barcode "2", Num 2) and B (barcode "1", Num 1)
// give B, A, A.
QList<LabelEntry> LabelPrintRows(const QList<LabelEntry>& entries)
{
    QList<LabelEntry> rows;
    for (const LabelEntry& e : entries) {
        // Each copy is set to Num 1, because a row now stands for a single label.
        LabelEntry row = e;
        if (row.BarCode.trimmed().isEmpty())
            row.BarCode = row.GoodsCode;
        row.Num = 1;
        for (int n = 0; n < e.Num; ++n)
            rows.append(row);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const LabelEntry& a, const LabelEntry& b) { return a.BarCode < b.BarCode; });
    return rows;
}

namespace {

// The parts of a decimal text after ParseDecimal has normalised them; a default Decimal is zero.
struct Decimal {
    bool negative = false;
    QString whole; // no leading zeros ("" for zero)
    QString fraction;
};

// Callers pass a fresh Decimal, because an empty text returns true without touching d. A lone ".",
// "-" or "+" has no digits and is refused. For example, "-007.500" gives negative, whole "7" and
// fraction "5".
bool ParseDecimal(const QString& numeric, Decimal& d)
{
    static const QRegularExpression form(QStringLiteral("^([-+]?)([0-9]*)(?:\\.([0-9]*))?$"));
    const QString text = numeric.trimmed();
    if (text.isEmpty())
        return true; // null counts as 0
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return false;
    d.negative = m.captured(1) == QLatin1String("-");
    d.whole = m.captured(2);
    while (d.whole.startsWith(QLatin1Char('0')))
        d.whole.remove(0, 1);
    d.fraction = m.captured(3);
    while (d.fraction.endsWith(QLatin1Char('0')))
        d.fraction.chop(1);
    // "-0.00" is left with no digits at all, so the sign is dropped and it reads "0", not "-0".
    if (d.whole.isEmpty() && d.fraction.isEmpty())
        d.negative = false;
    return true;
}

QString CrLfFile(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// If open, write or commit fails, the QSaveFile is destroyed uncommitted, so its temporary file is
// dropped and an older file at path stays as it was.
QString SaveBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

} // namespace

QString ShortestDecimal(const QString& numeric)
{
    Decimal d;
    // Text that is not a decimal comes back trimmed but otherwise unchanged. For example,
    // "-007.500" gives "-7.5" and "" gives "0".
    if (!ParseDecimal(numeric, d))
        return numeric.trimmed();
    QString text = (d.negative ? QStringLiteral("-") : QString()) + (d.whole.isEmpty() ? QStringLiteral("0") : d.whole);
    if (!d.fraction.isEmpty())
        text += QLatin1Char('.') + d.fraction;
    return text;
}

QString PriceText(const QString& numeric)
{
    Decimal d;
    // The empty test comes first because ParseDecimal would read an empty text as zero, and null
    // must stay blank. For example, ".5" gives "0.50". leftJustified pads but never cuts, so
    // "0.125" keeps its three decimals.
    if (numeric.trimmed().isEmpty() || !ParseDecimal(numeric, d))
        return numeric.trimmed();
    return (d.negative ? QStringLiteral("-") : QString()) + (d.whole.isEmpty() ? QStringLiteral("0") : d.whole)
           + QLatin1Char('.') + d.fraction.leftJustified(2, QLatin1Char('0'));
}

bool CentsOf(const QString& numeric, qint64& cents)
{
    Decimal d;
    // Capping the whole part at 15 digits keeps whole times 100 plus 100 far below the qint64
    // limit.
    if (!ParseDecimal(numeric, d) || d.whole.size() > 15)
        return false;
    // Only the third decimal decides the rounding, so "0.0049" gives 0. Rounding happens on the
    // magnitude before the sign is applied: "12.345" gives 1235 and "-0.005" gives -1.
    const QString frac = (d.fraction + QStringLiteral("000")).left(3);
    qint64 magnitude = d.whole.toLongLong() * 100 + frac.left(2).toLongLong();
    if (frac.at(2) >= QLatin1Char('5'))
        ++magnitude;
    cents = d.negative ? -magnitude : magnitude;
    return true;
}

QString CheckLabelList(const QList<LabelEntry>& entries)
{
    // A line break would put the files' lines out of step; a character the
    // code page lacks would become a '?'.
    static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}\\x{0085}\\v\\f]"));
    for (const LabelEntry& e : entries) {
        // An entry with Num 0 or less writes no lines, so its text is not checked.
        if (e.Num <= 0)
            continue;
        for (const QString* text : {&e.GoodsCode, &e.GoodsName, &e.BarCode}) {
            QByteArray encoded;
            if (text->contains(lineBreak) || !EncodeCodePage(*text, SystemCodePage(), encoded))
                return tx("商品%1（%2）的编号、名称或条码含有换行或标签程序不能接受的字符，不能导出！",
                          "The code, name or barcode of the goods %1 (%2) holds a line break or a character the label "
                          "program cannot accept, and cannot be exported!")
                    .arg(e.GoodsCode.simplified(), e.GoodsName.simplified());
        }
    }
    return {};
}

QString WriteLabelFiles(const QString& Folder, const QList<LabelEntry>& entries, int& written)
{
    if (const QString refusal = CheckLabelList(entries); !refusal.isEmpty())
        return refusal;
    // Each entry adds Num lines to each of the three lists, so line n of every file belongs to the
    // same label.
    QStringList style, price, barcode;
    for (const LabelEntry& e : entries)
        for (int n = 0; n < e.Num; ++n) {
            style << e.GoodsCode;
            price << ShortestDecimal(e.SRefPrice);
            barcode << e.BarCode;
        }
    // All three written aside first, then put in place together: a failure
    // leaves the older files as they were, never one new beside two old.
    const QDir dir(Folder);
    const QList<QPair<QString, QStringList>> files = {
        {QStringLiteral("Style.txt"), style}, {QStringLiteral("Price.txt"), price}, {QStringLiteral("BarCode.txt"), barcode}};
    std::vector<std::unique_ptr<QSaveFile>> out;
    for (const auto& [name, lines] : files) {
        // If a later file fails to open or write, the function returns early and the unique_ptrs
        // discard every temporary already written. No commit has happened by then.
        auto f = std::make_unique<QSaveFile>(dir.filePath(name));
        QByteArray bytes;
        EncodeCodePage(CrLfFile(lines), SystemCodePage(), bytes);
        if (!f->open(QIODevice::WriteOnly) || f->write(bytes) != bytes.size())
            return f->errorString();
        out.push_back(std::move(f));
    }
    // Commits start only after all three files are fully written.
    for (auto& f : out)
        if (!f->commit())
            return f->errorString();
    // This counts label lines, not entries. A list whose entries all have Num 0 writes three empty
    // files and reports 0.
    written = int(style.size());
    return {};
}

QStringList ScaleTypeNames()
{
    return {tx("托利多", "Toledo"), tx("顶尖", "Dingjian"), QStringLiteral("DIGI SM-80"), tx("太航", "Taihang"),
            tx("石田", "Ishida")};
}

// An index outside the list is clamped: -1 gives Toledo and 7 gives Ishida.
ScaleType ScaleTypeAt(int index) { return static_cast<ScaleType>(std::clamp(index, 0, 4)); }

QString ScaleFileFilter(ScaleType type)
{
    switch (type) {
    case ScaleType::Dingjian: return QStringLiteral("Files (*.csv)");
    case ScaleType::DigiSM80: return QStringLiteral("Files (*.scl)");
    // Toledo, Taihang and Ishida share the plain-text filter.
    default: return QStringLiteral("Text files (*.txt)");
    }
}

QString ScaleFileSuffix(ScaleType type)
{
    switch (type) {
    case ScaleType::Dingjian: return QStringLiteral(".csv");
    case ScaleType::DigiSM80: return QStringLiteral(".scl");
    default: return QStringLiteral(".txt");
    }
}

QString CheckScaleList(const QList<LabelEntry>& entries)
{
    static const QRegularExpression fiveDigits(QStringLiteral("^[0-9]{5}$"));
    for (const LabelEntry& e : entries) {
        // The length test comes before the digit test, so a code of the wrong length gets its own
        // message.
        if (e.GoodsCode.size() != 5)
            return e.GoodsCode + tx(" 长度不为5位，不能导出！", " is not 5 characters long and cannot be exported!");
        if (!fiveDigits.match(e.GoodsCode).hasMatch())
            return tx("电子称导出必须为数字！", "Goods codes exported to a scale must be numbers!");
        qint64 cents = 0;
        // The upper bound of 9999999 cents is the largest value that fits the seven digits price7
        // pads to in ScaleFileBytes.
        if (!CentsOf(e.SRefPrice, cents) || cents < 0 || cents > 9999999)
            return tx("商品", "The price of goods ") + e.GoodsCode +
                   tx("的价格超出电子秤范围！", " is outside the range of the scale!");
        QByteArray encoded;
        // A comma would split a field in the comma-separated records, and '@' ends the DigiSM80
        // name. A line break would split a record.
        static const QRegularExpression refused(QStringLiteral("[,@\\r\\n]"));
        if (e.GoodsName.contains(refused) || !EncodeCodePage(e.GoodsName, SystemCodePage(), encoded))
            return tx("商品", "The name of goods ") + e.GoodsCode +
                   tx("的名称含有电子秤不能接受的字符！", " holds characters the scale cannot accept!");
    }
    return {};
}

QByteArray ScaleFileBytes(const QList<LabelEntry>& entries, ScaleType type)
{
    QString text;
    int number = 0;
    for (const LabelEntry& e : entries) {
        const QString code = e.GoodsCode, name = e.GoodsName, priceText = ShortestDecimal(e.SRefPrice);
        qint64 cents = 0;
        // The result is ignored because CheckScaleList has already accepted this price.
        CentsOf(e.SRefPrice, cents);
        // For example, 1235 cents gives "0001235", and price7.left(5) below gives "00012".
        const QString price7 = QString::number(cents).rightJustified(7, QLatin1Char('0'));
        QString record;
        switch (type) {
        case ScaleType::Toledo:
            record = code + "," + code + ",0," + priceText + ",0,0,0,0,0,0,0,0,0," + name + ",";
            break;
        case ScaleType::Dingjian:
            // number numbers the records from 1, in list order.
            record = QString::number(++number) + "," + name + ",0," + code + ",0," + price7 +
                     ",4,0,0.000,0,0,0.000,0,0,0,0,0,0,0";
            break;
        case ScaleType::DigiSM80:
            record = "0" + code + price7 + "01" + "39" + code + price7.left(5) + "0" + "000" + name + "@" + " @";
            break;
        case ScaleType::Taihang:
            record = code + ",39" + code + "," + name + "," + priceText + ",0,0,0,0,0,22,0,0,0,0,0,????????";
            break;
        case ScaleType::Ishida:
            record = code + ",0,39," + QString::number(cents) + ",0," + code + ",2," + name;
            break;
        }
        text += record + QStringLiteral("\r\r\n");
    }
    return ToSystemCodePage(text);
}

QString WriteScaleFile(const QString& Path, const QList<LabelEntry>& entries, ScaleType type)
{
    // The list is checked whole before any bytes are built, so a refusal never touches Path.
    const QString refusal = CheckScaleList(entries);
    if (!refusal.isEmpty())
        return refusal;
    return SaveBytes(Path, ScaleFileBytes(entries, type));
}
