// The names a window shows its fields under, for sentences that name a
// field (a figure its column cannot hold).
#include "core/windows/Root.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DataBind.h"
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>

namespace {
// A label's text as a name: no accelerator, no closing colon, one blank
// between words.
QString asName(QString text)
{
    // The pattern matches one closing colon, ASCII or full-width, with any blanks after it,
    // anchored at the end, so a colon inside the text stays.
    static const QRegularExpression colon(QStringLiteral("[:：]\\s*$"));
    // The accelerator marks go first, then the colon, then blanks are collapsed: "Unit &Price: "
    // becomes "Unit Price".
    return text.remove(QLatin1Char('&')).remove(colon).simplified();
}

// The label left of w in the grid layout (under root) that holds it, if any.
QLabel* labelLeftOf(QLayout* root, QWidget* w)
{
    // Items that are widgets or spacers give a null layout, which ends the descent here.
    if (!root)
        return nullptr;
    // Once w is found in a grid, that grid decides the answer, a label or null, and no deeper
    // layout is searched.
    if (auto* grid = qobject_cast<QGridLayout*>(root))
        if (const int i = grid->indexOf(w); i >= 0) {
            int row = 0, col = 0, rows = 0, cols = 0;
            grid->getItemPosition(i, &row, &col, &rows, &cols);
            // Column 0 has nothing to its left; the item there may be a spacer or a layout, whose
            // null widget gives no label.
            QLayoutItem* left = col > 0 ? grid->itemAtPosition(row, col - 1) : nullptr;
            return left ? qobject_cast<QLabel*>(left->widget()) : nullptr;
        }
    // Nested layouts are searched depth first, and the first label found wins.
    for (int i = 0; i < root->count(); ++i)
        if (QLabel* l = labelLeftOf(root->itemAt(i)->layout(), w))
            return l;
    return nullptr;
}
} // namespace

QWidget* TfrmRoot::FieldControl(const DataSet& ds, const QString& field) const
{
    // The first link bound to this dataset and field, with the name compared case-insensitively,
    // gives the control; links without a control are passed over.
    for (DataLink* link : findChildren<DataLink*>())
        if (link->dataSet() == &ds && link->fieldName().compare(field, Qt::CaseInsensitive) == 0 && link->control())
            return link->control();
    return nullptr;
}

QString TfrmRoot::FieldCaption(const DataSet& ds, const QString& field, bool* shown) const
{
    bool seen = false;
    QString caption = field;
    // Each source returns from the lambda as soon as it names the field, so the shown flag and the
    // caption are handed out once, below.
    [&] {
        // Grids come first: a grid column with a blank title is passed over, so the next grid,
        // then the bound control, can name the field.
        for (DBGrid* g : findChildren<DBGrid*>()) {
            if (g->dataSet() != &ds)
                continue;
            if (const int c = g->findColumn(field); c >= 0 && !g->column(c).title.trimmed().isEmpty()) {
                // Shown only when both the column and its grid would be visible with the window.
                seen = g->column(c).visible && g->isVisibleTo(this);
                caption = asName(g->column(c).title);
                return;
            }
        }
        // With neither a titled column nor a control, the caption stays the field name and shown
        // stays false.
        QWidget* control = FieldControl(ds, field);
        if (!control)
            return;
        seen = control->isVisibleTo(this);
        for (QLabel* label : findChildren<QLabel*>())
            if (label->buddy() == control && !label->text().trimmed().isEmpty()) {
                caption = asName(label->text());
                return;
            }
        QLayout* layout = control->parentWidget() ? control->parentWidget()->layout() : nullptr;
        if (auto* form = qobject_cast<QFormLayout*>(layout))
            if (auto* label = qobject_cast<QLabel*>(form->labelForField(control))) {
                caption = asName(label->text());
                return;
            }
        if (QLabel* label = labelLeftOf(layout, control); label && !label->text().trimmed().isEmpty())
            caption = asName(label->text());
    }();
    if (shown)
        *shown = seen;
    return caption;
}
