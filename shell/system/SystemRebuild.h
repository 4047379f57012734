#pragma once
// The system rebuild without its window: empties the open account set for a
// new start, optionally keeping master data, opening balances and stock, and
// operators with their rights.
#include <QString>
#include <functional>

class Connection;

struct RebuildOptions {
    bool keepBase = false;  // 保留基本资料
    bool keepFirst = false; // 保留期初信息: counts only with keepBase
    bool keepUser = false;  // 保留操作员资料 (and their rights)
};

namespace SystemRebuild {

// "Data/Norb.MDB" of the program folder: the client-relations look-ups a
// rebuild that empties the master data loads again.
QString LookupFile();

// Runs the rebuild on Conn in one transaction: every table of XTTables to
// be emptied is locked first, then emptied level by level, highest first;
// balances, numbering counters and cost are reset; opening stock is posted
// again or dropped, and so are the stored-value cards' balances (kept as
// their opening balances); default rows, look-ups and the default operator are
// written as the options ask. progress receives the bar's position (0-100)
// at each step. Any failure (the look-up file missing, which is checked
// before anything is touched, included) throws and leaves the set as it
// was. Nothing outside the set is touched.
void Run(Connection& Conn, const RebuildOptions& Options, const std::function<void(int)>& progress = {});

// What follows a committed rebuild in the working context: the registry's
// organisation code is cleared and taken again from the company table, or
// the default company made when it was emptied (InitOrganCode); without
// operators work goes on as the default administrator.
void AfterRun(const RebuildOptions& Options);

// The log line of a rebuild with its options.
QString LogText(const RebuildOptions& Options);

} // namespace SystemRebuild
