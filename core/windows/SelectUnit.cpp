/*
 * A modal picker of a unit from a small in-memory table that the caller fills. Enter or a double
 * click in the grid calls choose, which takes the current row's UnitName, sets blnSelect and
 * accepts the dialog. On an empty table choose does nothing and the dialog stays open.
 */
#include "core/windows/SelectUnit.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Text.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

HV_WINDOW(TfrmSelectUnit, "frmSelectUnit", WindowOpenMode::Modal, "", "");

TfrmSelectUnit::TfrmSelectUnit(QWidget* owner) : TfrmRootDialog(owner, QStringLiteral("frmSelectUnit"))
{
    setWindowTitle(tx("单位选择", "Select Unit"));
    resize(280, 200);
    // An in-memory table in place of a temporary table on the connection.
    dtsSelectUnit = new DataSet(this);
    dtsSelectUnit->setObjectName(QStringLiteral("dtsSelectUnit"));
    // Two fields only: UnitName as text of size 20 and InitPrice as a BCD of size 18; the caller's
    // rows must fit these.
    dtsSelectUnit->createDataSet({{QStringLiteral("UnitName"), FieldType::String, 20},
                                  {QStringLiteral("InitPrice"), FieldType::BCD, 18}});

    auto* lay = m_body;
    lay->setContentsMargins(0, 0, 0, 0);
    dbgSelectUnit = Named<DBGrid>(suiForm1, "dbgSelectUnit");
    dbgSelectUnit->setDataSet(dtsSelectUnit);
    DBGrid::Column unit;
    unit.fieldName = QStringLiteral("UnitName");
    unit.title = tx("单位", "Unit");
    dbgSelectUnit->addColumn(unit);
    DBGrid::Column price;
    price.fieldName = QStringLiteral("InitPrice");
    price.title = tx("单价", "Price");
    dbgSelectUnit->addColumn(price);
    dbgSelectUnit->applyColumns();
    dbgSelectUnit->setReadOnly(true);
    dbgSelectUnit->setRowSelect(true);
    dbgSelectUnit->horizontalHeader()->setStretchLastSection(true);
    // The filter sees the grid's keys before the grid does, so Enter chooses instead of moving the
    // row.
    dbgSelectUnit->installEventFilter(this);
    lay->addWidget(dbgSelectUnit);

    connect(dbgSelectUnit, &DBGrid::cellDoubleClicked, this, [this] { choose(); });
}

void TfrmSelectUnit::FormShow()
{
    TfrmRootDialog::FormShow();
    // The grid follows the dataset's current row, as the caller left it.
    dtsSelectUnit->checkBrowseMode();
}

bool TfrmSelectUnit::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == dbgSelectUnit && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            // Returning true consumes Enter; every other event goes to the base filter.
            return true;
        }
    }
    return TfrmRootDialog::eventFilter(watched, e);
}

void TfrmSelectUnit::choose()
{
    if (dtsSelectUnit->isEmpty())
        return;
    // The price is not returned; only the unit name is.
    strSelectValue = dtsSelectUnit->fieldByName(QStringLiteral("UnitName")).asString();
    blnSelect = true;
    accept();
}
