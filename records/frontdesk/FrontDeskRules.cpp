/*
 * Data rules for the front desk, without widgets. They cover required-field checks and column
 * access on a DataSet, the cashier-right catalogue with its reads and writes on QTCashierRight,
 * and the card, sales, sex and premium word lists in the build's language. They also cover top-up
 * saving and deleting, the card save lock, and voucher batch numbering. Writes that stand alone
 * open their own transaction. Writes that may meet concurrent saves run inside RetryOnConflict, so
 * a conflict reruns the whole attempt.
 */
#include "records/frontdesk/FrontDeskRules.h"
#include "core/data/RecordVersion.h"
#include "core/data/ServerRefusals.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Guard.h"
#include "core/data/Numbering.h"
#include "platform/ui/Text.h"
#include <QRegularExpression>
#include <algorithm>
#include <limits>


const RequiredField* FirstMissing(const DataSet& Record, const std::vector<RequiredField>& Fields)
{
    // Fields are tried in vector order, and the first empty one is returned as a pointer into
    // Fields. For an inactive or empty record the first field is the answer, and text of spaces
    // only counts as empty.
    for (const RequiredField& f : Fields)
        if (ColumnText(Record, QString::fromLatin1(f.column)).isEmpty())
            return &f;
    return nullptr;
}

void SetColumn(DataSet& Record, const QString& Column, const QVariant& Value)
{
    // edit() is called only when the record is not already editing, so repeated calls stay in the
    // same edit.
    if (!Record.isEditing())
        Record.edit();
    Record.setValue(Column, Value);
}

QString ColumnText(const DataSet& Record, const QString& Column)
{
    if (!Record.active() || Record.isEmpty())
        return {};
    const QVariant v = Record.value(Column);
    return v.isNull() ? QString() : v.toString().trimmed();
}

const std::vector<CashierRight>& CashierRights()
{
    // Built once, on the first call. The order is the order on screen, not by id: 10 sits between
    // 7 and 8, and 19 comes before 18.
    static const std::vector<CashierRight> rights{
        {1, "suichkCurrClass", "前台当班", "Take over the shift "},
        {2, "suichkChangeClass", "前台交班", "Hand over the shift"},
        {3, "suichkSale", "前台销售", "Sales"},
        {4, "siuchkQrySale", "零售查询", "Look Sales list"},
        {5, "suiChkChangePWd", "修改密码", "Change password"},
        {6, "suichkSysSet", "参数设置", "Parameter setting"},
        {7, "suichkQryGoods", "浏览商品", "Look Goods"},
        {10, "suichkReturn", "退货", "Goods return"},
        {8, "suichkDiscount", "打折", "Discount"},
        {9, "suichkChangePrice", "改售价", "Modify selling price"},
        {11, "suichkGive", "赠送", "Present"},
        {12, "suichkAdd", "充减积分", "Offsetting mark"},
        {13, "suichkOpenBox", "取钱箱款", "Open cash drawer"},
        {14, "suichkQryVIPCards", "浏览会员资料", "Look member data"},
        {15, "suichkAdjustAmount", "抹零", "Decimal deduction amount"},
        {16, "suiChkADDAmount", "储值卡冲值", "Add money to member card"},
        {17, "suiChkChangeCardPsw", "修改卡密码", "Change member card password"},
        {19, "suichkdelbill", "删单", "Delete bill"},
        {18, "suichkDelline", "删除行", "Delete line"},
        {20, "siuchkQryStore", "库存明细", "Goods Qty"},
    };
    return rights;
}

void WriteCashierRights(Connection& Conn, const QString& Cashier, const QList<int>& Rights)
{
    // The old rights are deleted and each id is inserted again. No transaction is opened here, so
    // the caller's counts, as in the cashier dialog's SaveData.
    Conn.exec(QStringLiteral("DELETE FROM QTCashierRight WHERE CashierNo = ?"), {Cashier});
    for (int id : Rights)
        Conn.exec(QStringLiteral("INSERT INTO QTCashierRight (CashierNo, RightID) VALUES (?, CAST(? AS integer))"),
                  {Cashier, id});
}

