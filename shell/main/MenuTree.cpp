/*
 * Holds the fixed main-menu tree as a flat table of rows, each naming its parent sub-menu, and
 * derives from it what the menu builder needs. present walks the top-level menus and, through
 * collectChildren, keeps only the leaves the caller's predicate accepts. It also drops sub-menus
 * left empty and tidies separators so none leads, trails or doubles. entry and path look names up
 * case-insensitively, and claimErrors checks the window catalogue's claims against the table.
 * FillMenuTree mirrors a built menu into a tree widget, hiding sub-menus with no leaf below them.
 */
#include "shell/main/MenuTree.h"
#include <QRegularExpression>
#include "platform/ui/Text.h"
#include <QAction>
#include <QHash>
#include <QMenu>
#include <QTreeWidgetItem>

// The caption in the current language: tx chooses between the row's Chinese and English texts.
QString MenuEntry::caption() const { return tx(zh, en); }

// Turns a menu caption into the text shown in a tree node. 资料管理(&A) loses its (&A) to give 资料管理,
// E&xit gives Exit, and Save && Draw gives Save & Draw. Doubled ampersands are parked as a control
// character while single ones are removed, then put back as one ampersand, and surrounding blanks
// are trimmed.
QString ShownCaption(const QString& menuCaption)
{
    // Matches a bracket holding an ampersand and exactly one more character, such as (&A); a
    // bracket with more text after the ampersand stays in place.
    static const QRegularExpression accelerator(QStringLiteral("\\(&[^)]\\)"));
    QString s = menuCaption;
    s.remove(accelerator);
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    s.remove(QLatin1Char('&'));
    s.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return s.trimmed();
}

