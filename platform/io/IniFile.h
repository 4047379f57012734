#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

// A Windows-style ini file in UTF-8: sections and keys kept as written
// (Chinese names included), looked up without case, order and comments
// preserved on rewrite.
class IniFile {
public:
    explicit IniFile(const QString& path);

    bool exists() const;
    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    // Writes through to the file at once; false when it cannot be written.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool hasKey(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    // File mode for new files (0600 for files holding a login).
    void setPermissions(int mode) { m_mode = mode; }

private:
    struct Line {
        QString text;    // the line as it stands
        QString section; // section it belongs to
        QString key;     // empty for headers, comments and blanks
    };
    void load();
    bool save() const;
    int findKey(const QString& section, const QString& key) const;

    QString m_path;
    std::vector<Line> m_lines;
    int m_mode = -1;
};

// The Delphi colour text: a standard name ("clBlack") or "$00BBGGRR".
QString ColorToString(const QColor& c);
QColor StringToColor(const QString& s, const QColor& def = QColor());
