#include "tests/support/DocumentSteps.h"
#include "core/documents/RootOrder.h"
#include "core/Select.h"
#include "core/documents/RootSelectOrder.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowDriver.h"
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {
// The values of a column over the rows of a list (what the user reads).
QStringList valuesOf(const DataSet& d, const QString& field)
{
    QStringList out;
    const int c = d.fieldIndex(field);
    for (int r = 0; c >= 0 && r < d.recordCount(); ++r)
        out << d.valueAt(r, c).toString();
    return out;
}

void chooseRow(QWidget* w, DBGrid* grid, const DataSet& list, const QString& field, const QString& value,
               const char* select, const char* quit)
{
    const QStringList values = valuesOf(list, field);
    if (value.isEmpty()) {
        clickButton(w, QString::fromLatin1(quit));
        return;
    }
    const int row = values.indexOf(value);
    if (row < 0) {
        ADD_FAILURE() << w->objectName().toStdString() << " lists no " << value.toStdString() << " ("
                      << values.join(", ").toStdString() << ")";
        clickButton(w, QString::fromLatin1(quit));
        return;
    }
    clickRow(grid, row);
    clickButton(w, QString::fromLatin1(select));
}
} // namespace

void pickDocument(const QString& picker, const QString& number, QStringList* listed,
                  std::function<void(QWidget*)> first)
{
    onModal(picker, [=](QWidget* w) {
        if (first)
            first(w);
        auto* p = qobject_cast<TfrmRootSelectOrder*>(w);
        ASSERT_NE(p, nullptr) << picker.toStdString() << " is no document picker";
        const QString key = QStringLiteral("OrderNo");
        if (listed)
            *listed = valuesOf(*p->dtsMain, key);
        // Another state than the one shown: the status box to "全部", then 查找.
        if (!number.isEmpty() && !valuesOf(*p->dtsMain, key).contains(number) && p->suicmbStatus->isVisible()) {
            choose(p->suicmbStatus, p->suicmbStatus->itemText(2));
            clickButton(p, QStringLiteral("btQuery"));
        }
        chooseRow(p, p->dbgMain, *p->dtsMain, key, number, "btSelect", "suiButton6");
    });
}

void pickRecord(const QString& picker, const QString& key, QStringList* listed, std::function<void(QWidget*)> first)
{
    onModal(picker, [=](QWidget* w) {
        if (first)
            first(w);
        auto* p = qobject_cast<TfrmSelect*>(w);
        ASSERT_NE(p, nullptr) << picker.toStdString() << " is no record picker";
        if (listed)
            *listed = valuesOf(*p->dtsSelect, p->strTableKey);
        chooseRow(p, p->dbgSelect, *p->dtsSelect, p->strTableKey, key, "suibtSelect", "suibtQuit");
    });
}

void orderMenu(TfrmRootOrder* w, const QString& item)
{
    // Aimed at the title, left of the buttons beside it: its clicks reach
    // the header panel, whose menu it is.
    switchTo(w);
    contextMenu(w->lblTitle, item, QPoint(8, w->lblTitle->height() / 2));
}

void discard(TfrmRootOrder* w, ScriptedPrompts& prompts)
{
    if (w->bSave->isEnabled())
        prompts.answer(prompt::Answer::Yes);
    switchTo(w);
    trigger(w, QStringLiteral("bQuit"));
    settle();
}
