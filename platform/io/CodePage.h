#pragma once
// Texts in "the system's code page" for files other programs read: GBK in
// the Chinese build, Latin-1 in the English build (through iconv).
#include <QByteArray>
#include <QString>

// The code page name iconv knows for the build in force ("GBK" or "ISO-8859-1").
const char* SystemCodePage();
// Encodes text; characters the code page lacks become '?'.
QByteArray ToCodePage(const QString& text, const char* codePage);
QString FromCodePage(const QByteArray& bytes, const char* codePage);
// Strict forms: false when a character (a byte sequence) has no counterpart,
// so nothing is ever replaced.
bool EncodeCodePage(const QString& text, const char* codePage, QByteArray& out);
bool DecodeCodePage(const QByteArray& bytes, const char* codePage, QString& out);
inline QByteArray ToSystemCodePage(const QString& text) { return ToCodePage(text, SystemCodePage()); }
inline QString FromSystemCodePage(const QByteArray& bytes) { return FromCodePage(bytes, SystemCodePage()); }
// A text file as Windows machines write it: UTF-8 (with or without BOM)
// when the bytes are valid UTF-8, else the system's code page.
QString FromUtf8OrSystemCodePage(const QByteArray& bytes);
