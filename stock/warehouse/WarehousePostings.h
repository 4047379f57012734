#pragma once
// The stock postings of the warehouse's own documents.
#include "core/documents/StockPostings.h"

// The postings of each document.
const StockPostings& OpeningStockPostings();
const StockPostings& TransferPostings();
const StockPostings& OtherInOutPostings();
const StockPostings& LossPostings();
