#include "tests/system/DocumentDesk.h"
#include "core/data/DataSetUtils.h"
#include "core/data/Numbering.h"
#include "core/data/PubUtils.h"
#include "core/documents/DocumentAudit.h"
#include "core/documents/DocumentSave.h"
#include "core/documents/OrderPosting.h"
#include "core/documents/Refusal.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/Quote.h"
#include "platform/ui/Text.h"
#include <stdexcept>

DeskDocument::DeskDocument() = default;
DeskDocument::~DeskDocument() = default;
DeskDocument::DeskDocument(DeskDocument&&) noexcept = default;
DeskDocument& DeskDocument::operator=(DeskDocument&&) noexcept = default;

namespace {

const DocumentDeclaration& declared(const DeskKind& k)
{
    const DocumentDeclaration* d = DocumentAudit::find(k.table);
    if (!d)
        throw std::invalid_argument("no declaration of " + k.table.toStdString());
    return *d;
}

void read(const DeskKind& k, const QString& number, DataSet& main, DataSet& lines)
{
    DocumentAudit::read(declared(k), number, main, lines);
}

QString versionSql(const DeskKind& k)
{
    return DocumentSave::VersionSql(k.table, k.detail, QStringLiteral("CAST(:No AS citext)"));
}

// What the frame reads under the header's row lock.
struct Locked {
    bool found = false, checked = false, red = false;
    QDateTime day;
    QString version;
};

Locked lockHeader(const DeskKind& k, const QString& number)
{
    std::vector<DbResult> r = Db().selectTogether(
        {{QStringLiteral("SELECT coalesce(CheckFlag, 0), coalesce(HasRed, 0) + coalesce(RedFlag, 0) FROM %1 "
                         "WHERE OrderNo = ? FOR UPDATE")
              .arg(CheckIdent(k.table)),
          {number},
          {}},
         {QStringLiteral("SELECT clock_timestamp()::timestamp(3), %1").arg(versionSql(k)), {}, {{QStringLiteral("No"), number}}}});
    Locked l;
    if (r[0].next()) {
        l.found = true;
        l.checked = r[0].value(0).toInt() == 1;
        l.red = r[0].value(1).toInt() != 0;
    }
    r[1].next();
    l.day = QDateTime(r[1].value(0).toDateTime().date(), QTime(0, 0));
    l.version = r[1].value(1).toString();
    return l;
}

void negate(DataSet& ds, const QStringList& fields)
{
    for (const QString& name : fields)
        if (Field* f = ds.findField(name); f && !f->isNull())
            f->setValue(-f->asFloat());
}

void setIfPresent(DataSet& ds, const QString& name, const QVariant& v)
{
    if (ds.findField(name))
        ds.setValue(name, v);
}

} // namespace

