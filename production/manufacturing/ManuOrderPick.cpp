/*
 * Opens the frmSelectSCManu picker by name and limits it to the department's audited orders whose
 * InAllFlag (null read as 0) matches Completed. It runs the picker and returns the chosen number,
 * or an empty string when the window is not a TfrmRootSelectOrder or nothing was chosen.
 */
#include "production/manufacturing/ManuOrderPick.h"
#include "core/windows/WindowCatalogue.h"
#include "core/documents/RootSelectOrder.h"
#include <memory>
#include <utility>

QString PickManuOrder(QWidget* parent, const QString& DepartmentNo, bool Completed)
{
    std::unique_ptr<QWidget> w(WindowCatalogue::createRequired(QStringLiteral("frmSelectSCManu"), parent));
    auto* picker = qobject_cast<TfrmRootSelectOrder*>(w.get());
    if (!picker)
        return {};
    picker->strExplainWhere.clear();
    picker->strWhereStr = QStringLiteral(" coalesce(a.InAllFlag,0)=%1 And a.CheckFlag=1 And a.DepartmentNo=? ")
                              .arg(Completed ? 1 : 0);
    picker->whereParams = {DepartmentNo};
    picker->exec();
    return std::exchange(picker->strOrderNo, QString());
}
