#pragma once
// Business routines of the shared library: goods prices by kind, stock
// quantities, goods flags, period boundaries and amounts in Chinese words.
#include <QDateTime>
#include <QString>

class Connection;

// Price of GoodsNo by Mode: 1 cost, 2 last purchase, 3 highest purchase,
// 4 lowest purchase, 5 last sale, 6 highest sale, 7 lowest sale, 8 highest
// allowed purchase, 9 lowest allowed sale. PartnerNo, when not empty, limits
// modes 2-4 to that supplier and 5-7 to that client. 0 when nothing is found
// or for another mode. Database errors pass to the caller.
double GetGoodsPrice(const QString& PartnerNo, const QString& GoodsNo, int Mode);

// Total stock quantity; an empty StoreNo or GoodsNo means all of them.
double GetStoreQuantity(const QString& StoreNo, const QString& GoodsNo);

// Takes the goods' save lock (LockTableSaves of JBGoods, which also covers
// their barcodes) for the rest of the caller's transaction, so no other
// workstation takes a goods key, code or barcode between a check and the
// write.
void LockGoodsTables(Connection& Conn);

// True when the goods' flag is 1. Kind: 1 StopFlag, 2 DiscountFlag,
// 3 StoreFlag, 4 CombineFlag, 5 NewFlag; another kind is never set.
bool GetGoodsFlag(const QString& GoodsNo, int Kind);

// Period boundaries N periods after D. Month and year boundaries fall at
// midnight; week boundaries (Sunday to Saturday) keep D's time of day.
QDateTime GetMonthBegin(int N, const QDateTime& D);
QDateTime GetMonthEnd(int N, const QDateTime& D);
QDateTime GetWeekBegin(int N, const QDateTime& D);
QDateTime GetWeekEnd(int N, const QDateTime& D);
QDateTime GetYearBegin(int N, const QDateTime& D);
QDateTime GetYearEnd(int N, const QDateTime& D);

// Chinese capital numerals. Mode 0 reads Value as money (元角分, rounded to the
// fen), mode 1 as a plain number (点 and every decimal). Another mode, or a
// value that is not finite, leaves Text unchanged.
void NumToChinese(int Mode, QString& Text, double Value);
void MoneyToChinese(QString& Text, double Value);
