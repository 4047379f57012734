#pragma once
// The one settings row the mobile client reads, without widgets.
#include <QString>

class Connection;

struct MobileSettings {
    int RptLines = 20, AddGoodsCount = 20;
    // 0/1 as the mobile client reads them.
    int Chart3D = 0, ChartMonth = 0, ChartQuantityTotal = 0, ChartBar = 0;
};

// False when the table has no row yet (s keeps its defaults).
bool LoadMobileSettings(Connection& Conn, MobileSettings& s);
// The two counts as typed: whole numbers of at least 1. The refusal text, or empty.
QString CheckMobileCounts(const QString& RptLines, const QString& AddGoodsCount, MobileSettings& s);
// Inserts the row or updates it in one transaction; "保存失败" on any error.
QString SaveMobileSettings(Connection& Conn, const MobileSettings& s);
