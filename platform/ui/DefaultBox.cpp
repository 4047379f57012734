#include "platform/ui/DefaultBox.h"
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

// Text the program put there (setting a text clears the edit's mark of
// having been typed into).
bool HoldsDefault(const QLineEdit* edit)
{
    return !edit->isModified() && !edit->text().isEmpty() && !edit->isReadOnly();
}

// A figure as a box shows one, grouped by thousands or not.
bool IsFigure(const QString& text)
{
    bool ok = false;
    QString(text).remove(QLatin1Char(',')).trimmed().toDouble(&ok);
    return ok;
}

// Marks a box given its selector.
const char* const kGiven = "hvDefaultBox";

class DefaultSelector : public QObject {
public:
    DefaultSelector(QWidget* box, QLineEdit* edit, bool figuresOnly)
        : QObject(box), m_edit(edit), m_figuresOnly(figuresOnly)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (!m_edit)
            return false;
        switch (e->type()) {
        case QEvent::FocusIn: {
            m_firstClick = false;
            const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
            // Back from a menu opened in the box is no entry into it, nor
            // is coming back to the window where the clerk marked a part.
            if (why == Qt::PopupFocusReason || !holdsDefault()
                || (why == Qt::ActiveWindowFocusReason && m_edit->hasSelectedText()))
                break;
            m_edit->selectAll();
            // The first click into the box (the press that gave the focus,
            // or the first one into a box the window gave it) places the
            // cursor after this; once the clerk tabbed in, a click places it.
            m_firstClick = why != Qt::TabFocusReason && why != Qt::BacktabFocusReason;
            break;
        }
        case QEvent::MouseButtonRelease:
            // A part marked by dragging stays the clerk's choice.
            if (m_firstClick && holdsDefault() && !m_edit->hasSelectedText())
                m_edit->selectAll();
            m_firstClick = false;
            break;
        case QEvent::FocusOut:
            m_firstClick = false;
            break;
        default:
            break;
        }
        return false;
    }

public:
    bool holdsDefault() const { return HoldsDefault(m_edit) && (!m_figuresOnly || IsFigure(m_edit->text())); }

private:
    QPointer<QLineEdit> m_edit;
    bool m_figuresOnly;
    bool m_firstClick = false;
};

void Install(QWidget* box, bool figuresOnly)
{
    auto* edit = qobject_cast<QLineEdit*>(box);
    if (!edit && qobject_cast<QAbstractSpinBox*>(box))
        edit = box->findChild<QLineEdit*>();
    if (!edit || box->property(kGiven).toBool())
        return;
    box->setProperty(kGiven, true);
    auto* selector = new DefaultSelector(box, edit, figuresOnly);
    box->installEventFilter(selector);
    // A spin box's own edit takes the clicks (and the focus, as its proxy).
    if (edit != box)
        edit->installEventFilter(selector);
    // Filled while the clerk is in it (a product chosen with Enter there).
    QObject::connect(edit, &QLineEdit::textChanged, selector, [edit, selector] {
        if (edit->hasFocus() && selector->holdsDefault())
            edit->selectAll();
    });
}

} // namespace

void SelectsDefault(QWidget* box) { Install(box, false); }

void SelectsDefaultFigure(QWidget* box) { Install(box, true); }

void SelectDefaultFigures(QWidget* window)
{
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (qobject_cast<QDateTimeEdit*>(w))
            continue;
        if (qobject_cast<QAbstractSpinBox*>(w)) {
            SelectsDefaultFigure(w);
            continue;
        }
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (!edit)
            continue;
        // The line of a spin box, a combo box or a cell editor is its control's.
        bool part = false;
        for (QWidget* p = edit->parentWidget(); p && p != window && !part; p = p->parentWidget())
            part = qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractItemView*>(p);
        if (!part)
            SelectsDefaultFigure(edit);
    }
}
