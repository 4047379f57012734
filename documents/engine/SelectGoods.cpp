/*
 * A goods picker that remembers the order in which rows were marked and sends each marked goods as
 * its own goodsSelected signal. marksChanged follows the grid's selection model into m_marked, a
 * list of key values in marking order that is cleared whenever the list dataset resets.
 * markedGoods orders the grid's current selection by that list. suibtSelectClick is reached from
 * the button, from Choose and from Enter in the grid. It emits one signal per goods and closes the
 * picker unless a receiver has destroyed it.
 */
#include "documents/engine/SelectGoods.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Text.h"
#include <QItemSelectionModel>
#include <QPointer>
#include <QSet>
#include <QTreeWidgetItem>

HV_WINDOW(TfrmSelectGoods, "frmSelectGoods", WindowOpenMode::Inner, "frmGoodsInfo", "");

TfrmSelectGoods::TfrmSelectGoods(QWidget* owner) : TfrmSelect(owner, QStringLiteral("frmSelectGoods"))
{
    setWindowTitle(tx("选择商品", "Choose Goods"));
    UseGoodsList(*this);
    dbgSelect->setMultiSelect(true);
    // The goods record dialog, where the program has one.
    if (WindowCatalogue::find(QStringLiteral("frmGoodsEdit"))) {
        QWidget* form = WindowCatalogue::create(QStringLiteral("frmGoodsEdit"), this);
        frmSRootSet = qobject_cast<TfrmRootSet*>(form);
        if (!frmSRootSet)
            delete form;
    }
    connect(dbgSelect->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TfrmSelectGoods::marksChanged);
    // A reset makes the remembered rows meaningless, so the marks are dropped.
    connect(dtsSelect, &DataSet::reset, this, [this] { m_marked.clear(); });
}

TfrmSelectGoods::~TfrmSelectGoods()
{
    // The list and the grid outlive the marks while the window is taken down.
    disconnect(dtsSelect, nullptr, this, nullptr);
    disconnect(dbgSelect->selectionModel(), nullptr, this, nullptr);
}

void TfrmSelectGoods::marksChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    const int key = dtsSelect->fieldIndex(strTableKey);
    if (key < 0)
        return;
    // Rows are collected without duplicates across the selection's ranges.
    auto rowsOf = [](const QItemSelection& s) {
        QList<int> rows;
        for (const QItemSelectionRange& r : s)
            for (int row = r.top(); row <= r.bottom(); ++row)
                if (!rows.contains(row))
                    rows << row;
        return rows;
    };
    // Deselected rows are removed before selected ones are added, so a goods deselected and
    // reselected in one change stays marked once.
    for (int row : rowsOf(deselected))
        m_marked.removeAll(dtsSelect->valueAt(row, key).toString());
    for (int row : rowsOf(selected)) {
        const QString goods = dtsSelect->valueAt(row, key).toString();
        if (!m_marked.contains(goods))
            m_marked << goods;
    }
}

QStringList TfrmSelectGoods::markedGoods() const
{
    // The grid's marks decide which; the order they came in decides how.
    const int key = dtsSelect->fieldIndex(strTableKey);
    if (key < 0)
        return {};
    QStringList now;
    // The grid's selection decides which goods are sent; m_marked only orders them. With m_marked
    // [B, A] and selected rows holding A, B and C, the result is [B, A, C].
    for (int row : dbgSelect->selectedRows())
        now << dtsSelect->valueAt(row, key).toString();
    QStringList out;
    for (const QString& goods : m_marked)
        if (now.contains(goods))
            out << goods;
    for (const QString& goods : now)
        if (!out.contains(goods))
            out << goods;
    return out;
}

void TfrmSelectGoods::suibtSelectClick()
{
    RecordChoice();
    // A receiver may delete the picker while a signal is being emitted. Then the loop stops and
    // Close is not called.
    QPointer<TfrmSelectGoods> self(this);
    for (const QString& goods : markedGoods()) {
        if (goods.isEmpty())
            continue;
        Q_EMIT goodsSelected(goods, 1);
        if (!self)
            return;
    }
    Close();
}

void TfrmSelectGoods::Choose() { suibtSelectClick(); }

void TfrmSelectGoods::EnterInGrid()
{
    const QModelIndex current = dbgSelect->currentIndex();
    // The current row is added to the existing marks, not put in their place, so Enter sends it
    // together with the others.
    if (current.isValid())
        dbgSelect->selectionModel()->select(current, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    suibtSelectClick();
}
