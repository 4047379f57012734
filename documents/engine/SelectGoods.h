#pragma once
#include "core/windows/Select.h"
#include <QItemSelection>
#include <QStringList>

// The goods picker: several goods are marked in the list (a click marks one
// row, Ctrl adds a row, Shift a range) and handed to whoever listens, one
// goodsSelected per goods in the order they were marked.
class TfrmSelectGoods : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectGoods(QWidget* owner = nullptr);
    ~TfrmSelectGoods() override;

    // The marked goods, in marking order.
    QStringList markedGoods() const;
    // "选择": records the current row as the result, sends the marked goods,
    // closes.
    void suibtSelectClick();
    void Choose() override;

Q_SIGNALS:
    // One chosen goods (lParam 1, as every sender passes). Connect directly:
    // the receiver fills one line per goods before the next is sent.
    void goodsSelected(const QString& goodsNo, int lParam = 1);

protected:
    void EnterInGrid() override;

private:
    void marksChanged(const QItemSelection& selected, const QItemSelection& deselected);
    QStringList m_marked;
};
