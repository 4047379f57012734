/*
 * Builds the five payment or receipt type names, with receipt wording when Sales is true and
 * payment wording otherwise, each passed through tx so the build's language picks the word.
 */
#include "core/documents/PayTypes.h"
#include "platform/ui/Text.h"

QStringList PayTypeNames(bool Sales)
{
    return Sales ? QStringList{tx("应收款", "Receivable"), tx("预收款", "Advance received"),
                               tx("预收冲应收", "Advance against receivable"), tx("应收转预收", "Receivable to advance"),
                               tx("直接收款", "Direct receipt")}
                 : QStringList{tx("应付款", "Payable"), tx("预付款", "Advance payment"),
                               tx("预付冲应付", "Advance against payable"), tx("应付转预付", "Payable to advance"),
                               tx("直接付款", "Direct payment")};
}
