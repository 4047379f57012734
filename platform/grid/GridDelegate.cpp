#include "platform/dataset/DataSet.h"
#include "platform/ui/Guard.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/dataset/DisplayFormat.h"
#include "platform/grid/DBGridParts.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Prompt.h"
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

namespace {

// The editable text of a raw value: numbers in full precision, dates as the
// dataset parses them back (display formats would not read back).
QString editText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FigureText(v.toDouble());
    case QMetaType::QDateTime:
        return FormatDateTimeText(v.toDateTime());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    default:
        return v.toString();
    }
}

// The value a date cell holds, comparable with a date box's.
QDateTime cellDate(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    return v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
}

bool isDateField(const Field* f)
{
    return f && (f->type() == FieldType::Date || f->type() == FieldType::DateTime);
}

} // namespace

EllipsisEditor::EllipsisEditor(QWidget* parent) : QWidget(parent)
{
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    edit = new QLineEdit(this);
    edit->setFrame(false);
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("ellipsisButton"));
    button->setText(QStringLiteral("…"));
    button->setFocusPolicy(Qt::NoFocus);
    lay->addWidget(edit, 1);
    lay->addWidget(button);
    setFocusProxy(edit);
    edit->installEventFilter(this);
    connect(button, &QToolButton::clicked, this, &EllipsisEditor::buttonClicked);
}

bool EllipsisEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The view watches this widget, but keys and focus go to the line inside:
    // hand over the keys that end editing and the focus leaving.
    if (watched == edit && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            QApplication::sendEvent(this, event);
            return true;
        default:
            break;
        }
    } else if (watched == edit && event->type() == QEvent::FocusOut) {
        QFocusEvent out(QEvent::FocusOut, static_cast<QFocusEvent*>(event)->reason());
        QApplication::sendEvent(this, &out);
    }
    return QWidget::eventFilter(watched, event);
}

GridDelegate::GridDelegate(DBGrid* grid, DBGrid::Private* d) : QStyledItemDelegate(grid), m_grid(grid), d(d) {}

const DBGrid::Column* GridDelegate::columnOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.column() >= d->columns.size())
        return nullptr;
    return &d->columns[index.column()];
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    QWidget* editor = makeEditor(parent, index);
    if (editor) {
        d->editors.removeAll(nullptr);
        d->editors << editor;
    }
    return editor;
}

