/*
 * Holds the ten client-relation look-up tables as one constant array, indexed by page. Each row
 * gives the table, its columns, the grid titles and the dialog's texts. The dialog and the
 * base-data window read their layout and checks from that row.
 */
#include "records/crm/CrmLookups.h"
#include <QStringLiteral>

namespace {
// kDup is the duplicate message for the three tables with a code column and for the interview-type
// row. kDupName, which also names the name, is used by the other six rows.
const char* const kDup = "保存失败，已存在相同编号";
const char* const kDupName = "保存失败，已存在相同编号或名称";
// clang-format off
const CrmLookup kLookups[CrmLookupCount] = {
    {"客户等级", "Client Level", "JBClientlevel", "ClientLevelNo", "LevelCode", "客户等级编号", "Client level code",
     "LevelName", "客户等级名称", "Client level name", false, "frmClientLevelEdit", "客户等级编辑", "Client Level edit",
     "", "", "", "", kDup, true},
    {"客户来源", "Client Reource", "KHBSourece", "KHSoureceNo", "KHSoureceCode", "客户来源编号", "Client source code",
     "KHSoureceName", "客户来源名称", "Client source name", true, "frmClientSoureEdit", "客户来源编辑", "Client Resource",
     "来源编号", "来源名称", "The code can not be empty!", "The can not be empty!", kDup, true},
    {"客户状态", "Client State", "KHBStatus", "KHStatusNo", "KHStatusCode", "客户状态编号", "Client state code",
     "KHStatusNAme", "客户状态名称", "Client state name", true, "frmClientStatusEdit", "客户状态编辑", "Client State",
     "状态编号", "状态名称", "The state code can not be empty!", "The state name can not empty!", kDup, true},
    {"客户类型", "Client Kind", "KHBClientKind", "ClientKindNo", "", "", "", "ClientKindName", "客户类型名称",
     "Client kind name", true, "frmCllientKindEdit", "客户类型编辑", "Client Kind edit", "", "客户类型名称", "",
     "The name can not be empty!", kDupName, false},
    {"行业类型", "Industry type", "KHBIndustry", "IndustryNo", "", "", "", "IndustryName", "行业类型名称",
     "Industry type name", true, "frmIndustryEdit", "行业类型编辑", "Yndustry typeedit", "", "行业类型名称", "",
     "The name can not empty!", kDupName, false},
    {"信用等级", "Credit rank", "KHBCreditLevel", "CreditNo", "", "", "", "CreaditNAme", "信用等级名称",
     "Credit rank name", true, "frmCreditLevelEdit", "信用等级编辑", "Credit Rank edit", "", "信用等级名称", "",
     "The name can not be empty!", kDupName, false},
    {"联系方式", "contact Method", "KHContactMeans", "CMeansNo", "", "", "", "CMeansName", "联系方式名称",
     "Contact method name", true, "frmContactMeansEdit", "联系方式编辑", "Contact method", "", "联系方式名称", "",
     "The name can not be empty!", kDupName, true},
    {"联系性质", "contact Kind", "KHContactKind", "CKindNo", "", "", "", "CKindNAme", "联系性质名称",
     "Contact kind name", true, "frmContactKindEdit", "联系性质编辑", "Contac Kind edit", "", "联系性质名称", "",
     "The name can not be empty!", kDupName, true},
    {"机会等级", "Opportunity Type", "KHBChanceLevel", "ChanceLevelNo", "", "", "", "ChanceLeveName", "机会等级名称",
     "Opportunity level name", true, "frmSaleChanceLevelEdit", "销售机会等级编辑", "Opportunity Level edit", "",
     "机会等级名称", "", "The name can not be  empty!", kDupName, false},
    {"回访类型", "visit Type", "KHBInterviewType", "InteviewTypeNo", "", "", "", "InteviewTypeName",
     "回访类型名称名称", "Visit type name", true, "frmInterviewType", "客户回访类型编辑", "Visit Type edit", "",
     "回访类型名称", "", "The name can not empty!", kDup, false},
};
// clang-format on
} // namespace

// There is no range check, so page must be 0 to CrmLookupCount-1, and an out-of-range index reads
// past the array.
const CrmLookup& crmLookup(int page) { return kLookups[page]; }

QString CrmLookupSQL(const CrmLookup& l)
{
    // The %s is left for FormatSQL to fill with the Where condition. For example, "1=1" on row 2
    // gives "Select* From KHBStatus Where 1=1".
    return QStringLiteral("Select* From ") + QLatin1String(l.table) + QStringLiteral(" Where %s");
}