namespace MainMenuTree {

namespace {
// Short names so each row of the table below fits on one line.
constexpr auto Menu = MenuKind::Menu;
constexpr auto Window = MenuKind::Window;
constexpr auto Sep = MenuKind::Separator;
constexpr auto HiddenSep = MenuKind::HiddenSeparator;
constexpr auto Command = MenuKind::Command;
constexpr auto S = WindowOpenMode::MdiChild;
constexpr auto T = WindowOpenMode::TopLevel; // single instance, not an MDI child
constexpr auto M = WindowOpenMode::Modal;
constexpr auto N = WindowOpenMode::NewEachTime;
constexpr auto Inner = WindowOpenMode::Inner;

// Name, sub-menu, caption (Chinese, English), kind, mode of a window item.
const std::vector<MenuEntry> kEntries = {
    {"NJB", "", "资料管理(&A)", "Basic Data(&A)", Menu},
    {"NJBCompany", "NJB", "本单位信息", "Company Information", Window, M},
    {"", "NJB", "", "", Sep},
    {"NJBSupplier", "NJB", "供应商资料", "Suppliers", Window, S},
    {"NJBClient", "NJB", "客户资料", "Clients", Window, S},
    {"", "NJB", "", "", Sep},
    {"NJBGoods", "NJB", "商品资料", "Goods", Window, S},
    {"NJBStore", "NJB", "仓库资料", "Warehouses", Window, S},
    {"", "NJB", "", "", Sep},
    {"N27", "NJB", "类别资料", "Categories", Menu},
    {"NJBGoodsType", "N27", "商品类别", "Goods Categories", Window, M},
    {"N30", "N27", "品牌资料", "Brands", Window, S},
    {"", "N27", "", "", Sep},
    {"NJBSupplierType", "N27", "供应商类别", "Supplier Categories", Window, M},
    {"NJBClientType", "N27", "客户类别", "Client Categories", Window, M},
    {"NJBClientLevel", "N27", "客户级别", "Client Levels", Window, S},
    {"", "NJB", "", "", Sep},
    {"N28", "NJB", "其他资料", "Other Data", Menu},
    {"N25", "N28", "企业资料", "Company Data", Menu},
    {"NJBEmployee", "N25", "员工资料", "Employees", Window, S},
    {"NJBDepartment", "N25", "部门资料", "Departments", Window, M},
    {"", "N28", "", "", Sep},
    {"NJBAccount", "N28", "会计科目", "Accounting Subjects", Window, M},
    {"NJBPayKind", "N28", "结算方式", "Settlement Methods", Window, N},
    {"NJBPayType", "N28", "结算帐户", "Settlement Accounts", Window, N},
    {"", "N28", "", "", Sep},
    {"N49", "N28", "费用/收入资料", "Expense/Income Data", Menu},
    {"NJBExpenseType", "N49", "费用/收入项目类别", "Expense/Income Item Categories", Window, M},
    {"NJBExpense", "N49", "费用/收入项目资料", "Expense/Income Items", Window, S},
    {"NJBOtherInOut", "N28", "其他收发货类型", "Other In/Out Types", Window, S},
    {"", "N28", "", "", Sep},
    {"NJBSetGoodsPrice", "N28", "设置商品价格", "Set Goods Sales Price", Window, S},
    {"", "NJB", "", "", Sep},
    {"NJBInitStore", "NJB", "期初库存商品录入", "Opening Stock Entry", Window, S},
    {"NBarCode", "NJB", "条码标签打印", "Print Barcode Labels", Window, M},
    {"NJBImport", "NJB", "基本资料导入", "Import Basic Data", Window, M},
    {"NQT", "", "前台管理(&B)", "Front Desk(&B)", Menu},
    {"NQTShop", "NQT", "零售店资料", "Retail Shops", Window, S},
    {"NQTShopTem", "NQT", "柜组资料", "Counters", Window, S},
    {"NQTEmployee", "NQT", "导购员/柜组设置", "Shop Assistants/Counters", Window, S},
    {"NQTCahier", "NQT", "收银员资料", "Cashiers", Window, S},
    {"NQTSysSet", "NQT", "零售店参数设置", "Shop Parameters", Window, M},
    {"", "NQT", "", "", Sep},
    {"NQTCards", "NQT", "会员卡/储值卡资料", "Member/Stored-Value Cards", Window, S},
    {"NQTPointDoscount", "NQT", "累计积分折扣率设置", "Points Discount Rates", Window, S},
    {"NQTCardADD", "NQT", "储值卡冲值录入", "Stored-Value Card Top-up", Window, S},
    {"N50", "NQT", "购物劵/礼劵资料", "Shopping/Gift Vouchers", Window, S},
    {"", "NQT", "", "", Sep},
    {"NQTDayCollate", "NQT", "零售数据日结", "Retail Day-End", Window, M},
    {"NQTSaleOrder", "NQT", "前台零售单", "Front-Desk Sales", Window, S},
    {"NQTCashierLog", "NQT", "收银员交接班日志", "Cashier Shift Log", Window, T},
    {"NJH", "", "采购管理(&C)", "Purchase(&C)", Menu},
    {"NJHORder", "NJH", "采购订单", "Purchase Order", Window, S},
    {"NJHReORder", "NJH", "采购退回单", "Purchase Return", Window, S},
    {"", "NJH", "", "", Sep},
    {"NCKBuyOrder", "NJH", "采购入库单", "Purchase Receipt", Window, S},
    {"NJHExpense", "NJH", "采购费用单", "Purchase Expense", Window, S},
    {"NJHPay", "NJH", "采购付款单", "Purchase Payment", Window, S},
    {"", "NJH", "", "", Sep},
    {"NJHReport", "NJH", "单据报表", "Document Reports", Menu},
    {"N90", "NJHReport", "采购订单汇总表", "Purchase Order Summary", Window, S},
    {"N91", "NJHReport", "采购订单明细表", "Purchase Order Details", Window, S},
    {"", "NJHReport", "", "", Sep},
    {"N93", "NJHReport", "采购退回单汇总表", "Purchase Return Summary", Window, S},
    {"N94", "NJHReport", "采购退回单明细表", "Purchase Return Details", Window, S},
    {"", "NJHReport", "", "", Sep},
    {"N116", "NJHReport", "采购入库单汇总表", "Purchase Receipt Summary", Window, S},
    {"N117", "NJHReport", "采购入库单明细表", "Purchase Receipt Details", Window, S},
    {"N103", "NJHReport", "采购费用单汇总表", "Purchase Expense Summary", Window, S},
    {"N104", "NJHReport", "采购费用单明细表", "Purchase Expense Details", Window, S},
    {"", "NJHReport", "", "", Sep},
    {"N106", "NJHReport", "采购付款单汇总表", "Purchase Payment Summary", Window, S},
    {"N107", "NJHReport", "采购付款单明细表", "Purchase Payment Details", Window, S},
    {"NXS", "", "销售管理(&D)", "Sales(&D)", Menu},
    {"NXSOrder", "NXS", "销售订单", "Sales Order", Window, S},
    {"NXSReOrder", "NXS", "销售退回单", "Sales Return", Window, S},
    {"", "NXS", "", "", Sep},
    {"NCKSaleORder", "NXS", "销售出库单", "Sales Delivery", Window, S},
    {"NXSExpense", "NXS", "销售费用单", "Sales Expense", Window, S},
    {"NXSPay", "NXS", "销售收款单", "Sales Receipt", Window, S},
    {"", "NXS", "", "", Sep},
    {"NXSReport", "NXS", "单据报表", "Document Reports", Menu},
    {"N97", "NXSReport", "销售订单汇总表", "Sales Order Summary", Window, S},
    {"N98", "NXSReport", "销售订单明细表", "Sales Order Details", Window, S},
    {"", "NXSReport", "", "", Sep},
    {"N100", "NXSReport", "销售退回单汇总表", "Sales Return Summary", Window, S},
    {"N101", "NXSReport", "销售退回单明细表", "Sales Return Details", Window, S},
    {"", "NXSReport", "", "", Sep},
    {"N119", "NXSReport", "销售出库单汇总表", "Sales Delivery Summary", Window, S},
    {"N120", "NXSReport", "销售出库单明细表", "Sales Delivery Details", Window, S},
    {"N109", "NXSReport", "销售费用单汇总表", "Sales Expense Summary", Window, S},
    {"N110", "NXSReport", "销售费用单明细表", "Sales Expense Details", Window, S},
    {"", "NXSReport", "", "", Sep},
    {"N112", "NXSReport", "销售收款单汇总表", "Sales Receipt Summary", Window, S},
    {"N113", "NXSReport", "销售收款单明细表", "Sales Receipt Details", Window, S},
    {"NCK", "", "仓库管理(&E)", "Warehouse(&E)", Menu},
    {"", "NCK", "", "", HiddenSep},
    {"NCKMove", "NCK", "仓库调拨单", "Warehouse Transfer", Window, S},
    {"NCKOtherInOut", "NCK", "其他收发货单", "Other In/Out", Window, S},
    {"", "NCK", "", "", Sep},
    {"NCKCombine", "NCK", "组装单", "Assembling   Bill", Window, S},
    {"NCKDepart", "NCK", "拆卸单", "Teardown Bill", Window, S},
    {"NCKTakeMaterial", "NCK", "领料/退料单", "Material Issue/Return", Menu},
    {"NSCTakeOrder", "NCKTakeMaterial", "领料单", "Material Issue", Window, S},
    {"NSCTakeReOrder", "NCKTakeMaterial", "退料单", "Material Return", Window, S},
    {"", "NCKTakeMaterial", "", "", Sep},
    {"N16", "NCKTakeMaterial", "领料单汇总表", "Material Issue Summary", Window, S},
    {"N17", "NCKTakeMaterial", "领料单明细表", "Material Issue Details", Window, S},
    {"N19", "NCKTakeMaterial", "退料单汇总表", "Material Return Summary", Window, S},
    {"N21", "NCKTakeMaterial", "退料单明细表", "Material Return Details", Window, S},
    {"", "NCK", "", "", Sep},
    {"NCKLose", "NCK", "报损单", "Loss", Window, S},
    {"N72", "NCK", "盘点管理", "Stock-taking", Menu},
    {"NCKCheck", "N72", "盘点单(方法一)", "Cehck Bill(first method)", Window, S},
    {"NCKWholeCheck", "N72", "盘点单(方法二)", "Check Bill(second method)", Window, S},
    {"NCKInputCheck", "N72", "盘单数录入单(方法二)", "Input Quantity Bill( sencond method)", Window, S},
    {"NCKAdirice", "NCK", "成本调价单", "Cost Price Adjustment", Window, S},
    {"", "NCK", "", "", Sep},
    {"NCKQryCurrStore", "NCK", "库存数量明细表", "Stock Quantities", Window, S},
    {"", "NCK", "", "", Sep},
    {"NCKReport", "NCK", "单据报表", "Document Reports", Menu},
    {"", "NCKReport", "", "", HiddenSep},
    {"", "NCKReport", "", "", HiddenSep},
    {"N122", "NCKReport", "仓库调拨单汇总表", "Transfer Summary", Window, S},
    {"N123", "NCKReport", "仓库调拨单明细表", "Transfer Details", Window, S},
    {"", "NCKReport", "", "", Sep},
    {"N126", "NCKReport", "其他收发货单汇总表", "Other In/Out Summary", Window, S},
    {"N127", "NCKReport", "其他收发货明细表", "Other In/Out Details", Window, S},
    {"", "NCKReport", "", "", Sep},
    {"N129", "NCKReport", "组装单汇总表", "Assembly Summary", Window, S},
    {"N130", "NCKReport", "组装单明细表", "Assembly Details", Window, S},
    {"", "NCKReport", "", "", Sep},
    {"N132", "NCKReport", "拆卸单汇总表", "Disassembly Summary", Window, S},
    {"N133", "NCKReport", "拆卸单明细表", "Disassembly Details", Window, S},
    {"", "NCKReport", "", "", Sep},
    {"N135", "NCKReport", "报损单汇总表", "Loss Summary", Window, S},
    {"N136", "NCKReport", "报损单明细表", "Loss Details", Window, S},
    {"", "NCKReport", "", "", Sep},
    {"N138", "NCKReport", "盘点单汇总表", "Stocktaking Summary", Window, S},
    {"N139", "NCKReport", "盘点单明细表", "Stocktaking Details", Window, S},
    {"NSC", "", "生产管理(&F)", "Production(&F)", Menu},
    {"NSCMaterail", "NSC", "物料清单", "Bill of Materials", Window, S},
    {"NSCMaterBack", "NSC", "产品结构逆向展开", "Reverse BOM Explosion", Window, S},
    {"", "NSC", "", "", Sep},
    {"NSCMain", "NSC", "生产计划", "Production Planning", Menu},
    {"NSCMpalnChange", "NSCMain", "销售订单转主生产计划单", "Sales Orders to Master Plan", Window, M},
    {"N9", "NSCMain", "销售订单需求整合", "Sales Order Demand Merge", Window, M},
    {"N12", "NSCMain", "需求整合查询", "Demand Merge Query", Window, M},
    {"", "NSCMain", "", "", Sep},
    {"NSCMainPlanOrder", "NSCMain", "主生产计划", "Master Production Plan", Window, S},
    {"MRP1", "NSC", "MRP运算与分析", "MRP Run and Analysis", Menu},
    {"MRP2", "MRP1", "MRP运算", "MRP Run", Window, M},
    {"NSCMRP", "NSC", "物料需求分析", "Material Requirements Analysis", Window, S},
    {"", "NSC", "", "", Sep},
    {"NSCMacOrder", "NSC", "加工单", "Manufacturing Order", Window, S},
    {"", "NSC", "", "", Sep},
    {"NSCInStore", "NSC", "生产验收入库单", "Finished Goods Receipt", Window, S},
    {"", "NSC", "", "", Sep},
    {"NSCReport", "NSC", "单据报表", "Document Reports", Menu},
    {"N286", "NSCReport", "主生产计划单汇总表", "Master Plan Summary", Window, S},
    {"", "NSCReport", "", "", Sep},
    {"j1", "NSCReport", "加工单汇总表", "Manufacturing Order Summary", Window, S},
    {"N3", "NSCReport", "加工单明细表", "Manufacturing Order Details", Window, S},
    {"", "NSCReport", "", "", Sep},
    {"N291", "NSCReport", "验收入库单汇总表", "Finished Goods Receipt Summary", Window, S},
    {"N292", "NSCReport", "验收入库单明细表", "Finished Goods Receipt Details", Window, S},
    {"NKH", "", "客户关系管理(&G)", "Client Relations(&G)", Menu},
    {"NKHManage", "NKH", "客户进程", "Client Progress", Window, S},
    {"NKHShareClient", "NKH", "共享客户资料", "Share Clients", Window, S},
    {"NKHMoveClient", "NKH", "转移客户资料", "Move Clients", Window, S},
    {"", "NKH", "", "", Sep},
    {"NKHBaseData", "NKH", "客户基础数据", "Client Base Data", Window, S},
    {"", "NKH", "", "", Sep},
    {"NKHReport", "NKH", "客户关系分析", "Client Analysis", Menu},
    {"N280", "NKHReport", "客户等级分析", "Client Level Analysis", Window, S},
    {"N299", "NKHReport", "客户来源分析", "Client Source Analysis", Window, S},
    {"N300", "NKHReport", "客户类型分析", "Client Type Analysis", Window, S},
    {"N309", "NKHReport", "客户状态分析", "Client Status Analysis", Window, S},
    {"N304", "NKHReport", "客户行业分析", "Client Industry Analysis", Window, S},
    {"N305", "NKHReport", "客户回访分析", "Client Visit Analysis", Window, S},
    {"", "NKHReport", "", "", Sep},
    {"N302", "NKHReport", "客户销售机会汇总分析", "Sales Chance Summary", Window, S},
    {"N303", "NKHReport", "客户销售机会明细分析", "Sales Chance Details", Window, S},
    {"", "NKHReport", "", "", Sep},
    {"N307", "NKHReport", "客户跟进汇总分析", "Follow-up Summary", Window, S},
    {"N308", "NKHReport", "客户跟进明细分析", "Follow-up Details", Window, S},
    {"NCW", "", "财务管理(&H)", "Finance(&H)", Menu},
    {"NCWExpense", "NCW", "其他费用单", "Other Expense", Window, S},
    {"NCWInCome", "NCW", "其他收入单", "Other Income", Window, S},
    {"NCWBank", "NCW", "银行存取款", "Bank Deposit/Withdrawal", Window, S},
    {"", "NCW", "", "", Sep},
    {"NCWJHExpense", "NCW", "采购费用单", "Purchase Expense", Window, S},
    {"NCWJhPay", "NCW", "采购付款单", "Purchase Payment", Window, S},
    {"NCWXSExpense", "NCW", "销售费用单", "Sales Expense", Window, S},
    {"NCWXSPay", "NCW", "销售收款单", "Sales Receipt", Window, S},
    {"", "NCW", "", "", Sep},
    {"NCWReport", "NCW", "单据报表", "Document Reports", Menu},
    {"N142", "NCWReport", "其他费用单汇总表", "Other Expense Summary", Window, S},
    {"N143", "NCWReport", "其他费用单明细表", "Other Expense Details", Window, S},
    {"", "NCWReport", "", "", Sep},
    {"N145", "NCWReport", "其他收入单汇总表", "Other Income Summary", Window, S},
    {"N146", "NCWReport", "其他收入单明细表", "Other Income Details", Window, S},
    {"", "NCWReport", "", "", Sep},
    {"N148", "NCWReport", "采购费用单汇总表", "Purchase Expense Summary", Window, S},
    {"N149", "NCWReport", "采购费用单明细表", "Purchase Expense Details", Window, S},
    {"", "NCWReport", "", "", Sep},
    {"N151", "NCWReport", "采购付款单汇总表", "Purchase Payment Summary", Window, S},
    {"N152", "NCWReport", "采购付款单明细表", "Purchase Payment Details", Window, S},
    {"", "NCWReport", "", "", Sep},
    {"N154", "NCWReport", "销售费用单汇总表", "Sales Expense Summary", Window, S},
    {"N155", "NCWReport", "销售费用单明细表", "Sales Expense Details", Window, S},
    {"", "NCWReport", "", "", Sep},
    {"N157", "NCWReport", "销售收款单汇总表", "Sales Receipt Summary", Window, S},
    {"N158", "NCWReport", "销售收款单明细表", "Sales Receipt Details", Window, S},
    {"NReport", "", "报表统计(&I)", "Reports(&I)", Menu},
    {"NReportJH", "NReport", "采购报表统计", "Purchase Reports", Menu},
    {"N172", "NReportJH", "供应商采购汇总表", "Purchases by Supplier (Summary)", Window, S},
    {"N173", "NReportJH", "供应商采购明细表", "Purchases by Supplier (Details)", Window, S},
    {"", "NReportJH", "", "", Sep},
    {"N175", "NReportJH", "商品采购汇总表", "Purchases by Goods (Summary)", Window, S},
    {"N176", "NReportJH", "商品采购明细表", "Purchases by Goods (Details)", Window, S},
    {"", "NReportJH", "", "", Sep},
    {"N178", "NReportJH", "业务员采购汇总表", "Purchases by Salesman (Summary)", Window, S},
    {"N179", "NReportJH", "业务员采购明细表", "Purchases by Salesman (Details)", Window, S},
    {"", "NReportJH", "", "", Sep},
    {"N181", "NReportJH", "商品类别采购汇总表 ", "Purchases by Goods Category (Summary)", Window, S},
    {"", "NReportJH", "", "", Sep},
    {"N183", "NReportJH", "仓库采购汇总表", "Purchases by Warehouse (Summary)", Window, S},
    {"NReportXS", "NReport", "销售报表统计", "Sales Reports", Menu},
    {"N184", "NReportXS", "客户销售汇总表", "Sales by Client (Summary)", Window, S},
    {"N185", "NReportXS", "客户销售明细表", "Sales by Client (Details)", Window, S},
    {"", "NReportXS", "", "", Sep},
    {"N187", "NReportXS", "商品销售汇总表", "Sales by Goods (Summary)", Window, S},
    {"N188", "NReportXS", "商品销售明细表", "Sales by Goods (Details)", Window, S},
    {"", "NReportXS", "", "", Sep},
    {"N190", "NReportXS", "业务员销售汇总表", "Sales by Salesman (Summary)", Window, S},
    {"N191", "NReportXS", "业务员销售明细表", "Sales by Salesman (Details)", Window, S},
    {"", "NReportXS", "", "", Sep},
    {"N193", "NReportXS", "商品类别销售汇总表", "Sales by Goods Category (Summary)", Window, S},
    {"", "NReportXS", "", "", Sep},
    {"N195", "NReportXS", "仓库销售汇总表", "Sales by Warehouse (Summary)", Window, S},
    {"NReportCK", "NReport", "仓库报表统计", "Warehouse Reports", Menu},
    {"N199", "NReportCK", "仓库出入库汇总表", "Warehouse In/Out Summary", Window, S},
    {"N202", "NReportCK", "仓库出入库汇明细表", "Warehouse In/Out Details", Window, S},
    {"", "NReportCK", "", "", Sep},
    {"N214", "NReportCK", "库存不足报警表", "Stock Shortage Alert", Window, S},
    {"N215", "NReportCK", "库存积压报警表", "Overstock Alert", Window, S},
    {"", "NReportCK", "", "", Sep},
    {"N14", "NReportCK", "部门领料汇总表", "Material Issue by Department", Window, S},
    {"N23", "NReportCK", "商品领料汇总表", "Material Issue by Goods", Window, S},
    {"NReportXSProft", "NReport", "销售毛利统计", "Sales Profit", Menu},
    {"N211", "NReportXSProft", "客户销售毛利汇总表", "Sales Profit by Client", Window, S},
    {"N221", "NReportXSProft", "商品销售毛利汇总表", "Sales Profit by Goods", Window, S},
    {"N212", "NReportXSProft", "按单销售毛利汇总表", "Sales Profit by Document", Window, S},
    {"N213", "NReportXSProft", "销售毛利明细表", "Sales Profit Details", Window, S},
    {"NReportPrice", "NReport", "价格跟踪分析", "Price Tracking", Menu},
    {"N255", "NReportPrice", "商品采购价格分析", "Purchase Price Analysis", Window, S},
    {"N256", "NReportPrice", "商品销售价格分析", "Sales Price Analysis", Window, S},
    {"NReportFinish", "NReport", "订单完成情况统计", "Order Completion", Menu},
    {"N244", "NReportFinish", "进货订单完成情况表", "Purchase Order Completion", Window, S},
    {"N245", "NReportFinish", "进货退回单完成情况表", "Purchase Return Completion", Window, S},
    {"", "NReportFinish", "", "", Sep},
    {"N247", "NReportFinish", "销售订单完成情况表", "Sales Order Completion", Window, S},
    {"N248", "NReportFinish", "销售退回单完成情况表", "Sales Return Completion", Window, S},
    {"", "NReport", "", "", Sep},
    {"NReportCWIO", "NReport", "收支报表统计", "Income and Expense Reports", Menu},
    {"N4", "NReportCWIO", "费用汇总表", "Expense Summary", Window, S},
    {"N5", "NReportCWIO", "费用明细表", "Expense Details", Window, S},
    {"", "NReportCWIO", "", "", Sep},
    {"N7", "NReportCWIO", "其他收入汇总表", "Other Income Summary", Window, S},
    {"N8", "NReportCWIO", "其他收入明细表", "Other Income Details", Window, S},
    {"NReportCW", "NReport", "应收、应付帐统计", "Receivables and Payables", Menu},
    {"N206", "NReportCW", "应付款汇总表", "Payables Summary", Window, S},
    {"N207", "NReportCW", "应付款明细表", "Payables Details", Window, S},
    {"N253", "NReportCW", "供应商欠款统计", "Supplier Debts", Window, S},
    {"", "NReportCW", "", "", Sep},
    {"N208", "NReportCW", "应收款汇总表", "Receivables Summary", Window, S},
    {"N209", "NReportCW", "应收款明细表", "Receivables Details", Window, S},
    {"N252", "NReportCW", "客户催款统计", "Client Reminders", Window, S},
    {"", "NReport", "", "", Sep},
    {"NReportSC", "NReport", "生产报表统计", "Production Reports", Menu},
    {"N285", "NReportSC", "主生产计划商品汇总表", "Master Plan by Goods", Window, S},
    {"", "NReportSC", "", "", Sep},
    {"N288", "NReportSC", "商品生产入库汇总表", "Production Receipts by Goods", Window, S},
    {"N289", "NReportSC", "部门车间生产入库汇总表", "Production Receipts by Department", Window, S},
    {"", "NReportSC", "", "", Sep},
    {"N294", "NReportSC", "商品领料汇总表", "Material Issue by Goods", Window, S},
    {"N295", "NReportSC", "部门领料汇总表", "Material Issue by Department", Window, S},
    {"NReportQT", "NReport", "前台POS销售统计", "Front-Desk POS Sales", Menu},
    {"N33", "NReportQT", "零售店销售汇总表", "Retail Shop Sales Summary", Window, S},
    {"Layby1", "NReportQT", "Layby单汇总表", "Layby Summary", Window, S},
    {"", "NReportQT", "", "", Sep},
    {"N259", "NReportQT", "前台商品销售汇总表", "Front-Desk Goods Sales Summary", Window, S},
    {"N260", "NReportQT", "前台商品销售明细表", "Front-Desk Goods Sales Details", Window, S},
    {"", "NReportQT", "", "", Sep},
    {"N263", "NReportQT", "前台收银员收银汇总表", "Cashier Takings Summary", Window, S},
    {"N262", "NReportQT", "前台收银员收银明细表", "Cashier Takings Details", Window, S},
    {"N274", "NReportQT", "前台收银员取款汇总表", "Cashier Withdrawals Summary", Window, S},
    {"", "NReportQT", "", "", Sep},
    {"N265", "NReportQT", "导购员销售汇总表", "Shop Assistant Sales Summary", Window, S},
    {"N266", "NReportQT", "导购员销售明细表", "Shop Assistant Sales Details", Window, S},
    {"", "NReportQT", "", "", Sep},
    {"N268", "NReportQT", "柜组销售汇总表", "Counter Sales Summary", Window, S},
    {"N269", "NReportQT", "柜组销售明细表", "Counter Sales Details", Window, S},
    {"", "NReportQT", "", "", Sep},
    {"N271", "NReportQT", "会员卡/储值卡销售汇总表", "Card Sales Summary", Window, S},
    {"N272", "NReportQT", "会员卡/储值卡销售明细表", "Card Sales Details", Window, S},
    {"N273", "NReportQT", "卡类积分情况汇总表", "Card Points Summary", Window, S},
    {"frmQryQTDay1", "NReportQT", "前台商品类别销售汇总表", "Front-Desk Sales by Goods Category", Window, S},
    {"", "NReport", "", "", Sep},
    {"NReportBankTotal", "NReport", "现金银行汇总表", "Cash and Bank Summary", Window, S},
    {"NReportBankDetail", "NReport", "现金银行明细表", "Cash and Bank Details", Window, S},
    {"", "NReport", "", "", Sep},
    {"NReportMonthXS", "NReport", "销售月报表", "Monthly Sales", Window, S},
    {"NReportStopXS", "NReport", "滞销商品统计表", "Slow-Moving Goods", Window, S},
    {"NReportNewSale", "NReport", "新商品进销存统计", "New Goods Turnover", Window, S},
    {"NOrderAllMsg", "NReport", "单据信息汇总表", "Document Overview", Window, S},
    {"NMobile", "", "移动互联网办公", "Mobile Office", Menu},
    {"PDA1", "NMobile", "PDA掌上电脑点货", "PDA Goods Check", Window, S},
    {"", "NMobile", "", "", Sep},
    {"N38", "NMobile", "手机客户端", "Mobile Client", Menu},
    {"N39", "N38", "参数设置", "Settings", Window, M},
    {"", "N38", "", "", Sep},
    {"N47", "N38", "手机端采购汇总表", "Mobile Purchase Summary", Window, S},
    {"N48", "N38", "手机端销售汇总表", "Mobile Sales Summary", Window, S},
    {"NFZ", "", "辅助工具(&J)", "Tools(&J)", Menu},
    {"NFZAffic", "NFZ", "公告栏", "Bulletin Board", Window, S},
    {"NFZMemory", "NFZ", "个人备忘录", "Personal Memos", Window, S},
    {"NFZOA", "NFZ", "OA管理", "OA Management", Menu},
    {"NOASend", "NFZOA", "OA信息发送", "Send OA Message", Window, M},
    {"OA3", "NFZOA", "OA信息查询", "OA Message Query", Window, S},
    {"N55", "NFZ", "计算器", "Calculator", Command},
    {"NXT", "", "系统管理(&K)", "System(&K)", Menu},
    {"NXTUser", "NXT", "操作员及权限", "Operators and Rights", Window, N},
    {"NXTChangePSW", "NXT", "修改密码", "Change Password", Window, M},
    {"NXTChangeUeser", "NXT", "切换操作员", "Change Operator", Command},
    {"NXTChangeAccount", "NXT", "切换帐套", "Change Account Book", Command},
    {"NXTAccountOptions", "NXT", "帐套选项", "Account Book Options", Command},
    {"", "NXT", "", "", Sep},
    {"NXTSetColumns", "NXT", "模块列设置", "Module Columns", Window, M},
    {"", "NXT", "", "", Sep},
    {"NXTClearData", "NXT", "系统重建", "System Rebuild", Window, M},
    {"N35", "NXT", "重算成本", "Recalculate Cost", Window, M, true},
    {"NXTBackUp", "NXT", "备份数据", "Back Up Data", Window, M},
    {"NXTRestore", "NXT", "恢复数据", "Restore Data", Window, M},
    {"", "NXT", "", "", Sep},
    {"NXTLog", "NXT", "系统日志", "System Log", Window, T},
    {"NDesign", "NXT", "开发制作", "Development", Menu},
    {"SQL1", "NDesign", "SQL语句编辑器", "SQL Editor", Window, M},
    {"N298", "NDesign", "制作升级程序", "Make Upgrade Program", Window, M},
    {"", "NXT", "", "", Sep},
    {"N45", "NXT", "退出系统", "Exit System", Command},
    {"NWindow", "", "窗口(&L)", "Window(&L)", Menu},
    {"l1", "NWindow", "关闭窗口(&l)", "Close Window(&l)", Command},
    {"", "NWindow", "", "", Sep},
    {"C1", "NWindow", "层叠窗口(&C)", "Cascade(&C)", Command},
    {"H2", "NWindow", "水平平铺(&H)", "Tile Horizontally(&H)", Command},
    {"T1", "NWindow", "垂直平铺(&T)", "Tile Vertically(&T)", Command},
    {"", "NWindow", "", "", Sep},
    {"C2", "NWindow", "全部最小化(&M)", "Minimize All(&M)", Command},
    {"Arrange1", "NWindow", "重新排列(&N)", "Arrange Icons(&N)", Command},
    {"", "NWindow", "", "", Sep},
    {"N62", "NWindow", "导航窗体", "Navigation Window", Window, N},
    {"N51", "NWindow", "简易桌面", "Simple Desktop", Window, S},
    {"N52", "NWindow", "组合窗体", "Combine Windows", Command},
    {"NHelp", "", "帮助(&M)", "Help(&M)", Menu},
    {"NHelpDocunment", "NHelp", "帮助说明", "Help", Command, Inner, false, "F1"},
    {"QQ1", "NHelp", "在线客服(QQ)", "Online Support(QQ)", Command},
    {"NHelpAbount", "NHelp", "关于", "About", Window, M},
};

// The existing rows of one sub-menu and below, in order; false when the
// sub-menu holds no item.
bool collectChildren(const QString& under, const std::function<bool(const MenuEntry&)>& available,
                     std::vector<const MenuEntry*>& out)
{
    // Each separator becomes a part of its own, and each kept item becomes one part. A kept
    // sub-menu is one part holding the sub-menu row followed by its whole subtree, so the
    // separator pass below looks at direct children only.
    std::vector<std::vector<const MenuEntry*>> parts; // one part per existing child
    for (const MenuEntry& e : kEntries) {
        // Parents are matched case-insensitively, and only the under field is compared, so the
        // separators' empty names never matter here.
        if (under.compare(QLatin1String(e.under), Qt::CaseInsensitive) != 0)
            continue;
        if (e.isSeparator()) {
            parts.push_back({&e});
            continue;
        }
        std::vector<const MenuEntry*> part;
        // A sub-menu is kept only when its recursion finds an item. It then comes before its
        // subtree, the parent-before-child order that buildMenu depends on.
        if (e.kind == MenuKind::Menu) {
            std::vector<const MenuEntry*> below;
            if (collectChildren(QString::fromLatin1(e.name), available, below)) {
                part.push_back(&e);
                part.insert(part.end(), below.begin(), below.end());
            }
        } else if (available(e)) {
            part.push_back(&e);
        }
        if (!part.empty())
            parts.push_back(std::move(part));
    }
    // Separators only between items; of a run, a shown one stands.
    bool any = false;
    const MenuEntry* pending = nullptr;
    for (const auto& part : parts) {
        if (part.front()->isSeparator()) {
            // A separator before the first item is dropped, so NCK's leading hidden one never
            // appears. In a run between two items, the first shown separator wins, and a hidden
            // one is replaced by any later one. Sep then HiddenSep gives Sep, and HiddenSep then
            // Sep also gives Sep. A separator still pending after the last item is never written.
            if (any && (!pending || pending->kind == MenuKind::HiddenSeparator))
                pending = part.front();
            continue;
        }
        if (pending)
            out.push_back(pending);
        pending = nullptr;
        out.insert(out.end(), part.begin(), part.end());
        any = true;
    }
    // False tells the caller this sub-menu has no item under it, so the sub-menu row is left out
    // as well.
    return any;
}

} // namespace

// The whole table, unfiltered, in row order.
const std::vector<MenuEntry>& entries() { return kEntries; }

// Looks a row up by name in any case; null for an unknown name.
const MenuEntry* entry(const QString& name)
{
    // Built on the first call and kept. Rows without a name, the separators, are skipped, and for
    // a name given twice the later row wins.
    static const QHash<QString, const MenuEntry*> byName = [] {
        QHash<QString, const MenuEntry*> h;
        for (const MenuEntry& e : kEntries)
            if (*e.name)
                h.insert(QString::fromLatin1(e.name).toLower(), &e);
        return h;
    }();
    return byName.value(name.toLower());
}

// Lists the names from the top-level menu down to the item: NJBGoodsType gives NJB, N27,
// NJBGoodsType. Each name is the row's own spelling, not the argument's. An unknown name gives an
// empty list, and a parent missing from the table ends the walk there.
QStringList path(const QString& name)
{
    QStringList out;
    for (const MenuEntry* e = entry(name); e; e = *e->under ? entry(QString::fromLatin1(e->under)) : nullptr)
        out.prepend(QString::fromLatin1(e->name));
    return out;
}

// Checks every window's claimed menu items against the table and returns one message per problem,
// or an empty list when all fit. A claimed name must be a window item. The window must then be
// registered in the mode that item opens it in, so a window in MdiChild mode claiming NJBCompany,
// which opens Modal, is reported. Each item may be claimed by only one window.
QStringList claimErrors(const std::vector<WindowClassInfo>& windows)
{
    QStringList errors;
    QHash<QString, QString> claimedBy;
    for (const WindowClassInfo& w : windows) {
        const QString window = QString::fromLatin1(w.moduleNo);
        for (const QString& name : w.menuItems()) {
            const MenuEntry* e = entry(name);
            if (!e || e->kind != MenuKind::Window)
                errors << QStringLiteral("%1 claims %2, which is no window item of the main menu").arg(window, name);
            else if (e->mode != w.mode)
                errors << QStringLiteral("%1 is registered in another mode than item %2 opens it").arg(window, name);
            // Claims are compared case-insensitively. The first window to claim an item keeps it
            // in claimedBy, so every later claimant is reported against that one, while the same
            // window naming an item twice is no error.
            const QString key = name.toLower();
            if (claimedBy.contains(key) && claimedBy.value(key) != window)
                errors << QStringLiteral("%1 is claimed by %2 and %3").arg(name, claimedBy.value(key), window);
            else
                claimedBy.insert(key, window);
        }
    }
    return errors;
}

// Walks the top-level rows in table order and keeps each menu with at least one item below it,
// followed by its subtree. The result is a flat list with each sub-menu before its children and
// separators already tidied.
std::vector<const MenuEntry*> present(const std::function<bool(const MenuEntry&)>& available)
{
    std::vector<const MenuEntry*> out;
    for (const MenuEntry& e : kEntries) {
        // Rows with a parent are reached only through collectChildren.
        if (*e.under)
            continue;
        std::vector<const MenuEntry*> below;
        if (collectChildren(QString::fromLatin1(e.name), available, below)) {
            out.push_back(&e);
            out.insert(out.end(), below.begin(), below.end());
        }
    }
    return out;
}

} // namespace MainMenuTree

