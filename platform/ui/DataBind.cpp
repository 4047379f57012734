#include "platform/ui/DataBind.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DisplayFormat.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Guard.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

DataLink::DataLink(QWidget* control, DataSet& ds, const QString& field)
    : QObject(control), m_control(control), m_ds(&ds), m_field(field)
{
    setObjectName(QStringLiteral("dataLink"));
    auto show = [this] { refresh(); };
    connect(&ds, &DataSet::currentRowChanged, this, show);
    connect(&ds, &DataSet::reset, this, show);
    connect(&ds, &DataSet::rowChanged, this, [this](int row) {
        if (m_ds && row == m_ds->recNo())
            refresh();
    });
    connect(&ds, &DataSet::stateChanged, this, show);
}

DataLink* DataLink::of(const QWidget* control)
{
    return control ? control->findChild<DataLink*>(QStringLiteral("dataLink"), Qt::FindDirectChildrenOnly) : nullptr;
}

void DataLink::write(const QVariant& v)
{
    if (m_updating || !m_ds || !m_ds->active())
        return;
    Field* f = m_ds->findField(m_field);
    if (!f || f->readOnly())
        return;
    m_updating = true;
    Guarded([&] {
        if (!m_ds->isEditing()) {
            if (m_ds->isEmpty())
                m_ds->append();
            else
                m_ds->edit();
        }
        f->setValue(v);
    });
    m_updating = false;
}

void DataLink::refresh()
{
    if (m_updating || !m_control || !m_ds)
        return;
    m_updating = true;
    Field* f = m_ds->active() ? m_ds->findField(m_field) : nullptr;
    const bool has = f && !m_ds->isEmpty();
    const QVariant v = has ? f->value() : QVariant();
    // A control already showing the value is left alone: setting it again
    // lays its text out anew, which every reload of a document paid for
    // each of its boxes, twice.
    if (auto* e = qobject_cast<QLineEdit*>(m_control)) {
        // A record shown again replaces a figure refused in its box.
        MarkRefused(e, QString());
        // A masked field stays masked in an edit as in a grid. A number
        // reads as a grid column of it does (an amount as money) but while
        // the box has the focus, where it is typed as it is stored.
        const bool asShown = m_shown || (has && !e->hasFocus() && !GridNumberFormat(*f).isEmpty());
        const QString t = !has ? QString() : asShown ? GridText(*f, v) : f->masked() ? f->maskText() : f->asString();
        if (e->text() != t)
            e->setText(t);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(m_control)) {
        const QString t = has ? f->asString() : QString();
        if (m->toPlainText() != t)
            m->setPlainText(t);
    } else if (auto* c = qobject_cast<QComboBox*>(m_control); c && m_byData) {
        int at = -1;
        for (int i = 0; i < c->count() && at < 0; ++i) {
            const QVariant d = c->itemData(i);
            if (v.isNull() ? d.isNull() : !d.isNull() && d.toString() == f->asString())
                at = i;
        }
        c->setCurrentIndex(at);
    } else if (auto* c = qobject_cast<QComboBox*>(m_control)) {
        const QString t = has ? f->asString() : QString();
        if (!c->isEditable())
            c->setCurrentIndex(c->findText(t));
        else if (c->currentText() != t)
            c->setEditText(t);
    } else if (auto* b = qobject_cast<QCheckBox*>(m_control)) {
        b->setChecked(has && !v.isNull() && v.toString() == m_checked.toString());
    } else if (auto* d = qobject_cast<DateBox*>(m_control)) {
        // A record shown again replaces what was being typed into its box.
        if (d->isTyping())
            d->endTyping();
        // No date shows as an empty box (the edit's lowest value stands for
        // it), never as a date the field does not hold.
        const QDateTime t = has && !v.isNull() ? f->asDateTime() : d->minimumDateTime();
        if (d->dateTime() != t)
            d->setDateTime(t);
    } else if (auto* s = qobject_cast<QDoubleSpinBox*>(m_control)) {
        const double t = has ? f->asFloat() : 0.0;
        if (s->value() != t)
            s->setValue(t);
    }
    m_updating = false;
}

bool DataLink::refuses(QLineEdit* edit, const QString& typed) const
{
    // A figure that is no number stays in the box, red, and is not
    // written: the window's actions refuse it with its sentence.
    const Field* f = m_ds && m_ds->active() ? m_ds->findField(m_field) : nullptr;
    const bool refused = f && f->isNumeric() && !f->takes(typed);
    MarkRefused(edit, refused ? FigureRefusal(ControlCaption(edit), typed) : QString());
    return refused;
}

