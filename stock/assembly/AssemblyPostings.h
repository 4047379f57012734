#pragma once
// The postings of assembly and dismantling notes, without widgets: the
// product of the header and the component lines move within the header's
// warehouse. Only the assembly moves a cost: the product's, at the note's
// unit cost.
#include "core/documents/StockPostings.h"

class DataSet;

enum class AssemblyKind { Assembly, Dismantling };

// Runs one operation's postings inside the caller's transaction (Master is
// the red copy's header for a reversal). Taking the product out (the
// dismantling's audit, the assembly's un-audit and reversal) follows the
// account set's negative-stock setting; a refusal raises PostingError.
void PostAssembly(AssemblyKind Kind, StockOperation Operation, const QString& Module, const DataSet& Master,
                  DataSet& Lines);
// "成品数量不能为0！": a product quantity of 0 (it scales no lines).
QString ZeroProductText(AssemblyKind Kind);
