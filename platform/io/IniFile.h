#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

// A Windows-style ini file: sections and keys kept as written (Chinese
// names included), looked up without case. Files are read as Windows writes
// them: UTF-8 with or without BOM, UTF-16 with BOM, else the system's code
// page; CRLF or LF. A rewrite keeps the encoding and line ends and changes
// only the lines of the keys written; new files are UTF-8 with CRLF.
class IniFile {
public:
    explicit IniFile(const QString& path);

    bool exists() const;
    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    // Writes through to the file at once. False, and nothing written, when
    // the file cannot be written, a text holds a line break, or the file's
    // encoding has no place for one of its characters.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool hasKey(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    // File mode for new files (0600 for files holding a login).
    void setPermissions(int mode) { m_mode = mode; }

private:
    enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, CodePage };
    struct Line {
        QString text;    // the line as it stands
        QString section; // section it belongs to
        QString key;     // empty for headers, comments and blanks
        QByteArray raw;  // its bytes as read, written back unless changed
        QByteArray eol;  // its line end as read (empty on a last line without one)
        bool changed = false;
    };
    void load();
    bool save() const;
    int findKey(const QString& section, const QString& key) const;
    bool encode(const QString& text, QByteArray& out) const;
    QString decode(const QByteArray& raw) const;
    Line newLine(const QString& text, const QString& section, const QString& key) const;

    QString m_path;
    std::vector<Line> m_lines;
    Encoding m_encoding = Encoding::Utf8;
    QByteArray m_codePage;
    QByteArray m_eol; // the file's line end in its encoding
    int m_mode = -1;
};

// The Delphi colour text: a standard name ("clBlack") or "$00BBGGRR".
QString ColorToString(const QColor& c);
QColor StringToColor(const QString& s, const QColor& def = QColor());