QWidget* GridDelegate::makeEditor(QWidget* parent, const QModelIndex& index) const
{
    const DBGrid::Column* c = columnOf(index);
    if (!c || c->kind == DBGrid::ColumnKind::CheckBox)
        return nullptr;
    if (c->kind == DBGrid::ColumnKind::PickList) {
        auto* box = new QComboBox(parent);
        box->setFrame(false);
        // With stored keys only the listed entries make sense; otherwise free text too.
        box->setEditable(c->keyList.isEmpty());
        box->addItems(c->pickList);
        connect(box, &QComboBox::activated, this, [this, box] { Q_EMIT const_cast<GridDelegate*>(this)->commitData(box); });
        return box;
    }
    if (c->kind == DBGrid::ColumnKind::Ellipsis) {
        auto* ed = new EllipsisEditor(parent);
        const QPersistentModelIndex at(index);
        connect(ed, &EllipsisEditor::buttonClicked, this, [this, ed, at] {
            // Drop what was typed: the button's handler sets the field itself.
            Q_EMIT const_cast<GridDelegate*>(this)->closeEditor(ed, QAbstractItemDelegate::RevertModelCache);
            const_cast<GridDelegate*>(this)->buttonClicked(at);
        });
        return ed;
    }
    if (isDateField(d->model->field(index.column()))) {
        // A date is typed into the date box, in a cell as in a header.
        auto* box = new DateBox(parent);
        box->setFrame(false);
        box->setAccessibleName(d->model->titleOf(index.column()));
        return box;
    }
    auto* ed = new QLineEdit(parent);
    ed->setFrame(false);
    if (const Field* f = d->model->field(index.column()); f && f->isNumeric()) {
        // A figure is held to its field as it is typed: a text that is no
        // number stays in the cell, red, with a sentence naming the column.
        const QPointer<DataSet> ds = d->ds;
        const QString name = f->name();
        const QString caption = d->model->titleOf(index.column()).section(QLatin1Char('|'), -1);
        connect(ed, &QLineEdit::textChanged, ed, [ed, ds, name, caption](const QString& typed) {
            const Field* field = ds ? ds->findField(name) : nullptr;
            MarkRefused(ed, field && !field->takes(typed) ? FigureRefusal(caption, typed) : QString());
        });
    }
    return ed;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const DBGrid::Column* c = columnOf(index);
    const QVariant v = index.data(Qt::EditRole);
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        if (c && !c->keyList.isEmpty())
            box->setCurrentIndex(int(c->keyList.indexOf(v.toString())));
        else
            box->setCurrentText(editText(v));
    } else if (auto* ed = qobject_cast<EllipsisEditor*>(editor)) {
        ed->edit->setText(editText(v));
    } else if (auto* box = qobject_cast<DateBox*>(editor)) {
        const QDateTime held = cellDate(v);
        held.isValid() ? box->setDateTime(held) : box->setBlank();
        // The first key typed writes a whole date, as over a cell's text.
        box->selectAll();
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(editText(v));
    }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const DBGrid::Column* c = columnOf(index);
    QVariant v;
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        if (c && !c->keyList.isEmpty()) {
            const int i = box->currentIndex();
            if (i >= 0 && i < c->keyList.size())
                v = c->keyList[i];
        } else {
            v = box->currentText();
        }
    } else if (auto* ed = qobject_cast<EllipsisEditor*>(editor)) {
        v = ed->edit->text();
    } else if (auto* box = qobject_cast<DateBox*>(editor)) {
        // A text that is no date writes nothing: the box keeps it, red.
        if (!box->takeTypedDate())
            return;
        const QDateTime typed = box->isBlank() ? QDateTime() : box->dateTime();
        if (typed != cellDate(index.data(Qt::EditRole)))
            model->setData(index, typed.isValid() ? QVariant(typed) : QVariant(), Qt::EditRole);
        return;
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // A figure that is no number writes nothing: the cell keeps it, red.
        if (!RefusalOf(line).isEmpty())
            return;
        v = line->text();
    } else {
        return;
    }
    // An editor left as it opened writes nothing: the row stays unmodified.
    // The same text typed over again is written (its look-up runs again).
    QLineEdit* typedInto = qobject_cast<EllipsisEditor*>(editor) ? static_cast<EllipsisEditor*>(editor)->edit
                                                                 : qobject_cast<QLineEdit*>(editor);
    if (editText(index.data(Qt::EditRole)) == v.toString() && (v.isValid() || !index.data(Qt::EditRole).isValid())
        && !(typedInto && typedInto->isModified()))
        return;
    model->setData(index, v, Qt::EditRole);
}

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

QRect GridDelegate::checkRect(const QStyleOptionViewItem& option)
{
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget);
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(w, h), option.rect);
}

