#pragma once
// Saving the goods price list, without widgets.
#include <QString>
#include <QStringList>
#include <exception>

class Connection;
class DataSet;

// The goods' price columns the list may write; any other column it shows
// is never written.
const QStringList& GoodsPriceColumns();

// Writes the changed rows of List (key GoodsNo) into JBGoods in one
// transaction on db: their price columns and a new change number. Throws
// when a row cannot be written (a goods another workstation deleted, a
// value out of range); then nothing is written and the rows keep their
// changes. Returns the rows written.
int SaveGoodsPrices(Connection& db, DataSet& List);

// The message of a failed save, with its cause.
QString GoodsPriceSaveError(const std::exception& e);
