#pragma once
// Several workstations at the same moment: each with a session of its own
// on a thread of its own (the default connection of that thread), all
// starting together, each running its work in order. What reached them and
// how many deadlocks the server detected meanwhile come back.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

struct StationStep {
    QString label; // names the step in a failure
    std::function<void()> run;
};

struct StationsOutcome {
    QStringList failures; // "label: error" of every step that threw
    qint64 deadlocks = 0; // detected by the server in the database meanwhile
};

StationsOutcome RunStations(const QString& dbName, const std::vector<std::vector<StationStep>>& stations);

// A receipt (CKJHCheck) or delivery (CKXSCheck, Sales) of type Type stored
// unaudited in Store for Partner, as another workstation saved it: one line
// per goods, quantity and ex-tax price, no tax.
struct StoredLine {
    QString goods;
    double qty, price;
};
void StoreStockNote(const QString& No, bool Sales, int Type, const QString& Partner, const QString& Store,
                    const std::vector<StoredLine>& Lines);