QList<int> ReadCashierRights(Connection& Conn, const QString& Cashier)
{
    DbResult q = Conn.select(QStringLiteral("SELECT RightID FROM QTCashierRight WHERE CashierNo = ? ORDER BY RightID"),
                             {Cashier});
    QList<int> out;
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

void DeleteCashier(Connection& Conn, const QString& Cashier)
{
    Transaction t(Conn);
    // The rights go first, then the cashier, both in one transaction.
    Conn.exec(QStringLiteral("DELETE FROM QTCashierRight WHERE CashierNo = ?"), {Cashier});
    Conn.exec(QStringLiteral("DELETE FROM QTCashier WHERE CashierNo = ?"), {Cashier});
    t.commit();
}

QStringList CardTypes()
{
    if (Build::english())
        return {QStringLiteral("Common card"), QStringLiteral("Saving card")};
    return {QStringLiteral("普通会员卡"), QStringLiteral("储值卡")};
}

QStringList SalesTypes()
{
    if (Build::english())
        return {QStringLiteral("Consume at member price"), QStringLiteral("Total consumption discount"),
                QStringLiteral("User-define discount")};
    return {QStringLiteral("会员价消费"), QStringLiteral("累计积分折扣"), QStringLiteral("固定折扣")};
}

QStringList Sexes()
{
    if (Build::english())
        return {QStringLiteral("Male"), QStringLiteral("Fmale")};
    return {QStringLiteral("男"), QStringLiteral("女")};
}

QStringList PremiumTypes() { return {tx("毛销售额", "Gross sales"), tx("净销售额", "Net sales")}; }

bool IsStoredValueCard(const QString& CardType)
{
    // Either language's name counts, so cards stored by either build match. StoredValueCardWhere
    // holds the same two names for SQL on alias a.
    return CardType == QLatin1String("Saving card") || CardType == QStringLiteral("储值卡");
}

QString StoredValueCardWhere() { return QStringLiteral("a.CardType IN ('储值卡', 'Saving card')"); }

QVariant SaveTopUp(Connection& Conn, TopUp& Row)
{
    // An empty addCardNo means a new top-up.
    const bool adding = Row.addCardNo.isEmpty();
    QVariant found;
    RetryOnConflict(Conn, [&] {
        Transaction t(Conn);
        // key is taken from Row afresh on each attempt, and Row.addCardNo is set only after a
        // commit. A retried add therefore draws a new number instead of keeping one from a
        // rolled-back attempt.
        QString key = Row.addCardNo;
        if (adding) {
            // The key under the locks the save takes, so two workstations never take the same one.
            Conn.exec(QStringLiteral("SELECT P_QTTopUpLock(NULL, CAST(? AS citext))"), {Row.cardsCode});
            GetNewTableNo(Conn, QStringLiteral("QTADDCardAmount"), QStringLiteral("AddCardNo"), 6, key);
        } else if (!Row.readVersion.isEmpty()) {
            // Compared under the locks the save takes, before anything moves.
            Conn.exec(QStringLiteral("SELECT P_QTTopUpLock(CAST(? AS citext), CAST(? AS citext))"), {key, Row.cardsCode});
            // One deleted meanwhile the save refuses in its own words.
            const RecordVersion::Locked l =
                RecordVersion::Lock(Conn, QStringLiteral("QTADDCardAmount"), QStringLiteral("AddCardNo"), key);
            if (l.found && l.version != Row.readVersion)
                throw RecordChanged(RecordVersion::StaleRefusal(l, Row.readVersion).toStdString());
        }
        // A missing date is sent as null. The function's result is what SaveTopUp returns.
        found = Conn.scalar(QStringLiteral("SELECT P_QTTopUpSave(CAST(? AS citext), CAST(? AS boolean), "
                                           "CAST(? AS citext), CAST(? AS numeric), CAST(? AS timestamp(3)), "
                                           "CAST(? AS citext))"),
                            {key, adding, Row.cardsCode, Row.amount,
                             Row.addDate.isValid() ? QVariant(Row.addDate) : QVariant(), Row.operatorName});
        // The version is read in the same transaction, after the save, so it matches what was
        // written.
        Row.writtenVersion = RecordVersion::Read(Conn, QStringLiteral("QTADDCardAmount"), QStringLiteral("AddCardNo"), key);
        t.commit();
        if (adding)
            Row.addCardNo = key;
    });
    return found;
}

void DeleteTopUp(Connection& Conn, const QString& AddCardNo)
{
    RetryOnConflict(Conn, [&] {
        Transaction t(Conn);
        Conn.exec(QStringLiteral("SELECT P_QTTopUpDelete(CAST(? AS citext))"), {AddCardNo});
        t.commit();
    });
}

void LockCardForNewNumber(Connection& Conn, const QString& CardNo, const QString& CardsCode)
{
    // The table-wide save lock is taken before the card's own lock.
    LockTableSaves(Conn, QStringLiteral("QTCards"));
    Conn.exec(QStringLiteral("SELECT P_QTCardSaveLock(CAST(? AS citext), CAST(? AS citext))"), {CardNo, CardsCode});
}

QString CardRefusal(const std::exception& e)
{
    auto* db = dynamic_cast<const DbError*>(&e);
    return db ? ServerRefusalText(*db) : QString();
}

// The server's refusal wins. Any other error falls back to FailureReason.
QString TopUpFailure(const std::exception& e)
{
    const QString refused = CardRefusal(e);
    return refused.isEmpty() ? FailureReason(e) : refused;
}

VoucherStart SplitVoucherCode(const QString& Code)
{
    VoucherStart s;
    int digits = 0;
    qint64 value = 0;
    // Longer tails while they stay plain digits that fit in 64 bits.
    for (int len = 1; len <= Code.size(); ++len) {
        const QChar c = Code.at(Code.size() - len);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        bool ok = false;
        const qint64 v = Code.right(len).toLongLong(&ok, 10);
        if (!ok)
            break;
        digits = len;
        value = v;
    }
    // No digit at the end: no prefix, number 0 filled to the code's length.
    s.prefix = digits == 0 ? QString() : Code.left(Code.size() - digits);
    s.number = value;
    // At most 19 zeros fill.
    s.width = std::min<int>(Code.size() - s.prefix.size(), 20);
    return s;
}

QString VoucherCodeAt(const VoucherStart& Start, qint64 Offset)
{
    // Offset 10 from "VC00123" gives "VC00133". A number longer than the width is not cut, so
    // "VC99999" plus 1 gives "VC100000".
    return Start.prefix + QString::number(Start.number + Offset).rightJustified(Start.width, QLatin1Char('0'));
}

bool MakeVouchers(Connection& Conn, const QString& StartCode, int Count, double Amount, const QDate& Begin,
                  const QDate& End)
{
    const VoucherStart s = SplitVoucherCode(StartCode);
    // Nothing is written when Count is below 1, or when the last number, start plus Count minus 1,
    // would pass the 64-bit limit.
    if (Count < 1 || s.number > std::numeric_limits<qint64>::max() - (Count - 1))
        return false;
    RetryOnConflict(Conn, [&] {
        Transaction t(Conn);
        // The table first, before any row: the keys are read from it.
        Conn.execScript(QStringLiteral("LOCK TABLE QTVoucher IN SHARE ROW EXCLUSIVE MODE"));
        QString first;
        GetNewTableNo(Conn, QStringLiteral("QTVoucher"), QStringLiteral("VoucherNo"), 6, first);
        // The drawn key splits into everything but its last six characters and a six-digit serial.
        // Both go to the batch function together with the code's prefix, start, width, the count,
        // the amount and the two days at midnight.
        const QString org = first.left(first.size() - 6);
        const qint64 serial = first.right(6).toLongLong();
        Conn.exec(QStringLiteral("SELECT P_QTVoucherBatch(CAST(? AS citext), CAST(? AS bigint), CAST(? AS citext), "
                                 "CAST(? AS bigint), CAST(? AS integer), CAST(? AS integer), CAST(? AS numeric), "
                                 "CAST(? AS timestamp(3)), CAST(? AS timestamp(3)))"),
                  {org, serial, s.prefix, s.number, s.width, Count, Amount, Begin.startOfDay(), End.startOfDay()});
        t.commit();
    });
    // True is returned only after a commit. Database errors leave as exceptions.
    return true;
}
