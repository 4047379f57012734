/*
 * Builds the QueryWindowDef rows and the shared panel controls that the areas register. Each
 * control keeps one edit name per field across windows, so a drill-down can copy edits by name.
 * MonthRow gives a window its two date controls first. Detail and Total then return a copy with
 * the drill target and key filled in, and EnglishMonth adds the English month wording.
 */
#include "core/reports/QueryRows.h"

namespace queryrows {

using T = ReportControlDef::Type;

ReportControlDef BeginDate() { return {"dtBeginDate", T::Date, "OrderDate", "开始日期", "Begin date", 31}; }
ReportControlDef EndDate() { return {"dtEndDate", T::Date, "OrderDate", "结束日期", "End date", 32}; }
ReportControlDef Store(const char* zh) { return {"suiEdtStoreName", T::Edit, "StoreName", zh, "Warehouse", 21, 3}; }
ReportControlDef OrderNo(const char* field) { return {"suiEdtOrderNo", T::Edit, field, "单据编号", "Bill No", 23}; }
ReportControlDef GoodsCode(int code, const char* field)
{
    return {"suiEdtGoodsCode", T::Edit, field, "商品编号", "Goods code", code};
}
ReportControlDef GoodsName(int code, int kind)
{
    return {"suiEdtGoodsName", T::Edit, "GoodsName", "商品名称", "Goods name", code, kind};
}
ReportControlDef Employee() { return {"suiEdtEmployeeName", T::Edit, "EmployeeName", "业务员名称", "Salesman", 21, 6}; }
ReportControlDef Account() { return {"suiEdtAccSubjectName", T::Edit, "AccSubjectName", "帐户名称", "Account", 21, 4}; }
ReportControlDef Expense() { return {"suiEdtExpenseName", T::Edit, "c.ExpenseName", "费用项目", "Expense item", 23}; }

// The label goes in front: Footer("Total", {"A", "B"}) gives Total, A, B.
std::vector<const char*> Footer(const char* label, std::vector<const char*> sums)
{
    sums.insert(sums.begin(), label);
    return sums;
}

QueryWindowDef MonthRow(const char* cls, const char* zh, const char* en, const char* key, int view,
                        std::vector<const char*> footer, std::vector<ReportControlDef> controls, const char* menu)
{
    // The dates always come first, so the tags 31 and 32 sit at positions 0 and 1 ahead of the
    // caller's controls.
    controls.insert(controls.begin(), {BeginDate(), EndDate()});
    // cls + 1 points into the same string past its first character, so cls must hold at least one
    // character and live as long as the definition.
    QueryWindowDef d{cls, cls + 1, zh, en, key, view, "OrderDate", "", std::move(footer), std::move(controls)};
    d.menu = menu;
    return d;
}

QueryWindowDef Detail(QueryWindowDef d, const char* documentForm)
{
    d.drillTarget = documentForm;
    // Details always drill on the OrderNo column.
    d.drillKeyColumn = "OrderNo";
    return d;
}

QueryWindowDef Total(QueryWindowDef d, const char* target, const char* keyField, const char* keyColumn,
                     std::vector<const char*> copied)
{
    d.drillTarget = target;
    d.drillKeyField = keyField;
    d.drillKeyColumn = keyColumn;
    d.copiedControls = std::move(copied);
    return d;
}

QueryWindowDef EnglishMonth(QueryWindowDef d, const char* explain)
{
    d.monthExplainEn = explain;
    return d;
}

} // namespace queryrows
