#include "core/reports/PartnerLedger.h"
#include "core/FilterString.h"
#include "core/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <cmath>

namespace {

// Amounts are numeric(18,4): held as ten-thousandths they add exactly.
qint64 units(const QVariant& v) { return std::llround(v.toDouble() * 10000.0); }
double amountOf(qint64 u) { return double(u) / 10000.0; }

QDateTime dateOf(const QString& text)
{
    if (!IsDate(text))
        return {};
    return QDateTime(QDate::fromString(text.trimmed(), QStringLiteral("yyyy-M-d")), QTime(0, 0));
}

struct TypeForm {
    const char* zh;
    const char* en;
    const char* supplierForm;
    const char* clientForm;
};
// Supplier and client texts share the Chinese words of the bills; the
// English ones name the side.
const TypeForm kPurchaseTypes[] = {
    {"进货收货", "Purchase receiving", "frmCKJHOrder", nullptr},
    {"进货退回", "Purchase return", "frmCKJHOrder", nullptr},
    {"我方垫付", "we pay on behalf of supplier", "frmJHExpense", "frmXSExpense"},
    {"对方垫付", "supplier pay on behalf of us", "frmJHExpense", "frmXSExpense"},
    {"应付款", "Account payable", "frmJHPay", nullptr},
    {"预付款", "Advance payment", "frmJHPay", nullptr},
    {"预付冲应付", "Advance payment offset account payable", "frmJHPay", nullptr},
    {"应付转预付", "Account payable turn advance paymen", "frmJHPay", nullptr},
    {"直接付款", "Direct payment", "frmJHPay", nullptr},
};
const TypeForm kSalesTypes[] = {
    {"销售出货", "Sales deliver", nullptr, "frmCKXSOrder"},
    {"销售退回", "Sales return", nullptr, "frmCKXSOrder"},
    {"我方垫付", "we pay on behalf of client", nullptr, "frmXSExpense"},
    {"对方垫付", "client pay on behalf of us", nullptr, "frmXSExpense"},
    {"应收款", "Account receivable", nullptr, "frmXSPay"},
    {"预收款", "Advance gathering", nullptr, "frmXSPay"},
    {"预收冲应收", "Advance gathering offset account receivable", nullptr, "frmXSPay"},
    {"应收转预收", "Acccount receivable turn advance gathering", nullptr, "frmXSPay"},
    {"直接收款", "Direct gathering", nullptr, "frmXSPay"},
};

} // namespace

const LedgerSide& LedgerSide::Supplier()
{
    static const LedgerSide s{false,           "SupplierNo", "SupplierCode", "SupplierName",
                              "suiEdtSupplierCode", "suiEdtSupplierName", "FKAmount", "YFAmount",
                              "期初应付",      "Beginning payable", "frmQryPayDetail"};
    return s;
}

const LedgerSide& LedgerSide::Client()
{
    static const LedgerSide s{true,           "ClientNo", "ClientCode", "ClientName",
                              "suiEdtClientCode", "suiEdtClientName", "SKAmount", "YSAmount",
                              "期初应收",     "Beginning receivable", "frmQryRecDetail"};
    return s;
}

void RunLedgerBalance(DataSet& Rows, const LedgerShape& Shape)
{
    if (!Rows.active() || Rows.isEmpty())
        return;
    ControlsDisabled off(Rows);
    const QString groupField = QString::fromLatin1(Shape.groupColumn);
    const QString opening = tx(Shape.openingZh, Shape.openingEn);
    const QString end = QString::fromLatin1(Shape.endColumn);
    qint64 balance = 0;
    bool first = true;
    QString prev;
    Rows.first();
    while (!Rows.eof()) {
        const QString group = Rows.value(groupField).toString();
        if (first || group != prev) {
            balance = units(Rows.value(end));
        } else if (Rows.value(QStringLiteral("Type")).toString() != opening) {
            for (const char* f : Shape.raise)
                balance += units(Rows.value(QString::fromLatin1(f)));
            for (const char* f : Shape.lower)
                balance -= units(Rows.value(QString::fromLatin1(f)));
            Rows.edit();
            Rows.setValue(end, amountOf(balance));
            Rows.post();
        } else {
            balance = units(Rows.value(end));
        }
        first = false;
        prev = group;
        Rows.next();
    }
    // The balances live in the fetched rows only.
    Rows.mergeChangeLog();
    Rows.first();
}