DataLink* DataLink::bind(QLineEdit* edit, DataSet& ds, const QString& field)
{
    auto* l = new DataLink(edit, ds, field);
    connect(edit, &QLineEdit::textEdited, l, [l, edit](const QString& t) {
        if (!l->refuses(edit, t))
            l->write(t);
    });
    // A number changes its form with the focus (see refresh).
    edit->installEventFilter(l);
    l->refresh();
    return l;
}

DataLink* DataLink::bindWhenLeft(QLineEdit* edit, DataSet& ds, const QString& field)
{
    auto* l = new DataLink(edit, ds, field);
    connect(edit, &QLineEdit::textEdited, l, [l, edit](const QString& t) { l->refuses(edit, t); });
    connect(edit, &QLineEdit::editingFinished, l, [l, edit] {
        Guarded([l, edit] {
            DataSet* ds = l->m_ds;
            Field* f = ds && ds->active() && !ds->isEmpty() ? ds->findField(l->m_field) : nullptr;
            if (!f || f->readOnly() || edit->isReadOnly() || !RefusalOf(edit).isEmpty() || f->asString() == edit->text())
                return;
            if (!ds->isEditing())
                ds->edit();
            // Not as the link's own write: what the field's handler makes of
            // the text (the product's own name) shows in the box.
            f->setValue(edit->text().trimmed().isEmpty() ? QVariant() : QVariant(edit->text()));
        });
    });
    edit->installEventFilter(l);
    l->refresh();
    return l;
}

bool DataLink::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_control && !RefusalOf(m_control).isEmpty()) {
        // A refused figure keeps the box as a date box keeps a text that is
        // no date; Esc gives the value back.
        if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            refresh();
            return true;
        }
        if (type == QEvent::FocusIn)
            return false; // shown as typed
        if (type == QEvent::FocusOut) {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
                QTimer::singleShot(0, m_control, [c = m_control] {
                    if (c)
                        c->setFocus(Qt::OtherFocusReason);
                });
            return false;
        }
    }
    if (watched == m_control && (type == QEvent::FocusIn || type == QEvent::FocusOut) && m_ds && m_ds->active()) {
        const Field* f = m_ds->findField(m_field);
        if (f && f->isNumeric()) {
            if (type == QEvent::FocusIn)
                refresh();
            else
                // After the box's own handling of the leave, which may
                // write what was typed (an edit that writes when left).
                QMetaObject::invokeMethod(this, &DataLink::refresh, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

DataLink* DataLink::bindShown(QLineEdit* edit, DataSet& ds, const QString& field)
{
    auto* l = new DataLink(edit, ds, field);
    l->m_shown = true;
    l->refresh();
    return l;
}

DataLink* DataLink::bind(QPlainTextEdit* memo, DataSet& ds, const QString& field)
{
    auto* l = new DataLink(memo, ds, field);
    connect(memo, &QPlainTextEdit::textChanged, l, [l, memo] { l->write(memo->toPlainText()); });
    l->refresh();
    return l;
}

DataLink* DataLink::bind(QComboBox* combo, DataSet& ds, const QString& field)
{
    auto* l = new DataLink(combo, ds, field);
    connect(combo, &QComboBox::currentTextChanged, l, [l](const QString& t) { l->write(t); });
    l->refresh();
    return l;
}

DataLink* DataLink::bindData(QComboBox* combo, DataSet& ds, const QString& field)
{
    auto* l = new DataLink(combo, ds, field);
    l->m_byData = true;
    // Only the user's choice writes: filling the list anew does not.
    connect(combo, &QComboBox::activated, l, [l, combo](int index) { l->write(combo->itemData(index)); });
    l->refresh();
    return l;
}

DataLink* DataLink::bind(QCheckBox* check, DataSet& ds, const QString& field, const QVariant& checkedValue,
                         const QVariant& uncheckedValue)
{
    auto* l = new DataLink(check, ds, field);
    l->m_checked = checkedValue;
    l->m_unchecked = uncheckedValue;
    connect(check, &QCheckBox::toggled, l, [l](bool on) { l->write(on ? l->m_checked : l->m_unchecked); });
    l->refresh();
    return l;
}

DataLink* DataLink::bind(DateBox* box, DataSet& ds, const QString& field)
{
    auto* l = new DataLink(box, ds, field);
    // A null date shows as a blank box (its lowest value stands for it).
    connect(box, &QDateTimeEdit::dateTimeChanged, l, [l, box](const QDateTime& t) {
        l->write(t == box->minimumDateTime() ? QVariant() : QVariant(t));
    });
    l->refresh();
    return l;
}

DataLink* DataLink::bind(QDoubleSpinBox* edit, DataSet& ds, const QString& field)
{
    auto* l = new DataLink(edit, ds, field);
    connect(edit, &QDoubleSpinBox::valueChanged, l, [l](double v) { l->write(v); });
    l->refresh();
    return l;
}
