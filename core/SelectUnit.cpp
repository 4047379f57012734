/*
 * A modal unit picker over an in-memory dataset that the caller fills. The read-only grid follows
 * the dataset's current row, and a double-click or Enter records the chosen unit name and accepts.
 */
#include "core/SelectUnit.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Text.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

TfrmSelectUnit::TfrmSelectUnit(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmSelectUnit"));
    setWindowTitle(tx("单位选择", "Select Unit"));
    resize(280, 200);
    // An in-memory table in place of a temporary table on the connection.
    dtsSelectUnit = new DataSet(this);
    dtsSelectUnit->setObjectName(QStringLiteral("dtsSelectUnit"));
    dtsSelectUnit->createDataSet({{QStringLiteral("UnitName"), FieldType::String, 20},
                                  {QStringLiteral("InitPrice"), FieldType::BCD, 18}});
    m_model = new DataSetModel(dtsSelectUnit, this);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    dbgSelectUnit = Named<QTableView>(this, "dbgSelectUnit");
    dbgSelectUnit->setModel(m_model);
    dbgSelectUnit->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgSelectUnit->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgSelectUnit->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgSelectUnit->horizontalHeader()->setStretchLastSection(true);
    dbgSelectUnit->installEventFilter(this);
    lay->addWidget(dbgSelectUnit);

    // Moving the grid's current row moves the dataset. The check skips setRecNo when the dataset
    // is already on that row, as after showEvent sets the grid from recNo.
    connect(dbgSelectUnit->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() != dtsSelectUnit->recNo())
                    dtsSelectUnit->setRecNo(current.row());
            });
    connect(dbgSelectUnit, &QAbstractItemView::doubleClicked, this, [this] { choose(); });
}

void TfrmSelectUnit::showEvent(QShowEvent* e)
{
    // The grid's current cell is the dataset's current row, as the caller
    // left it.
    dtsSelectUnit->checkBrowseMode();
    // An empty dataset leaves the grid with no current cell, so choose() then does nothing. qMax
    // keeps the row index at least 0.
    if (!dtsSelectUnit->isEmpty())
        dbgSelectUnit->setCurrentIndex(m_model->index(qMax(0, dtsSelectUnit->recNo()), 0));
    QDialog::showEvent(e);
}

bool TfrmSelectUnit::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == dbgSelectUnit && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Return and Enter on the grid choose the current row. Returning true keeps the key from
        // reaching the grid.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmSelectUnit::choose()
{
    // Without a current cell nothing is chosen and the dialog stays open. Otherwise the dataset
    // moves to that row before UnitName is read, and blnSelect tells the caller that
    // strSelectValue is set.
    const QModelIndex current = dbgSelectUnit->currentIndex();
    if (!current.isValid())
        return;
    dtsSelectUnit->setRecNo(current.row());
    strSelectValue = dtsSelectUnit->fieldByName(QStringLiteral("UnitName")).asString();
    blnSelect = true;
    accept();
}