QRect GridDelegate::buttonRect(const QRect& cell)
{
    const int w = qMin(18, cell.width() / 2);
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const DBGrid::Column* c = columnOf(index);
    if (c && c->kind == DBGrid::ColumnKind::CheckBox) {
        // Centred box, as the grid shows flags.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.text.clear();
        const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const QVariant state = index.data(Qt::CheckStateRole);
        if (!state.isValid())
            return;
        QStyleOptionViewItem box = option;
        box.rect = checkRect(option);
        box.state = box.state & ~QStyle::State_HasFocus;
        box.state |= state.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        if (!(index.flags() & Qt::ItemIsUserCheckable))
            box.state &= ~QStyle::State_Enabled;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, opt.widget);
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
    if (c && c->kind == DBGrid::ColumnKind::Ellipsis && index == m_grid->currentIndex()) {
        QStyleOptionButton button;
        button.rect = buttonRect(option.rect);
        button.text = QStringLiteral("…");
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
    }
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    const DBGrid::Column* c = columnOf(index);
    if (!c)
        return false;
    const auto type = event->type();
    if (c->kind == DBGrid::ColumnKind::CheckBox) {
        if (!(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled))
            return false;
        if (type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick
            || type == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() != Qt::LeftButton || !checkRect(option).contains(me->position().toPoint()))
                return false;
            // The press and the double click are taken, so the click toggles once.
            if (type != QEvent::MouseButtonRelease)
                return type == QEvent::MouseButtonDblClick;
        } else if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Space && key != Qt::Key_Select)
                return false;
        } else {
            return false;
        }
        const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    if (c->kind == DBGrid::ColumnKind::Ellipsis && type == QEvent::MouseButtonRelease && index == m_grid->currentIndex()) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && buttonRect(option.rect).contains(me->position().toPoint())) {
            buttonClicked(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool GridDelegate::eventFilter(QObject* editor, QEvent* event)
{
    // A date cell is left only with a date (or blank): a text that is no
    // date stays in its box, red, which keeps the focus; Esc gives it up.
    if (auto* box = qobject_cast<DateBox*>(editor); box && box->isTyping()) {
        const int type = event->type();
        const int key = type == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
        const bool leaving = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab
            || key == Qt::Key_Backtab || type == QEvent::FocusOut;
        const bool toItsCalendar = type == QEvent::FocusOut
            && static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
        if (leaving && !toItsCalendar && !box->takeTypedDate()) {
            if (type == QEvent::FocusOut)
                QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
            return true;
        }
    }
    // A figure cell is left only with a number (or blank): Enter and Tab
    // say why not, and the cell keeps its text and the focus.
    if (const QString refusal = RefusalOf(editor); !refusal.isEmpty()) {
        auto* line = static_cast<QWidget*>(editor);
        const int type = event->type();
        const int key = type == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            ShowErrorMsg(refusal);
            return true;
        }
        if (type == QEvent::FocusOut) {
            // A message or menu over the window gives the focus back when it goes.
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
                QTimer::singleShot(0, line, [line] { line->setFocus(Qt::OtherFocusReason); });
            return true;
        }
    }
    // Enter in an editor goes on to the next cell when the grid moves like Tab.
    if (d->enterMovesNext && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* w = qobject_cast<QWidget*>(editor);
        if (w && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            const QPersistentModelIndex edited(m_grid->currentIndex());
            const QPointer<QWidget> alive(w);
            Q_EMIT commitData(w);
            if (!alive)
                return true;
            // A look-up the commit ran may have moved the cursor (a picker
            // going on to the next line): the grid stays where it put it.
            if (m_grid->currentIndex() == edited) {
                Q_EMIT closeEditor(w, QAbstractItemDelegate::EditNextItem);
            } else {
                Q_EMIT closeEditor(w, QAbstractItemDelegate::NoHint);
                m_grid->setFocus(Qt::OtherFocusReason);
            }
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

void GridDelegate::buttonClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // Its handlers look things up on the server: a lost session goes to the
    // application's handler, never back into the view.
    Guarded([&] { Q_EMIT m_grid->editButtonClicked(index.row(), d->fieldName(index.column())); });
}

GridFooter::GridFooter(DBGrid* grid, DBGrid::Private* d) : QWidget(grid), m_grid(grid), d(d)
{
    setObjectName(QStringLiteral("gridFooter"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void GridFooter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QHeaderView* header = m_grid->horizontalHeader();
    const int indicator = m_grid->verticalHeader()->isVisible() ? m_grid->verticalHeader()->width() : 0;
    const int frozenRight = indicator + d->frozenWidth();
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, 0, width(), 0);
    for (int col = 0; col < d->columns.size(); ++col) {
        if (header->isSectionHidden(col))
            continue;
        const bool frozen = d->isFrozen(col);
        const int x = frozen ? indicator + d->frozen->horizontalHeader()->sectionViewportPosition(col)
                             : indicator + header->sectionViewportPosition(col);
        const QRect cell(x, 0, header->sectionSize(col), height());
        if (cell.right() < (frozen ? indicator : frozenRight) || cell.left() > width())
            continue;
        p.save();
        p.setClipRect(QRect(QPoint(frozen ? indicator : frozenRight, 0), QPoint(width(), height())));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(cell.topRight(), cell.bottomRight());
        const QString text = d->model->footerText(col);
        if (!text.isEmpty()) {
            Qt::Alignment align = Qt::AlignVCenter;
            const DBGrid::Column& c = d->columns[col];
            if (c.footer == DBGrid::FooterKind::Text)
                align |= Qt::AlignHCenter;
            else if ((c.alignment & Qt::AlignHorizontal_Mask) != Qt::AlignLeft)
                align |= c.alignment & Qt::AlignHorizontal_Mask;
            else
                align |= Qt::AlignRight;
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(cell.adjusted(3, 0, -3, 0), int(align), text);
        }
        p.restore();
    }
}
