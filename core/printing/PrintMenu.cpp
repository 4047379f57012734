/*
 * Fills a print popup menu from the XTReport table with the templates of one module, in ReportNo
 * order, then a separator and the designer item; each item is told apart by its object name.
 */
#include "core/printing/PrintMenu.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include <QMenu>

void LoadPrintMenu(const QString& ModuleNo, QMenu* PopupMenu)
{
    // Cleared first, so loading the same menu again does not add the items twice.
    PopupMenu->clear();
    DbResult q = Db().select(
        QStringLiteral("SELECT ReportNo, ReportName FROM XTReport WHERE ModuleNo = ? ORDER BY ReportNo"), {ModuleNo});
    while (q.next()) {
        // A name is shown as written: an ampersand in it is no shortcut key.
        QAction* item = PopupMenu->addAction(q.value(1).toString().replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setObjectName(QStringLiteral("Pm") + q.value(0).toString());
    }
    PopupMenu->addSeparator()->setText(QStringLiteral("-"));
    PopupMenu->addAction(tx("报表设计器", "Design Report..."))->setObjectName(QStringLiteral("Designer"));
}
