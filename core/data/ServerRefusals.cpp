/*
 * Turns a database error into the operator's sentence: state 22003 gets one fixed sentence, and an
 * HV state is looked up in a table whose rows are tried in order. The first row with that state
 * whose pattern is found in the server's message gives the sentence, its placeholders filled from
 * the pattern's captures. Initialising kInstalled registers this function with
 * SetServerRefusalWording during static initialisation. Within one state, a row with an empty
 * pattern matches any message, so it must follow that state's specific rows.
 */
#include "core/data/ServerRefusals.h"
#include "platform/db/DbError.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Text.h"
#include <QRegularExpression>
#include <vector>

namespace {

// One refusal: its state, the server's message (its arguments captured) and
// the sentence, whose %1, %2, ... are the captures in the order given.
struct ServerRefusal {
    const char* state;
    const char* message;
    const char* zh;
    const char* en;
    // The k-th entry fills %k: a positive value inserts that capture as it is, a negative one
    // inserts capture -value as an amount with two decimals.
    std::vector<int> args = {};
};

const std::vector<ServerRefusal>& refusals()
{
    // Example, HV006: order "X" would receive 5 of 10 goods "G" captures X, 5, 10, G; args
    // {1,4,2,3} give %1 X, %2 G, %3 5, %4 10. HV020's {1,-2} turns balance 3.5 into "3.50".
    static const std::vector<ServerRefusal> table = {
        {"HV001", "stock movement of goods \"(.*)\" without a warehouse or goods", "出入库必须指定仓库和商品！",
         "A stock movement needs a warehouse and goods!"},
        {"HV001", "written-off quantity without a warehouse", "报损必须指定仓库！", "A loss needs a warehouse!"},
        {"HV001", "stocktake \"(.*)\" without a warehouse", "盘点单《%1》没有指定盘点仓库！",
         "The check bill《%1》has no warehouse!", {1}},
        {"HV002", "line (\\d+) of order \"(.*)\" does not exist", "单据《%1》的第%2行不存在，不能更新执行情况！",
         "Line %2 of the bill《%1》does not exist, its progress cannot be updated!", {2, 1}},
        {"HV002", "manufacturing order \"(.*)\" does not exist", "加工单《%1》不存在！",
         "The manufacture bill《%1》does not exist!", {1}},
        {"HV002", "goods \"(.*)\" do not exist", "商品《%1》不存在！", "The goods《%1》does not exist!", {1}},
        {"HV003", "a cost price must be given and not below zero", "成本价必须填写且不能小于0！",
         "A cost price must be given and not below zero!"},
        // Anything else of HV003 is a wrong call of the program's own, never
        // what a clerk typed.
        {"HV003", "", "过账参数有误，未做任何更改！", "Wrong posting parameters; nothing was changed!"},
        {"HV004", "waits for its audit", "该单的盘点数据录入单(方法2)有单据未审核,请先审核！",
         "Some bill in this Input Quantity Bill( second method)  haven't  been audited,please get audited firstly."},
        {"HV004", "no audited count sheet",
         "没有找到该单的盘点数据录入单(方法2),请先录入盘点数据！",
         "No stock-taking data record of this bill was found, please input the stock-taking data first(In Input "
         "Quantity Bill( second method)). "},
        {"HV005", "line (\\d+) of order \"(.*)\" issued (\\S+) below used (\\S+)",
         "加工单《%1》第%2行的已领数量将变为%3，少于已耗用的%4，不能过账！",
         "Line %2 of the manufacture bill《%1》would keep %3 taken, less than the %4 used; it cannot be posted!",
         {2, 1, 3, 4}},
        {"HV006", "order \"(.*)\" would receive (\\S+) of (\\S+) goods \"(.*)\"",
         "加工单《%1》的产品“%2”入库数量将变为%3，超过生产数量%4，不能过账！",
         "The manufacture bill《%1》would receive %3 of \"%2\", more than the %4 to manufacture; it cannot be posted!",
         {1, 4, 2, 3}},
        {"HV006", "order \"(.*)\" would use (\\S+) of (\\S+) taken goods \"(.*)\"",
         "加工单《%1》的物料“%2”耗用数量将变为%3，超过已领数量%4，不能过账！",
         "The manufacture bill《%1》would use %3 of \"%2\", more than the %4 taken; it cannot be posted!", {1, 4, 2, 3}},
        {"HV007", "manufacturing order \"(.*)\" is not audited", "加工单《%1》未审核，不能入库！",
         "The manufacture bill《%1》is not audited, nothing can be stocked in for it!", {1}},
        {"HV010", "", "另一台电脑正在进行零售日结，请稍后再试！",
         "Another workstation is doing the daily balance, please try again later!"},
        {"HV020", "card \"(.*)\" balance (\\S+)", "储值卡《%1》的余额只有%2，已消费的冲值不能删除、减少或转到其他卡！",
         "The balance of the card '%1' is only %2; a top-up already spent cannot be deleted, lowered or moved to "
         "another card!",
         {1, -2}},
        {"HV021", "card \"(.*)\" is no", "卡《%1》不存在或不是储值卡，只能给储值卡冲值！",
         "The card '%1' does not exist or is no stored-value card; only stored-value cards take money!", {1}},
        {"HV022", "", "该冲值记录已被另一工作站删除！", "Another workstation has deleted this top-up!"},
        {"HV023", "card \"(.*)\" is named", "卡《%1》已有冲值或消费记录，不能修改卡编号！",
         "The card '%1' has top-ups or till sales; its number cannot be changed!", {1}},
    };
    return table;
}

// The comma operator registers the wording first and then yields true.
const bool kInstalled = (SetServerRefusalWording(&ServerRefusalText), true);

} // namespace

QString ServerRefusalText(const DbError& e)
{
    (void)kInstalled;
    // A figure beyond its column that no check before the write caught (the
    // server names no column): said in words, not in the server's.
    if (e.sqlState() == QLatin1String("22003"))
        return tx("数值超出了允许的范围！", "A figure is beyond the range its column can hold!");
    if (!e.sqlState().startsWith(QLatin1String("HV")))
        return {};
    for (const ServerRefusal& r : refusals()) {
        if (e.sqlState() != QLatin1String(r.state))
            continue;
        // match() searches anywhere in the message, so a pattern need not cover its whole text.
        const QRegularExpression re(QString::fromUtf8(r.message));
        const QRegularExpressionMatch m = re.match(e.message());
        if (!m.hasMatch())
            continue;
        QString text = tx(r.zh, r.en);
        for (int k : r.args) // a negative capture is an amount, shown with two decimals
            text = text.arg(k > 0 ? m.captured(k) : QString::number(m.captured(-k).toDouble(), 'f', 2));
        return text;
    }
    return {};
}

// Builds an HV004 error that carries the table row's own message, so a window's own check shows
// the same sentence the server's refusal would.
QString NoCountSheetsText() { return ServerRefusalText(DbError(QStringLiteral("no audited count sheet"), QStringLiteral("HV004"))); }
QString CountSheetsWaitingText()
{
    return ServerRefusalText(DbError(QStringLiteral("waits for its audit"), QStringLiteral("HV004")));
}
