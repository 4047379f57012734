/*
 * Gives a grid a modal text search. A filter object on the grid turns Ctrl+F into a
 * GridFindDialog, whose column list is built once, when the dialog opens, from the header's
 * visible sections in their on-screen order. Find next scans the rows from the one after the
 * current row, wrapping past the end, and moves the grid's current index to the first matching
 * cell. Opening the dialog and each search both run inside Guarded.
 */
#include "platform/grid/GridFind.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

GridFindDialog::GridFindDialog(DBGrid* grid) : QDialog(grid), m_grid(grid)
{
    setObjectName(QStringLiteral("dlgGridFind"));
    setWindowTitle(tx("查找", "Find"));
    auto* form = new QFormLayout(this);
    edtFindText = Named<QLineEdit>(this, "edtFindText");
    cmbFindField = Named<QComboBox>(this, "cmbFindField");
    FormRow(form, tx("查找内容", "Find what"), edtFindText);
    FormRow(form, tx("查找列", "Column"), cmbFindField);
    auto* buttons = new QHBoxLayout;
    btnFindNext = Named<QPushButton>(this, "btnFindNext", tx("查找下一个", "Find next"));
    btnClose = Named<QPushButton>(this, "btnClose", tx("关闭", "Close"));
    btnFindNext->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(btnFindNext);
    buttons->addWidget(btnClose);
    form->addRow(buttons);

    cmbFindField->addItem(tx("所有列", "All columns"));
    const QHeaderView* header = grid->horizontalHeader();
    // Walks visual positions, so the list follows columns the user has moved; m_columns keeps
    // logical indexes, so combo item i+1 stands for m_columns[i].
    for (int v = 0; v < header->count(); ++v) {
        const int column = header->logicalIndex(v);
        if (header->isSectionHidden(column))
            continue;
        m_columns << column;
        cmbFindField->addItem(grid->model()->headerData(column, Qt::Horizontal).toString());
    }
    connect(btnFindNext, &QPushButton::clicked, this, [this] { Guarded([this] { findNext(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

bool GridFindDialog::findNext()
{
    const QString text = edtFindText->text();
    const QAbstractItemModel* model = m_grid->model();
    const int rows = model->rowCount();
    if (text.isEmpty() || rows == 0)
        return false;
    const int choice = cmbFindField->currentIndex();
    // Item 0, or no selection (-1), searches every listed column; any other item searches just its
    // own column.
    const QList<int> columns = choice <= 0 ? m_columns : QList<int>{m_columns.value(choice - 1)};
    // With no current cell, from is -1, so the scan starts at row 0.
    const int from = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
    for (int step = 1; step <= rows; ++step) {
        // Example: 5 rows, current row 3: steps 1 to 5 visit rows 4, 0, 1, 2, 3, so each row is
        // tried once and the current row last.
        const int row = (from + step) % rows;
        for (int column : columns) {
            const QModelIndex ix = model->index(row, column);
            if (ix.data(Qt::DisplayRole).toString().contains(text, Qt::CaseInsensitive)) {
                m_grid->setCurrentIndex(ix);
                return true;
            }
        }
    }
    ShowInfoMsg(tx("没有找到", "Not found") + QStringLiteral(" \"") + text + QLatin1Char('"'));
    return false;
}

namespace {
class FindKey : public QObject {
public:
    explicit FindKey(DBGrid* grid) : QObject(grid), m_grid(grid) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Only Ctrl alone counts: Ctrl+Shift+F and plain F go on to the grid.
        if (k->key() != Qt::Key_F || k->modifiers() != Qt::ControlModifier)
            return false;
        Guarded([this] {
            GridFindDialog dlg(m_grid);
            dlg.exec();
        });
        // Returning true consumes the key, so the grid does not also act on it.
        return true;
    }

private:
    DBGrid* m_grid;
};
} // namespace

// The filter is parented to the grid, so it is deleted with it.
void AttachFindDialog(DBGrid* grid) { grid->installEventFilter(new FindKey(grid)); }