namespace {
QString supplierDocument(const QString& Type) { return PartnerLedgerDocumentForm(LedgerSide::Supplier(), Type); }
QString clientDocument(const QString& Type) { return PartnerLedgerDocumentForm(LedgerSide::Client(), Type); }
} // namespace

const LedgerShape& LedgerSide::shape() const
{
    // The payables keep the statement's order; the receivables re-sort the
    // rows after their balances were run.
    const auto make = [](const LedgerSide& s, QString (*document)(const QString&)) {
        return LedgerShape{s.partnerNo,  s.codeColumn,     s.nameColumn,  s.codeEdit,
                           s.nameEdit,   "DBBeginDateTime", false,         s.openingZh,
                           s.openingEn,  "EnAmount",        {"HKAmount", "FYAmount"},
                           {s.paid, s.advance, "AdjustAmount"}, s.detailForm, "OrderNO", document, !s.sales};
    };
    static const LedgerShape supplier = make(Supplier(), supplierDocument);
    static const LedgerShape client = make(Client(), clientDocument);
    return sales ? client : supplier;
}

void RunPartnerBalance(DataSet& Rows, const LedgerSide& Side) { RunLedgerBalance(Rows, Side.shape()); }

QString PartnerLedgerDocumentForm(const LedgerSide& Side, const QString& Type)
{
    const QString type = Type.trimmed();
    for (const TypeForm& t : Side.sales ? kSalesTypes : kPurchaseTypes)
        if (type == QString::fromUtf8(t.zh) || type == QLatin1String(t.en))
            return QString::fromLatin1(Side.sales ? t.clientForm : t.supplierForm);
    return {};
}

