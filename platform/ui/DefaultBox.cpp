#include "platform/ui/DefaultBox.h"
#include <QAbstractSpinBox>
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

class DefaultSelector : public QObject {
public:
    DefaultSelector(QWidget* box, QLineEdit* edit) : QObject(box), m_edit(edit) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (!m_edit)
            return false;
        switch (e->type()) {
        case QEvent::FocusIn: {
            m_afterClick = false;
            const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
            // Coming back to the window, or from a menu, is no entry into the box.
            if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason || !holdsDefault())
                break;
            m_edit->selectAll();
            // The press that gave the focus places the cursor after this.
            m_afterClick = why == Qt::MouseFocusReason;
            break;
        }
        case QEvent::MouseButtonRelease:
            // A part marked by dragging stays the clerk's choice.
            if (m_afterClick && holdsDefault() && !m_edit->hasSelectedText())
                m_edit->selectAll();
            m_afterClick = false;
            break;
        case QEvent::FocusOut:
            m_afterClick = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool holdsDefault() const { return HoldsDefault(m_edit); }

    QPointer<QLineEdit> m_edit;
    bool m_afterClick = false;
};

} // namespace

void SelectsDefault(QWidget* box)
{
    auto* edit = qobject_cast<QLineEdit*>(box);
    if (!edit && qobject_cast<QAbstractSpinBox*>(box))
        edit = box->findChild<QLineEdit*>();
    if (!edit)
        return;
    auto* selector = new DefaultSelector(box, edit);
    box->installEventFilter(selector);
    // A spin box's own edit takes the clicks (and the focus, as its proxy).
    if (edit != box)
        edit->installEventFilter(selector);
    // Filled while the clerk is in it (a product chosen with Enter there).
    QObject::connect(edit, &QLineEdit::textChanged, selector, [edit] {
        if (edit->hasFocus() && HoldsDefault(edit))
            edit->selectAll();
    });
}
