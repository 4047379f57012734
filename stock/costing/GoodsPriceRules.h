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

// What a save wrote: how many goods, and the names of the goods with a
// price another workstation changed since the list read it. Such a price
// keeps the stored value (the list shows it from then on); the rest of the
// goods' typed prices are written.
struct GoodsPriceSave {
    int written = 0;
    QStringList changedMeanwhile;
};

// Writes the prices the user changed in List (key GoodsNo) into JBGoods, in
// one transaction on db run again when it met another workstation: each
// price only where the stored one is still the one the list read, under
// the goods rows' locks, with a new change number. Throws when a row cannot
// be written (a goods another workstation deleted, a value out of range);
// then nothing is written and the rows keep their changes.
GoodsPriceSave SaveGoodsPrices(Connection& db, DataSet& List);

// The message of a save: done, and which goods to query again.
QString GoodsPriceSavedText(const GoodsPriceSave& Save);
// The message of a failed save, with its cause.
QString GoodsPriceSaveError(const std::exception& e);