QString ArrearsDocumentForm(const QString& OrderKind)
{
    static const std::pair<const char*, const char*> forms[] = {{"CKJHCheck", "frmCKJHOrder"},
                                                                {"JHExpense", "frmJHExpense"},
                                                                {"CKXSCheck", "frmCKXSOrder"},
                                                                {"XSExpense", "frmXSExpense"}};
    for (const auto& [kind, form] : forms)
        if (OrderKind.trimmed().compare(QLatin1String(kind), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(form);
    return {};
}

// ---- windows with dated parameters --------------------------------------------------

TfrmQryDatedParameters::TfrmQryDatedParameters(QWidget* parent, const QueryWindowDef& def, QString dateMessageEn)
    : TfrmRootReport(parent, def), m_dateMessageEn(std::move(dateMessageEn))
{
    strQueryExplain.clear();
    // Parameter windows have no advanced condition.
    for (QAction* a : suitbHead->actions())
        if (suitbHead->widgetForAction(a) == suitbAdd)
            a->setVisible(false);
}

bool TfrmQryDatedParameters::queryParameters(QVariantMap& Params)
{
    QString beginText, endText;
    for (QLineEdit* e : pnlSimpleQuery->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        const int tag = e->property("Tag").toInt();
        if (e->property("DateEdit").toBool() && tag == 31)
            beginText = e->text();
        else if (e->property("DateEdit").toBool() && tag == 32)
            endText = e->text();
    }
    const QDateTime begin = dateOf(beginText);
    const QDateTime end = dateOf(endText);
    if (!begin.isValid() || !end.isValid()) {
        const QString en = m_dateMessageEn.isEmpty() ? QStringLiteral("Please choose the beginning date and ending date!")
                                                     : m_dateMessageEn;
        ShowInfoMsg(tx(QStringLiteral("请选择开始日期和结束日期！"), en));
        return false;
    }
    Params = {{QStringLiteral("BeginDate"), begin}, {QStringLiteral("EndDate"), end}};
    moreParameters(Params);
    return true;
}

void TfrmQryDatedParameters::suiBtQueryClick()
{
    if (queryWithParameters())
        afterQuery();
}

// ---- the ledger pair -------------------------------------------------------------------

TfrmQryLedger::TfrmQryLedger(QWidget* parent, const QueryWindowDef& def, const LedgerShape& shape,
                             QString dateMessageEn)
    : TfrmQryDatedParameters(parent, def, std::move(dateMessageEn)), m_shape(shape)
{
}

void TfrmQryLedger::moreParameters(QVariantMap& Params)
{
    for (const auto& [column, edit] : {std::pair{m_shape.codeColumn, m_shape.codeEdit},
                                       std::pair{m_shape.nameColumn, m_shape.nameEdit}}) {
        const QString text = editText(edit);
        Params.insert(QString::fromLatin1(column), m_shape.trimmed ? text.trimmed() : text);
    }
}

void TfrmQryLedger::ShowDetail(int)
{
    if (!dtsReport->active())
        return;
    const bool rows = !dtsReport->isEmpty();
    const QString code = rows ? dtsReport->value(QString::fromLatin1(m_shape.codeColumn)).toString() : QString();
    const QString name = rows ? dtsReport->value(QString::fromLatin1(m_shape.nameColumn)).toString() : QString();
    const QString begin = editText(m_shape.beginEdit);
    const QString end = editText("dtEndDate");
    drillTo(QString::fromLatin1(m_shape.detailForm), strQuerystr, strQueryExplain, {},
            [this, code, name, begin, end](TfrmRootReport* detail) {
                auto* d = qobject_cast<TfrmQryLedger*>(detail);
                if (!d)
                    return;
                d->setEditText(m_shape.beginEdit, begin);
                d->setEditText("dtEndDate", end);
                d->setEditText(m_shape.codeEdit, code);
                d->setEditText(m_shape.nameEdit, name);
                d->suiBtQueryClick();
            });
}

TfrmQryLedgerDetail::TfrmQryLedgerDetail(QWidget* parent, const QueryWindowDef& def, const LedgerShape& shape)
    : TfrmQryLedger(parent, def, shape)
{
    if (shape.keepOrder)
        dbgReport->setAutoSort(false);
}

void TfrmQryLedgerDetail::afterQuery() { RunLedgerBalance(*dtsReport, m_shape); }

void TfrmQryLedgerDetail::ShowDetail(int)
{
    if (!dtsReport->active() || dtsReport->isEmpty())
        return;
    const QString orderNo = dtsReport->value(QString::fromLatin1(m_shape.numberColumn)).toString().trimmed();
    if (orderNo.isEmpty())
        return;
    Ctx.OpenOrderNo = orderNo;
    const QString form = m_shape.documentForm(dtsReport->value(QStringLiteral("Type")).toString());
    // A type without a document keeps the number set, as nothing opened.
    if (!form.isEmpty())
        drillTo(form, {}, {}, orderNo, {});
}

TfrmQryPartnerLedger::TfrmQryPartnerLedger(QWidget* parent, const QueryWindowDef& def, const LedgerSide& side,
                                           QString dateMessageEn)
    : TfrmQryLedger(parent, def, side.shape(), std::move(dateMessageEn))
{
}

TfrmQryPartnerLedgerDetail::TfrmQryPartnerLedgerDetail(QWidget* parent, const QueryWindowDef& def,
                                                       const LedgerSide& side)
    : TfrmQryLedgerDetail(parent, def, side.shape())
{
}

// ---- the price analyses ---------------------------------------------------------------

TfrmQryPriceAnalysis::TfrmQryPriceAnalysis(QWidget* parent, const QueryWindowDef& def, QString dateMessageEn)
    : TfrmQryDatedParameters(parent, def, std::move(dateMessageEn))
{
}

void TfrmQryPriceAnalysis::moreParameters(QVariantMap& Params)
{
    Params.insert(QStringLiteral("GoodsCode"), editText("suiEdtGoodsCode").trimmed());
    Params.insert(QStringLiteral("GoodsName"), editText("suiEdtGoodsName").trimmed());
}
