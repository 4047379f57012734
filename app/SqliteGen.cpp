// Builds an SQLite file of the install tree from a script at build time
// (the barcode catalogue "Data/sysgoods.mdb", the look-ups "Data/Norb.MDB"):
// the file is made anew, the script's statements run in one transaction.
// Usage: hv_sqlitegen SCRIPT FILE [FILE ...]
#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <cstdio>

namespace {

// Statements end with ';' at the end of a line; lines starting with "--"
// are comments.
QStringList statements(const QString& script)
{
    QStringList out;
    QString current;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            out << current.trimmed().chopped(1);
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

bool build(const QStringList& sql, const QString& file)
{
    QFile::remove(file);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), file);
        db.setDatabaseName(file);
        if (!db.open()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(db.lastError().text()));
            ok = false;
        } else {
            db.transaction();
            QSqlQuery q(db);
            for (const QString& s : sql)
                if (!q.exec(s)) {
                    std::fprintf(stderr, "%s: %s\n%s\n", qPrintable(file), qPrintable(q.lastError().text()), qPrintable(s));
                    ok = false;
                    break;
                }
            ok = ok && db.commit();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(file);
    if (!ok)
        QFile::remove(file);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: hv_sqlitegen SCRIPT FILE [FILE ...]\n");
        return 2;
    }
    QFile script(args[1]);
    if (!script.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[1]), qPrintable(script.errorString()));
        return 1;
    }
    const QStringList sql = statements(QString::fromUtf8(script.readAll()));
    for (int i = 2; i < args.size(); ++i)
        if (!build(sql, args[i]))
            return 1;
    return 0;
}
