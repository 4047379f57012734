#pragma once
// Builders of the query-window rows the areas register: the panel controls
// every trade query names alike (so a drill-down copies them by name) and the
// shapes of a month window, a detail and a total.
#include "core/reports/RootReport.h"

namespace queryrows {

ReportControlDef BeginDate(); // dtBeginDate, Tag 31 on OrderDate
ReportControlDef EndDate();   // dtEndDate, Tag 32
ReportControlDef Store(const char* zh = "仓库名称");
ReportControlDef OrderNo(const char* field = "OrderNo");
ReportControlDef GoodsCode(int code, const char* field = "GoodsCode");
ReportControlDef GoodsName(int code = 21, int kind = 7);
ReportControlDef Employee();
ReportControlDef Account();
ReportControlDef Expense();

// A footer: the label column, then the summed ones.
std::vector<const char*> Footer(const char* label, std::vector<const char*> sums);

// A window on the current month of OrderDate, its form name the class name
// without the leading "T", its two date controls in front of controls.
QueryWindowDef MonthRow(const char* cls, const char* zh, const char* en, const char* key, int view,
                        std::vector<const char*> footer, std::vector<ReportControlDef> controls, const char* menu);
// A detail opening the document window of its row's OrderNo.
QueryWindowDef Detail(QueryWindowDef d, const char* documentForm);
// A total opening target on " And keyField='value of keyColumn'", the named
// edits copied.
QueryWindowDef Total(QueryWindowDef d, const char* target, const char* keyField, const char* keyColumn,
                     std::vector<const char*> copied);
// The English build's own wording of the month explanation.
QueryWindowDef EnglishMonth(QueryWindowDef d, const char* explain);

} // namespace queryrows
