/*
 * Reads and rewrites INI files line by line, keeping each line's own bytes and line end, so that
 * saving changes only lines that were edited or added. load finds the encoding from a BOM or from
 * UTF-8 validity, and splits the lines. It records for each line its decoded text, the section it
 * falls in and its key, if any. writeString reloads the file, edits or inserts one line, and save
 * writes the whole file through QSaveFile. Unchanged lines are written back from raw, and changed
 * ones go through encode. ColorToString and StringToColor convert colours to and from named or
 * numeric colour text.
 */
#include "platform/io/IniFile.h"
#include "platform/io/CodePage.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <sys/stat.h>

// The file is read at once; a missing or unreadable file gives an empty line list.
IniFile::IniFile(const QString& path) : m_path(path) { load(); }

bool IniFile::exists() const { return QFileInfo::exists(m_path); }

namespace {

bool validUtf8(const QByteArray& bytes)
{
    QStringDecoder dec(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = dec.decode(bytes);
    return !dec.hasError();
}

// Bytes of a text of ASCII characters in the file's encoding.
QByteArray asciiIn(const char* s, bool utf16, bool bigEndian)
{
    QByteArray out;
    for (; *s; ++s) {
        if (utf16 && bigEndian)
            out.append('\0');
        out.append(*s);
        if (utf16 && !bigEndian)
            out.append('\0');
    }
    return out;
}

} // namespace

// Decodes one line's bytes in the encoding load settled on.
QString IniFile::decode(const QByteArray& raw) const
{
    switch (m_encoding) {
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
        // Code units as they stand, so nothing is lost or replaced.
        QString text(int(raw.size() / 2), Qt::Uninitialized);
        // An odd last byte has no partner and is left out of the text.
        for (int i = 0; i + 1 < raw.size(); i += 2) {
            const auto a = uchar(raw[i]), b = uchar(raw[i + 1]);
            text[i / 2] = QChar(m_encoding == Encoding::Utf16Le ? char16_t(a | b << 8) : char16_t(a << 8 | b));
        }
        return text;
    }
    case Encoding::Utf8:
    case Encoding::Utf8Bom:
        // A line that is not valid UTF-8 falls through to the code page, then to Latin-1, which
        // maps every byte, so decode never fails.
        if (validUtf8(raw))
            return QString::fromUtf8(raw);
        break;
    case Encoding::CodePage:
        break;
    }
    // A line the encoding cannot read: the code page, else byte for byte.
    QString text;
    if (DecodeCodePage(raw, m_codePage.constData(), text))
        return text;
    return QString::fromLatin1(raw);
}

bool IniFile::encode(const QString& text, QByteArray& out) const
{
    switch (m_encoding) {
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        out.clear();
        // Each UTF-16 code unit is written as it stands, lone surrogates included, so this branch
        // always succeeds.
        for (QChar c : text) {
            const char16_t u = c.unicode();
            const char lo = char(u & 0xFF), hi = char(u >> 8);
            out.append(m_encoding == Encoding::Utf16Le ? lo : hi);
            out.append(m_encoding == Encoding::Utf16Le ? hi : lo);
        }
        return true;
    case Encoding::Utf8:
    case Encoding::Utf8Bom:
        out = text.toUtf8();
        return QString::fromUtf8(out) == text; // a lone surrogate has no UTF-8
    case Encoding::CodePage:
        return EncodeCodePage(text, m_codePage.constData(), out);
    }
    return false;
}

void IniFile::load()
{
    m_lines.clear();
    // Every load starts from defaults, because writeString reloads the same object.
    m_codePage = SystemCodePage();
    m_encoding = Encoding::Utf8;
    QByteArray data;
    {
        QFile f(m_path);
        if (f.open(QIODevice::ReadOnly))
            data = f.readAll();
    }
    // The BOM decides the encoding and is removed, and save writes it back. A file without one is
    // UTF-8 when the whole file is valid UTF-8, else the system code page.
    if (data.startsWith("\xEF\xBB\xBF")) {
        m_encoding = Encoding::Utf8Bom;
        data.remove(0, 3);
    } else if (data.startsWith("\xFF\xFE")) {
        m_encoding = Encoding::Utf16Le;
        data.remove(0, 2);
    } else if (data.startsWith("\xFE\xFF")) {
        m_encoding = Encoding::Utf16Be;
        data.remove(0, 2);
    } else if (!validUtf8(data)) {
        m_encoding = Encoding::CodePage;
    }
    const bool utf16 = m_encoding == Encoding::Utf16Le || m_encoding == Encoding::Utf16Be;
    const bool be = m_encoding == Encoding::Utf16Be;
    const int unit = utf16 ? 2 : 1;
    // Line break bytes are built in the file's encoding, so UTF-16 lines are split on two-byte
    // units.
    const QByteArray lf = asciiIn("\n", utf16, be), cr = asciiIn("\r", utf16, be);
    // A file with no line break gets CR LF for the lines added to it.
    m_eol = asciiIn("\r\n", utf16, be);
    bool eolSeen = false;

    QString section;
    int at = 0;
    while (at < data.size()) {
        int end = at;
        // Scans one code unit at a time, so a LF byte inside a UTF-16 unit is never taken for a
        // line break.
        while (end < data.size() && data.mid(end, unit) != lf)
            end += unit;
        Line l;
        l.raw = data.mid(at, end - at);
        // The last line with no LF after it keeps an empty eol, so save adds no break the file did
        // not have.
        if (end < data.size()) {
            l.eol = lf;
            if (l.raw.endsWith(cr)) {
                l.raw.chop(unit);
                l.eol = cr + lf;
            }
            // The first line end found sets m_eol, the line end used for new lines.
            if (!eolSeen)
                m_eol = l.eol;
            eolSeen = true;
        }
        at = end + unit;
        l.text = decode(l.raw);
        const QString t = l.text.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            // Every line from this header on takes this section; lines before the first header
            // belong to the empty section.
            section = t.mid(1, t.size() - 2).trimmed();
        } else if (!t.isEmpty() && !t.startsWith(QLatin1Char(';')) && t.contains(QLatin1Char('='))) {
            // Lines starting with ';' and lines with no '=' get no key; the key is the trimmed
            // text before the first '='.
            l.key = t.left(t.indexOf(QLatin1Char('='))).trimmed();
        }
        l.section = section;
        m_lines.push_back(std::move(l));
    }
}