namespace desk {

void refuse(const QString& text) { throw OrderRefusal{text, false}; }

DeskDocument open(const DeskKind& k, const QString& number)
{
    DeskDocument d;
    d.number = number;
    if (!number.isEmpty()) {
        DbResult v = Db().select(QStringLiteral("SELECT %1").arg(versionSql(k)), QVariantMap{{QStringLiteral("No"), number}});
        if (v.next())
            d.version = v.value(0).toString();
    }
    d.main = std::make_unique<DataSet>();
    d.lines = std::make_unique<DataSet>();
    read(k, number, *d.main, *d.lines);
    return d;
}

DeskDocument blank(const DeskKind& k) { return open(k, QString()); }

QString save(const DeskKind& k, DeskDocument& d)
{
    Connection& db = Db();
    const bool adding = d.number.isEmpty();
    QString number = d.number;
    if (adding) {
        // Taken before the save's transaction, as the frame takes it.
        RetryOnConflict(db, [&] { GetBillNo(db, k.table, 1, number); });
        if (number.isEmpty())
            refuse(tx("存取单号时失败！", "Fetch bill number failed!"));
    }
    for (const char* flag : {"CheckFlag", "RedFlag", "HasRed"})
        if (Field* f = d.main->findField(QString::fromLatin1(flag)); f && f->isNull()) {
            d.main->edit();
            f->setValue(0);
            d.main->post();
        }
    RetryOnConflict(db, [&] {
        Transaction t(db);
        if (!adding) {
            const Locked l = lockHeader(k, number);
            if (const QString why = DocumentSave::StaleRefusal(l.found, l.checked || l.red, l.version, d.version);
                !why.isEmpty())
                refuse(why);
        }
        DocumentSave::Document doc;
        doc.master = k.table;
        doc.detail = k.detail;
        doc.number = number;
        doc.adding = adding;
        doc.main = d.main.get();
        doc.lines = k.detail.isEmpty() ? nullptr : d.lines.get();
        DocumentSave::Write(db, doc);
        t.commit();
    });
    return number;
}

void remove(const DeskKind& k, const DeskDocument& d)
{
    Connection& db = Db();
    RetryOnConflict(db, [&] {
        Transaction t(db);
        const Locked l = lockHeader(k, d.number);
        if (l.checked || l.red)
            refuse(DocumentAudit::alreadyAuditedText());
        if (l.found && l.version != d.version)
            refuse(tx("该单据已被其他用户修改，请重新打开后再删除！",
                      "The bill has been changed by another user, please open it again before deleting!"));
        DocumentSave::RefuseDelete(db, k.table, d.number);
        if (!k.detail.isEmpty())
            db.exec(QStringLiteral("DELETE FROM %1 WHERE OrderNo = ?").arg(CheckIdent(k.detail)), {d.number});
        db.exec(QStringLiteral("DELETE FROM %1 WHERE OrderNo = ?").arg(CheckIdent(k.table)), {d.number});
        t.commit();
    });
}

void audit(const DeskKind& k, const QString& number)
{
    DocumentAudit::audit(k.table, number, Ctx.CurUserName, QDateTime::currentDateTime());
}

void unAudit(const DeskKind& k, const QString& number)
{
    const DocumentDeclaration& decl = declared(k);
    Connection& db = Db();
    RetryOnConflict(db, [&] {
        Transaction t(db);
        const Locked l = lockHeader(k, number);
        if (!l.found || !l.checked)
            refuse(tx("该单未审核，不能反审核。", "The bill has not been audited,it can not be unaudited!"));
        if (l.red)
            refuse(tx("该单已冲红，不能再次冲红。", "The bill has invalied,it can not be invalied again!"));
        DataSet main, lines;
        read(k, number, main, lines);
        if (k.unCheckRefusal)
            if (const QString why = k.unCheckRefusal(number, main); !why.isEmpty())
                refuse(why);
        DocumentAudit::keepPostingLines(declared(k), lines);
        {
            PostingDay day(l.day);
            if (decl.post)
                decl.post(StockOperation::UnCheck, decl.module, number, main, lines);
        }
        db.exec(QStringLiteral("UPDATE %1 SET CheckMan = '', CheckDate = NULL, CheckFlag = 0 WHERE OrderNo = ?")
                    .arg(CheckIdent(k.table)),
                {number});
        t.commit();
    });
}

namespace {
void reverseUnder(const DeskKind& k, const DocumentDeclaration& decl, const QString& number, const QString& redNo)
{
    Connection& db = Db();
    RetryOnConflict(db, [&] {
        Transaction t(db);
        const Locked l = lockHeader(k, number);
        if (l.red)
            refuse(tx("该单已冲红，不能再次冲红。", "The bill has invalied,it can not be invalied again!"));
        if (!l.found || !l.checked)
            refuse(tx("该单未审核，不能冲红。", "The bill has not been audited,it can not be invalided!"));
        if (k.redRefusal)
            if (const QString why = k.redRefusal(number); !why.isEmpty())
                refuse(why);
        DataSet main, lines;
        read(k, number, main, lines);
        DataSet redMain, redLines;
        redMain.assign(main);
        redLines.assign(lines);
        DocumentAudit::keepPostingLines(declared(k), redLines);
        redMain.first();
        redMain.edit();
        redMain.setValue(QStringLiteral("OrderNo"), redNo);
        setIfPresent(redMain, QStringLiteral("RedFlag"), 1);
        setIfPresent(redMain, QStringLiteral("RedMan"), Ctx.CurUserName);
        setIfPresent(redMain, QStringLiteral("RedDate"), l.day);
        setIfPresent(redMain, QStringLiteral("Memo"), tx("冲红单据[", "Invalided bill [") + number + QStringLiteral("]"));
        negate(redMain, k.redHeader);
        redMain.post();
        for (redLines.first(); !redLines.eof(); redLines.next()) {
            redLines.edit();
            redLines.setValue(QStringLiteral("OrderNo"), redNo);
            negate(redLines, k.redLines);
            for (const QString& c : k.redCleared)
                setIfPresent(redLines, c, 0);
            redLines.post();
        }
        QString sql;
        GetInsertSQL(k.table, redMain, sql);
        ExecDataSetSQL(sql, redMain, &db);
        if (!k.detail.isEmpty()) {
            GetInsertSQL(k.detail, redLines, sql);
            if (!sql.isEmpty())
                ExecDataSetSQL(sql, redLines, &db);
        }
        {
            PostingDay day(l.day);
            if (k.postRed)
                k.postRed(number, main, redMain, redLines);
            else if (decl.post)
                decl.post(StockOperation::Red, decl.module, number, redMain, redLines);
        }
        db.exec(QStringLiteral("UPDATE %1 SET HasRed = 1 WHERE OrderNo = ?").arg(CheckIdent(k.table)), {number});
        t.commit();
    });
}
} // namespace

QString reverse(const DeskKind& k, const QString& number)
{
    const DocumentDeclaration& decl = declared(k);
    Connection& db = Db();
    QString redNo, drawn;
    // As the frame: the number drawn before the reversal's locks (numbering
    // rows come last in the lock order), given back when refused.
    RetryOnConflict(db, [&] { GetBillNo(db, k.table, 1, redNo, &drawn); });
    if (redNo.isEmpty())
        refuse(tx("取单号失败！", "Fetch bill number failed!"));
    try {
        reverseUnder(k, decl, number, redNo);
    } catch (...) {
        ReturnBillNo(db, k.table, drawn);
        throw;
    }
    return redNo;
}


} // namespace desk
