#pragma once
#include <QString>

// Which build this process is: the Chinese build or the English one. Set by
// each executable's main; tests may switch it. Setting it also sets the
// default locale (Chinese or English), so calendars name months and days
// in the build's language.
namespace Build {
bool english();
void setEnglish(bool on);
}

// A user-visible text in both languages, Chinese first.
inline QString tx(const char* zh, const char* en)
{
    return QString::fromUtf8(Build::english() ? en : zh);
}
inline QString tx(const QString& zh, const QString& en) { return Build::english() ? en : zh; }

// Table names that differ by build: XTSqlData -> XTSqlDataE in the English build.
inline QString byBuild(const char* table)
{
    return Build::english() ? QString::fromLatin1(table) + QLatin1Char('E') : QString::fromLatin1(table);
}

// A label's or button's text as a caption a sentence or tip names: without
// its accelerator and colon, and without the blanks that space out Chinese
// captions ("生   日", "新  增").
QString PlainCaption(QString text);