IniFile::Line IniFile::newLine(const QString& text, const QString& section, const QString& key) const
{
    Line l;
    l.text = text;
    l.section = section;
    l.key = key;
    l.eol = m_eol;
    // Marked changed so that save encodes its text; it has no raw bytes.
    l.changed = true;
    return l;
}

int IniFile::findKey(const QString& section, const QString& key) const
{
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const Line& l = m_lines[i];
        // Sections and keys match without case; the first matching line wins when a key is
        // repeated.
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
    // Everything after the first '=' is the value: "Name = a=b" reads as "a=b".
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
    // One line per key: a line break would make a second key or section.
    for (const QString* t : {&section, &key, &value})
        if (t->contains(QLatin1Char('\n')) || t->contains(QLatin1Char('\r')))
            return false;
    load(); // another writer may have changed it since
    const QString text = key + QLatin1Char('=') + value;
    const int i = findKey(section, key);
    if (i >= 0) {
        // The old line keeps its place and line end, and its text becomes key=value.
        m_lines[i].text = text;
        m_lines[i].changed = true;
    } else {
        int last = -1;
        bool found = false;
        for (int j = 0; j < int(m_lines.size()); ++j) {
            if (m_lines[j].section.compare(section, Qt::CaseInsensitive) == 0) {
                found = true;
                // The new key goes after the section's last non-blank line, so blank lines before
                // the next section stay after it.
                if (!m_lines[j].text.trimmed().isEmpty())
                    last = j;
            }
        }
        // The line that is to be followed by another needs an end.
        const int before = found ? last : int(m_lines.size()) - 1;
        // Example: a file ending in "a=1" with no break gets m_eol on that line, so the new line
        // does not run on from it.
        if (before >= 0 && m_lines[before].eol.isEmpty())
            m_lines[before].eol = m_eol;
        if (!found) {
            // A new section is set apart from the text before it by one blank line.
            if (!m_lines.empty() && !m_lines.back().text.trimmed().isEmpty())
                m_lines.push_back(newLine(QString(), m_lines.back().section, {}));
            m_lines.push_back(newLine(QLatin1Char('[') + section + QLatin1Char(']'), section, {}));
            m_lines.push_back(newLine(text, section, key));
        } else {
            m_lines.insert(m_lines.begin() + last + 1, newLine(text, section, key));
        }
    }
    // False when the file cannot be written or a character has no encoding.
    return save();
}

bool IniFile::save() const
{
    QByteArray out;
    switch (m_encoding) {
    case Encoding::Utf8Bom:
        out = "\xEF\xBB\xBF";
        break;
    case Encoding::Utf16Le:
        out = "\xFF\xFE";
        break;
    case Encoding::Utf16Be:
        out = "\xFE\xFF";
        break;
    default:
        break;
    }
    for (const Line& l : m_lines) {
        QByteArray bytes = l.raw;
        // Unchanged lines are written as read; the first line that cannot be encoded stops the
        // save before the file is opened.
        if (l.changed && !encode(l.text, bytes))
            return false; // the encoding has no place for a character: nothing is written
        out += bytes;
        out += l.eol;
    }
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(out);
    // Checked before commit, so only a file this save creates gets m_mode, and only when m_mode is
    // not negative.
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
    // Red goes in the lowest byte: QColor(1, 2, 3) packs to 0x030201.
    const unsigned bgr = unsigned(c.red()) | (unsigned(c.green()) << 8) | (unsigned(c.blue()) << 16);
    for (const NamedColor& n : kColors)
        if (n.bgr == bgr)
            return QString::fromLatin1(n.name);
    // A colour with no name is written as '$' and eight hex digits: QColor(1, 2, 3) gives
    // "$00030201".
    return QStringLiteral("$%1").arg(bgr, 8, 16, QLatin1Char('0')).toUpper();
}

QColor StringToColor(const QString& s, const QColor& def)
{
    const QString t = s.trimmed();
    if (t.isEmpty())
        return def;
    // Names match without case.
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
    // Example: "$00030201" gives 0x030201, which is red 1, green 2, blue 3; bits above the lowest
    // 24 are ignored.
    return fromBgr(v & 0xFFFFFF);
}
