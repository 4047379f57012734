#include "platform/io/IniFile.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sys/stat.h>

IniFile::IniFile(const QString& path) : m_path(path) { load(); }

bool IniFile::exists() const { return QFileInfo::exists(m_path); }

void IniFile::load()
{
    m_lines.clear();
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray data = f.readAll();
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QString section;
    const QStringList lines = QString::fromUtf8(data).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString raw = lines[i];
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        if (i == lines.size() - 1 && raw.isEmpty())
            break;
        Line l{raw, section, {}};
        const QString t = raw.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            section = t.mid(1, t.size() - 2).trimmed();
            l.section = section;
        } else if (!t.isEmpty() && !t.startsWith(QLatin1Char(';')) && t.contains(QLatin1Char('='))) {
            l.key = t.left(t.indexOf(QLatin1Char('='))).trimmed();
        }
        m_lines.push_back(l);
    }
}

int IniFile::findKey(const QString& section, const QString& key) const
{
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const Line& l = m_lines[i];
        if (!l.key.isEmpty() && l.section.compare(section, Qt::CaseInsensitive) == 0
            && l.key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const int i = findKey(section, key);
    if (i < 0)
        return def;
    const QString& t = m_lines[i].text;
    return t.mid(t.indexOf(QLatin1Char('=')) + 1).trimmed();
}

bool IniFile::hasKey(const QString& section, const QString& key) const { return findKey(section, key) >= 0; }

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Line& l : m_lines)
        if (!l.section.isEmpty() && !out.contains(l.section, Qt::CaseInsensitive))
            out << l.section;
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    for (const Line& l : m_lines)
        if (!l.key.isEmpty() && l.section.compare(section, Qt::CaseInsensitive) == 0)
            out << l.key;
    return out;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    load(); // another writer may have changed it since
    const QString text = key + QLatin1Char('=') + value;
    const int i = findKey(section, key);
    if (i >= 0) {
        m_lines[i].text = text;
    } else {
        int last = -1;
        bool found = false;
        for (int j = 0; j < int(m_lines.size()); ++j) {
            if (m_lines[j].section.compare(section, Qt::CaseInsensitive) == 0) {
                found = true;
                if (!m_lines[j].text.trimmed().isEmpty())
                    last = j;
            }
        }
        if (!found) {
            if (!m_lines.empty() && !m_lines.back().text.trimmed().isEmpty())
                m_lines.push_back(Line{QString(), m_lines.back().section, {}});
            m_lines.push_back(Line{QLatin1Char('[') + section + QLatin1Char(']'), section, {}});
            m_lines.push_back(Line{text, section, key});
        } else {
            m_lines.insert(m_lines.begin() + last + 1, Line{text, section, key});
        }
    }
    return save();
}

bool IniFile::save() const
{
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    for (const Line& l : m_lines) {
        out += l.text.toUtf8();
        out += "\r\n";
    }
    f.write(out);
    const bool existed = QFileInfo::exists(m_path);
    if (!f.commit())
        return false;
    if (m_mode >= 0 && !existed)
        ::chmod(QFile::encodeName(m_path).constData(), mode_t(m_mode));
    return true;
}

namespace {
struct NamedColor {
    const char* name;
    unsigned bgr;
};
// The standard colour names of the original's colour text.
const NamedColor kColors[] = {
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000},  {"clPurple", 0x800080}, {"clTeal", 0x808000},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},   {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},  {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00}, {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
};
QColor fromBgr(unsigned v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }
} // namespace

QString ColorToString(const QColor& c)
{
    const unsigned bgr = unsigned(c.red()) | (unsigned(c.green()) << 8) | (unsigned(c.blue()) << 16);
    for (const NamedColor& n : kColors)
        if (n.bgr == bgr)
            return QString::fromLatin1(n.name);
    return QStringLiteral("$%1").arg(bgr, 8, 16, QLatin1Char('0')).toUpper();
}

QColor StringToColor(const QString& s, const QColor& def)
{
    const QString t = s.trimmed();
    if (t.isEmpty())
        return def;
    for (const NamedColor& n : kColors)
        if (t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return fromBgr(n.bgr);
    bool ok = false;
    unsigned v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toUInt(&ok, 16);
    else
        v = unsigned(t.toLongLong(&ok)); // decimal colour numbers also occur
    if (!ok)
        return def;
    return fromBgr(v & 0xFFFFFF);
}
