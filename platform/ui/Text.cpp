#include "platform/ui/Text.h"
#include "platform/ui/QtTranslations.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
bool g_english = false;
QTranslator* g_qtTranslator = nullptr;
bool isHan(QChar c) { return c.script() == QChar::Script_Han; }
}

bool Build::english() { return g_english; }
void Build::setEnglish(bool on)
{
    g_english = on;
    // Qt's own names of months and days (calendars) in the build's language;
    // numbers keep the plain form, without group separators.
    QLocale l = on ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(QLocale::Chinese, QLocale::China);
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(l);
}

bool InstallQtTranslations()
{
    if (g_qtTranslator) {
        QCoreApplication::removeTranslator(g_qtTranslator);
        delete g_qtTranslator;
        g_qtTranslator = nullptr;
    }
    if (Build::english())
        return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    // "qt" pulls in qtbase and the other modules' files of the language.
    if (!t->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    g_qtTranslator = t;
    return true;
}

QString PlainCaption(QString t)
{
    t.remove(QLatin1Char('&'));
    t = t.simplified();
    while (t.endsWith(QLatin1Char(':')) || t.endsWith(QChar(0xFF1A)))
        t.chop(1);
    QString out;
    for (int i = 0; i < t.size(); ++i)
        if (!(t[i] == QLatin1Char(' ') && i > 0 && i + 1 < t.size() && isHan(t[i - 1]) && isHan(t[i + 1])))
            out += t[i];
    return out.trimmed();
}
