#pragma once
// The warehouse queries: rows of the query window class, and the three with
// logic of their own (the stock ledger pair and the document list).
#include "core/reports/RootReport.h"
#include <optional>

// The stock ledger summary and detail: named parameters from the panel
// instead of "%s"; both open empty and ask for the two dates.
class TfrmQryCKTotal : public TfrmRootReport {
    Q_OBJECT
public:
    TfrmQryCKTotal(QWidget* parent, const QueryWindowDef& def);
    void ShowDetail(int ViewType) override;

protected:
    bool queryParameters(QVariantMap& Params) override;
    void filterParameters(QVariantMap& Params) override;
};

class TfrmQryCKDetail : public TfrmQryCKTotal {
    Q_OBJECT
public:
    TfrmQryCKDetail(QWidget* parent, const QueryWindowDef& def);
    void ShowDetail(int ViewType) override;
    // Opened from a summary row: limited to that row's goods by its key
    // (none for an empty summary) while the goods edits show what the row
    // put there.
    void limitToGoods(const QString& GoodsNo, const QString& Code, const QString& Name);

protected:
    bool queryParameters(QVariantMap& Params) override;

private:
    std::optional<QString> m_goodsNo;
    QString m_goodsCode, m_goodsName;
};

// Every document of the books; opens a row's document by its kind. The
// type box offers the captions of every document kind.
class TfrmQryAllOrderMsg : public TfrmRootReport {
    Q_OBJECT
public:
    TfrmQryAllOrderMsg(QWidget* parent, const QueryWindowDef& def);
    void ShowDetail(int ViewType) override;
    // The desk: the unaudited documents of one kind (its code), owned by owner.
    static TfrmQryAllOrderMsg* openForKind(QWidget* owner, const QString& kind);
};

// The stocktake window of a stocktake number: "PD" marks a single sheet,
// any other number a whole-store check.
QString StocktakeDocumentForm(const QString& OrderNo);
