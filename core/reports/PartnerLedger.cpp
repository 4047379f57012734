/*
 * Runs a ledger's running balance and drives its query windows. TfrmQryDatedParameters turns the
 * two date edits into BeginDate and EndDate and lets each subclass add parameters and work on the
 * opened rows. The total window drills into its detail window, passing dates, code and name, and
 * the detail drills into a row's document. Each window reads column and edit names from a
 * LedgerShape held by reference; a partner ledger's shape is a static built once per side.
 */
#include "core/reports/PartnerLedger.h"
#include "core/data/OrderKinds.h"
#include "core/data/FilterString.h"
#include "core/data/PubUtils.h"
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
// Back from ten-thousandths to the stored amount; 12345 units is 1.2345.
double amountOf(qint64 u) { return double(u) / 10000.0; }

// Yields an invalid QDateTime when the text is no date. Otherwise the day is read with one- or
// two-digit month and day and set to midnight.
QDateTime dateOf(const QString& text)
{
    if (!IsDate(text))
        return {};
    return QDateTime(QDate::fromString(text.trimmed(), QStringLiteral("yyyy-M-d")), QTime(0, 0));
}

} // namespace

// Built once on first use and shared by every caller, so the returned reference never dangles.
const LedgerSide& LedgerSide::Supplier()
{
    static const LedgerSide s{false,    "SupplierNo", "SupplierCode", "SupplierName", "suiEdtSupplierCode",
                              "suiEdtSupplierName", "FKAmount", "YFAmount", "frmQryPayDetail"};
    return s;
}

const LedgerSide& LedgerSide::Client()
{
    static const LedgerSide s{true,     "ClientNo", "ClientCode", "ClientName", "suiEdtClientCode",
                              "suiEdtClientName", "SKAmount", "YSAmount", "frmQryRecDetail"};
    return s;
}

void RunLedgerBalance(DataSet& Rows, const LedgerShape& Shape)
{
    if (!Rows.active() || Rows.isEmpty())
        return;
    ControlsDisabled off(Rows);
    const QString groupField = QString::fromLatin1(Shape.groupColumn);
    const QString end = QString::fromLatin1(Shape.endColumn);
    // Summing in ten-thousandths keeps a long run of rows free of floating drift.
    qint64 balance = 0;
    bool first = true;
    QString prev;
    Rows.first();
    while (!Rows.eof()) {
        const QString group = Rows.value(groupField).toString();
        // A group's first row gives the starting balance and is not written back. E.g. end 100,
        // then a row with HKAmount 30 and FKAmount 10 on the supplier side gets EnAmount 120.
        if (first || group != prev) {
            balance = units(Rows.value(end));
        } else if (Rows.value(QStringLiteral("Kind")).toString() != QLatin1String("BEGIN")) {
            for (const char* f : Shape.raise)
                balance += units(Rows.value(QString::fromLatin1(f)));
            for (const char* f : Shape.lower)
                balance -= units(Rows.value(QString::fromLatin1(f)));
            // Each changed row is posted before moving on, so the next row reads a settled cursor.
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
    // Leaves the cursor on the first row for the grid.
    Rows.first();
}

// Both shapes are statics, so the reference TfrmQryLedger keeps stays valid. The shapes differ
// only in the side's names and keepOrder, which is set for the supplier side only.
const LedgerShape& LedgerSide::shape() const
{
    // The payables keep the statement's order; the receivables re-sort the
    // rows after their balances were run.
    const auto make = [](const LedgerSide& s) {
        return LedgerShape{s.partnerNo, s.codeColumn,      s.nameColumn, s.codeEdit,
                           s.nameEdit,  "DBBeginDateTime", false,        "EnAmount",
                           {"HKAmount", "FYAmount"}, {s.paid, s.advance, "AdjustAmount"}, s.detailForm, "OrderNO",
                           !s.sales};
    };
    static const LedgerShape supplier = make(Supplier());
    static const LedgerShape client = make(Client());
    return sales ? client : supplier;
}

void RunPartnerBalance(DataSet& Rows, const LedgerSide& Side) { RunLedgerBalance(Rows, Side.shape()); }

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

// 31 and 32 are the tags the begin and end date controls carry. On failure Params is left
// untouched.
bool TfrmQryDatedParameters::queryParameters(QVariantMap& Params)
{
    const QDateTime begin = dateOf(periodDate(31));
    const QDateTime end = dateOf(periodDate(32));
    if (!begin.isValid() || !end.isValid()) {
        const QString en = m_dateMessageEn.isEmpty() ? QStringLiteral("Please choose the beginning date and ending date!")
                                                     : m_dateMessageEn;
        ShowInfoMsg(tx(QStringLiteral("请选择开始日期和结束日期！"), en));
        return false;
    }
    // Params is replaced, not merged, before the subclass adds its own entries.
    Params = {{QStringLiteral("BeginDate"), begin}, {QStringLiteral("EndDate"), end}};
    moreParameters(Params);
    return true;
}

// afterQuery runs only when the query reports success, so the detail's balance is worked on
// freshly opened rows.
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

// Code and name go under their column names, trimmed only when the shape asks; the partner shapes
// send them as typed.
void TfrmQryLedger::moreParameters(QVariantMap& Params)
{
    for (const auto& [column, edit] : {std::pair{m_shape.codeColumn, m_shape.codeEdit},
                                       std::pair{m_shape.nameColumn, m_shape.nameEdit}}) {
        const QString text = editText(edit);
        Params.insert(QString::fromLatin1(column), m_shape.trimmed ? text.trimmed() : text);
    }
}

// An open but empty result still drills, with blank code and name. The values are copied before
// drillTo, so the lambda keeps them even after this window's rows change. The detail's edits are
// found by this window's shape names.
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

// Turning auto-sort off keeps the rows as the statement returns them, the order the running
// balance was worked in.
TfrmQryLedgerDetail::TfrmQryLedgerDetail(QWidget* parent, const QueryWindowDef& def, const LedgerShape& shape)
    : TfrmQryLedger(parent, def, shape)
{
    if (shape.keepOrder)
        dbgReport->setAutoSort(false);
}

void TfrmQryLedgerDetail::afterQuery() { RunLedgerBalance(*dtsReport, m_shape); }

// A row with a blank document number opens nothing and leaves Ctx untouched.
void TfrmQryLedgerDetail::ShowDetail(int)
{
    if (!dtsReport->active() || dtsReport->isEmpty())
        return;
    const QString orderNo = dtsReport->value(QString::fromLatin1(m_shape.numberColumn)).toString().trimmed();
    if (orderNo.isEmpty())
        return;
    Ctx.OpenOrderNo = orderNo;
    const QString form = OrderKindForm(dtsReport->value(QStringLiteral("OrderKind")).toString());
    // A type without a document keeps the number set, as nothing opened.
    if (!form.isEmpty())
        drillTo(form, {}, {}, orderNo, {});
}

// side.shape() returns a static, which the reference member m_shape requires.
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

// The goods code and name always go trimmed, whatever the date message.
void TfrmQryPriceAnalysis::moreParameters(QVariantMap& Params)
{
    Params.insert(QStringLiteral("GoodsCode"), editText("suiEdtGoodsCode").trimmed());
    Params.insert(QStringLiteral("GoodsName"), editText("suiEdtGoodsName").trimmed());
}
