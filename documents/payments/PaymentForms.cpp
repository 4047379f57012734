/*
 * Opens a document picker by name, modally, over every stored document, and returns the chosen
 * number or empty.
 */
#include "documents/payments/PaymentForms.h"
#include "core/windows/WindowCatalogue.h"
#include "core/documents/RootSelectOrder.h"
#include <memory>

QString ChooseStoredDocument(QWidget* parent, const QString& PickerName)
{
    std::unique_ptr<QWidget> w(WindowCatalogue::createRequired(PickerName, parent));
    auto* picker = qobject_cast<TfrmRootSelectOrder*>(w.get());
    if (!picker)
        return {};
    picker->strExplainWhere.clear();
    picker->strWhereStr = QStringLiteral(" 1=1 ");
    picker->exec();
    // exchange moves the number out before the unique_ptr deletes the window.
    return std::exchange(picker->strOrderNo, QString());
}