// Mirrors a built menu into tree nodes under parent. Each visible, captioned, non-separator action
// gets a node. It returns true when a leaf action, one that is no separator, lies at any depth
// below; hidden actions count too, and a sub-menu with no actions counts as a leaf. With a null
// parent no nodes are made, but hiding empty sub-menus still runs.
bool FillMenuTree(QWidget* menu, QTreeWidgetItem* parent)
{
    bool result = false;
    for (QAction* a : menu->actions()) {
        // Separators take the caption -, and other captions lose their accelerators through
        // ShownCaption.
        const QString caption = a->isSeparator() ? QStringLiteral("-") : ShownCaption(a->text());
        QMenu* sub = a->menu();
        // A sub-menu holding no actions is handled below like a plain item.
        const bool hasSubItems = sub && !sub->actions().isEmpty();
        QTreeWidgetItem* node = nullptr;
        if (parent && !caption.isEmpty() && caption != QLatin1String("-") && a->isVisible()) {
            node = new QTreeWidgetItem(parent, QStringList{caption});
            // A sub-menu's node keeps the sub-menu's object name; any other node keeps the
            // action's, which buildMenu set to the row name.
            node->setData(0, NodeName, sub ? sub->objectName() : a->objectName());
            node->setData(0, NodeImage, hasSubItems ? 0 : 2);
            node->setData(0, NodeSelectedImage, hasSubItems ? 0 : 2);
        }
        if (hasSubItems) {
            // A sub-menu with no leaf anywhere below is hidden in the menu itself; its node, if
            // one was made, stays in the tree without children.
            if (FillMenuTree(sub, node))
                result = true;
            else
                a->setVisible(false);
        } else if (caption == QLatin1String("-")) {
            a->setVisible(false);
        } else {
            result = true;
        }
    }
    return result;
}
