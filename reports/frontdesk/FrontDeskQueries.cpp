// The front-desk queries: rows of the query window class over the till's
// sales and shifts. Details open the till sale viewer; totals their detail.
#include "core/reports/QueryRows.h"

namespace {

using namespace queryrows;
using C = ReportControlDef;
using T = ReportControlDef::Type;

// The field is passed in because the goods rows qualify it as g.AutoCode while the
// category-by-shop row uses the bare AutoCode.
C goodsType(const char* field) { return {"suiEdtGoodsTypeName", T::Edit, field, "商品类别名称", "Goods category", 21, 10}; }
C cashierName() { return {"suiEdtCashierName", T::Edit, "Cashiername", "收银员名称", "Cashier name", 21, 13}; }
// The last number defaults to 0, and every call in this file keeps that default, so the cashier
// code edit carries 0 where the name edit carries 13.
C cashierCode(int kind = 0) { return {"suiEdtCashierCode", T::Edit, "CashierCode", "收银员编号", "Cashier code", 21, kind}; }
C guideName() { return {"suiEdtEmployeeName", T::Edit, "Employeename", "导购员名称", "Guide name", 21, 60}; }
// Unlike the guide name edit, this code edit gives no last number; the counter code and card edits
// below leave it off too.
C guideCode() { return {"suiEdtEmployeeCode", T::Edit, "EmployeeCode", "导购员编号", "Guide code", 21}; }
// Counters have a picker of their own (kind 14).
C counterName() { return {"suiEdtShopTemName", T::Edit, "ShopTemName", "柜组名称", "Shelves name", 21, 14}; }
C counterCode() { return {"suiEdtShopTemCode", T::Edit, "ShopTemCode", "柜组编号", "Shelves code", 21}; }
C card() { return {"suiEdtCardsCode", T::Edit, "CardsCode", "卡编号", "Card No", 23}; }

// Returns a copy of the definition with copiedColumns replaced. Each pair gives a result column
// first and an edit name second, as in {"GoodsCode", "suiEdtGoodsCode"}.
QueryWindowDef copying(QueryWindowDef d, std::vector<std::pair<const char*, const char*>> columns)
{
    d.copiedColumns = std::move(columns);
    return d;
}

// Shared by all five detail rows below, so every grouped till detail opens the same sale form;
// renaming that form means changing only this constant.
const char* const kViewer = "frmQTSaleOrder";

// Runs once, while this file's namespace-scope objects are initialised, so every window below is
// registered by then; the bool only holds the lambda's result.
const bool registered = [] {
    // Goods.
    RegisterQueryWindow(Detail(MonthRow("TfrmQryQTXSGoodsDetail", "前台销售明细表", "Goods retail sales list",
                                        "SQLQryQTXSGoodsDetail", 2, Footer("OrderNo", {"Quantity", "DisAmount", "Amount"}),
                                        {GoodsCode(21), GoodsName(21, 7), goodsType("g.AutoCode"), Store()}, "N260"),
                               kViewer));
    // The goods total drills into frmQryQTXSGoodsDetail, matching Goodscode against the row's
    // Goodscode. It passes no edit names itself, and copying adds four column-to-edit pairs:
    // category, code, name and store.
    RegisterQueryWindow(copying(
        Total(MonthRow("TfrmQryQTXSGoodsTotal", "前台按商品销售汇总表", "Goods retail sales summary",
                       "SQLQryQTXSGoodsTotal", 1, Footer("GoodsCode", {"Quantity", "Amount"}),
                       {GoodsName(21, 7), Store(), goodsType("g.AutoCode"), GoodsCode(21)}, "N259"),
              "frmQryQTXSGoodsDetail", "Goodscode", "Goodscode", {}),
        {{"GoodsTypeName", "suiEdtGoodsTypeName"}, {"GoodsCode", "suiEdtGoodsCode"}, {"GoodsName", "suiEdtGoodsName"},
         {"Storename", "suiEdtStoreName"}}));
    // Cashiers.
    const std::vector<const char*> takings{"CashAmount", "CardAmount", "RealAmount", "AdjustAmount", "Amount"};
    // The cashier detail and total share takings, so both footers sum the same five columns after
    // their own first entry: OrderNo here, CashierCode in the total.
    RegisterQueryWindow(Detail(MonthRow("TfrmQryQTXSCashierDetail", "前台收银员收款明细表", "Cashier sales  list",
                                        "SQLQryQTXSCashierDetail", 2, Footer("OrderNo", takings),
                                        {cashierName(), cashierCode()}, "N262"),
                               kViewer));
    // The cashier total drills by Cashiercode into the cashier detail and copies the row's name
    // and code into that window's two edits.
    RegisterQueryWindow(copying(Total(MonthRow("TfrmQryQTXSCashierTotal", "前台收银员收银汇总表", "Cashier sales summary",
                                               "SQLQryQTXSCashierTotal", 1, Footer("CashierCode", takings),
                                               {cashierCode(), cashierName()}, "N263"),
                                      "frmQryQTXSCashierDetail", "Cashiercode", "Cashiercode", {}),
                                {{"CashierName", "suiEdtCashierName"}, {"CashierCode", "suiEdtCashierCode"}}));
    // Shopping guides.
    RegisterQueryWindow(Detail(MonthRow("TfrmQryQTXSEmployeeDetail", "前台导购员销售明细表", "Guide sales list",
                                        "SQLQryQTXSEmployeeDetail", 2, Footer("OrderNo", {"Quantity", "Amount"}),
                                        {guideName(), guideCode()}, "N266"),
                               kViewer));
    // The guide total keys its drill on Employeecode and copies both guide columns into the
    // detail's edits.
    RegisterQueryWindow(copying(Total(MonthRow("TfrmQryQTXSEmployeeTotal", "前台按导购员销售汇总", "Guide sales summary",
                                               "SQLQryQTXSEmployeeTotal", 1, Footer("EmployeeCode", {"Quantity", "Amount"}),
                                               {guideCode(), guideName()}, "N265"),
                                      "frmQryQTXSEmployeeDetail", "Employeecode", "Employeecode", {}),
                                {{"EmployeeName", "suiEdtEmployeeName"}, {"EmployeeCode", "suiEdtEmployeeCode"}}));
    // Counters.
    RegisterQueryWindow(Detail(MonthRow("TfrmQryQTXSShopTemDetail", "前台柜组销售明细表", "Shelves sals list",
                                        "SqlQryQTXSShopTemDetail", 2, Footer("OrderNo", {"Quantity", "Amount"}),
                                        {counterName(), counterCode()}, "N269"),
                               kViewer));
    // The counter total drills by ShopTemcode into the counter detail and copies the counter name
    // and code.
    RegisterQueryWindow(copying(Total(MonthRow("TfrmQryQTXSShopTemTotal", "前台柜组销售汇总表", "Shelves sals summary",
                                               "SqlQryQTXSShopTemTotal", 1, Footer("ShopTemCode", {"Quantity", "Amount"}),
                                               {counterCode(), counterName()}, "N268"),
                                      "frmQryQTXSShopTemDetail", "ShopTemcode", "ShopTemcode", {}),
                                {{"ShopTemName", "suiEdtShopTemName"}, {"ShopTemCode", "suiEdtShopTemCode"}}));
    // Cards.
    // The English build lists the bills, with the payments.
    QueryWindowDef cardSales = Detail(MonthRow("TfrmQryCardsDetail", "会员卡/储值卡消费明细表", "Sales by member cards list",
                                               "SqlQryQTCarddetail", 2, Footer("OrderNo", {"Quantity", "Amount"}),
                                               {card()}, "N272"),
                                      kViewer);
    // Only the English footer changes: it sums the card, cash and adjust amounts, as the card
    // total below does, while the Chinese build keeps Quantity and Amount.
    cardSales.footerEn = Footer("OrderNo", {"CardAmount", "CashAmount", "AdjustAmount", "Amount"});
    RegisterQueryWindow(cardSales);
    // The card total drills into frmQryCardsDetail on CardsCode; its footer carries the payment
    // columns in both builds.
    RegisterQueryWindow(copying(Total(MonthRow("TfrmQryQTCardTotal", "会员卡/储值卡销售汇总表",
                                               "Sales by member cards summary", "SqlQryQTCardTotal", 1,
                                               Footer("CardsCode", {"CardAmount", "CashAmount", "AdjustAmount", "Amount"}),
                                               {card()}, "N271"),
                                      "frmQryCardsDetail", "CardsCode", "CardsCode", {}),
                                {{"CardsCode", "suiEdtCardsCode"}}));
    // Built as a bare definition rather than through MonthRow. It has kind 0, the form name
    // frmQryCardsTotal written out, and a footer that sums PointTotal per card. The menu is set
    // afterwards because the brace list stops at the controls.
    QueryWindowDef points{"TfrmQryCardsTotal", "frmQryCardsTotal", "卡类积分情况表", "Total consumption summery",
                          "SqlQryQTCardsTotal", 0, "", "", Footer("CardsCode", {"PointTotal"}), {card()}};
    points.menu = "N273";
    RegisterQueryWindow(points);
    // Cash taken out of the tills, by the hand-over day.
    QueryWindowDef taken = MonthRow("TfrmQryQTOverTotal", "前台收银员取款汇总表", "Cashier take cash summary",
                                    "SQLQryQTOverTotal", 0, Footer("CashierCode", {"GetAmount"}), {cashierCode()},
                                    "N274");
    // Controls 0 and 1 are the period's two date edits; layBy below relabels the same two.
    // Pointing them and dateField at OverTime filters by hand-over time rather than by the field
    // MonthRow gave them.
    taken.dateField = "OverTime";
    taken.controls[0].field = "OverTime";
    taken.controls[1].field = "OverTime";
    RegisterQueryWindow(taken);
    // Shops, goods categories and lay-by sales.
    RegisterQueryWindow(MonthRow("TfrmQryShopSaleT", "零售店销售汇总表", "Shop sales summary", "SQLQryShopSaleT", 0,
                                 Footer("ShopCode", {"CashAmount", "BankCardAmount", "RealAmount", "AdjustAmount", "Amount"}),
                                 {}, "N33"));
    // Category-by-shop total: goodsType gets the bare AutoCode, and the shop name edit is written
    // inline because no helper here makes it.
    RegisterQueryWindow(EnglishMonth(
        MonthRow("TfrmQryQTDay", "前台商品类别销售汇总表", "Goods type sales  summary", "SqlQryQTDay", 0,
                 Footer("ShopName", {"Amount"}),
                 {goodsType("AutoCode"), {"suiEdtShopName", T::Edit, "ShopName", "零售店名", "Shop name", 23}},
                 "frmQryQTDay1"),
        "【 时间段:本月 】"));
    // The bill number edit has English text in both its label slots, and the lines below do the
    // same for the two date edits, so both builds show English labels in this window.
    QueryWindowDef layBy = MonthRow("TfrmQryLayBy", "Layby 汇总表", "LayBy bill summary", "SQLQryQryLayBy", 0,
                                    Footer("OrderNo", {"CashAmount", "Card1Amount", "BankCardAmount", "Deposit", "Balance",
                                                       "Amount"}),
                                    {{"suiEdtOrderNo", T::Edit, "OrderNo", "Bill No.", "Bill No.", 23}}, "Layby1");
    // Both zh and en get English text; without the zh line the Chinese build would keep the label
    // MonthRow set.
    layBy.controls[0].zh = "Beginning Date";
    layBy.controls[0].en = "Beginning Date";
    layBy.controls[1].zh = "Ending Date";
    layBy.controls[1].en = "Ending Date";
    RegisterQueryWindow(layBy);
    return true;
}();

} // namespace
