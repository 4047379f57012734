#pragma once
// The label list and the files label programs and electronic scales read,
// without widgets. Prices travel as the database's numeric text (empty for
// null) and are handled as decimals, never as double.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct LabelEntry {
    QString GoodsCode, GoodsName, Model, BaseUnit, BarCode;
    QString BRefPrice, SRefPrice; // numeric text, empty = null
    int Num = 1;
    int i = 0; // running number of the entry, from 1
};

// "打印数必须为0到9999之间的整数！" when the text is not a whole number 0-9999.
QString CheckLabelNum(const QString& text, int& num);

// One row per label: Num rows per entry, a blank barcode replaced by the
// goods code, stably sorted by barcode; the entries keep their order.
QList<LabelEntry> LabelPrintRows(const QList<LabelEntry>& entries);

// Checks every entry before a byte is written: a goods code, name or barcode
// with a line break or a character the system code page cannot hold is
// refused, naming the goods; empty when all may go.
QString CheckLabelList(const QList<LabelEntry>& entries);
// The three files of "导出打印" in Folder (Style.txt, Price.txt, BarCode.txt),
// Num lines each, CR LF, system code page; checked first, and all three
// replaced together or none. Returns the refusal or error text, or empty.
QString WriteLabelFiles(const QString& Folder, const QList<LabelEntry>& entries, int& written);

// Decimal text of a numeric value: shortest form ("12.5", "0" for null).
QString ShortestDecimal(const QString& numeric);
// A price as the list shows and the labels print it: two decimals, more only
// where it has them ("55.00", "12.50", "0.125"); empty for null.
QString PriceText(const QString& numeric);
// Rounded half away from zero to cents, as a whole number of cents; false when
// the text is not a decimal number.
bool CentsOf(const QString& numeric, qint64& cents);

enum class ScaleType { Toledo, Dingjian, DigiSM80, Taihang, Ishida };
// The types offered, in list order, as the dialog shows them.
QStringList ScaleTypeNames();
ScaleType ScaleTypeAt(int index);
// Save dialog filter and default suffix of a type.
QString ScaleFileFilter(ScaleType type);
QString ScaleFileSuffix(ScaleType type);

// Checks every entry before a byte is written: the first refusal text, or empty.
QString CheckScaleList(const QList<LabelEntry>& entries);
// The file's bytes (the list must have passed CheckScaleList).
QByteArray ScaleFileBytes(const QList<LabelEntry>& entries, ScaleType type);
// Checks, then writes to a temporary name and renames it over Path once
// complete: an older file stays untouched on any refusal or failure.
QString WriteScaleFile(const QString& Path, const QList<LabelEntry>& entries, ScaleType type);
