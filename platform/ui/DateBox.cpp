#include "platform/ui/DateBox.h"
#include "platform/ui/Text.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

namespace {
const QDate kBlank(1900, 1, 1);

// The runs of digits of a text: year, month, day (and the time's).
int partCount(const QString& text)
{
    int parts = 0;
    for (int i = 0; i < text.size(); ++i)
        if (text[i].isDigit() && (i == 0 || !text[i - 1].isDigit()))
            ++parts;
    return parts;
}

bool isDateChar(QChar c, bool withTime)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('/')
        || c == QLatin1Char('.') || (withTime && (c == QLatin1Char(':') || c == QLatin1Char(' ')));
}

// Year and month as a month box takes them: "2027-03", "2027-3", "202703".
// The first of that month, or null.
QDate typedMonth(const QString& text)
{
    static const QRegularExpression parts(QStringLiteral("^([0-9]{4})[-/.]([0-9]{1,2})$"));
    static const QRegularExpression digits(QStringLiteral("^([0-9]{4})([0-9]{2})$"));
    const QString t = text.trimmed();
    QRegularExpressionMatch m = parts.match(t);
    if (!m.hasMatch())
        m = digits.match(t);
    return m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), 1) : QDate();
}

// The part of a shown date (a run of digits) that holds the cursor at pos:
// its start and length. A cursor at a part's end is in that part.
std::pair<int, int> partAt(const QString& text, int pos)
{
    int start = 0;
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i].isDigit())
            continue;
        if (pos <= i)
            return {start, i - start};
        start = i + 1;
    }
    return {text.size(), 0};
}

// The label laid out just before w in layout (or a layout inside it): the
// field's label in a form, the cell to its left in a grid, the item before
// it in a row.
QLabel* labelBefore(QLayout* layout, const QWidget* w)
{
    if (!layout)
        return nullptr;
    if (auto* form = qobject_cast<QFormLayout*>(layout))
        if (auto* l = qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(w))))
            return l;
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        const int at = grid->indexOf(const_cast<QWidget*>(w));
        if (at >= 0) {
            int row = 0, col = 0, rows = 0, cols = 0;
            grid->getItemPosition(at, &row, &col, &rows, &cols);
            QLayoutItem* left = col > 0 ? grid->itemAtPosition(row, col - 1) : nullptr;
            return left ? qobject_cast<QLabel*>(left->widget()) : nullptr;
        }
    }
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w)
            return i > 0 ? qobject_cast<QLabel*>(layout->itemAt(i - 1)->widget()) : nullptr;
        if (QLabel* l = labelBefore(item->layout(), w))
            return l;
    }
    return nullptr;
}
} // namespace

QDate TypedDate(const QString& text)
{
    static const QRegularExpression parts(QStringLiteral("^([0-9]{4})([-/.])([0-9]{1,2})\\2([0-9]{1,2})$"));
    static const QRegularExpression digits(QStringLiteral("^([0-9]{4})([0-9]{2})([0-9]{2})$"));
    const QString t = text.trimmed();
    QDate d;
    if (const QRegularExpressionMatch m = parts.match(t); m.hasMatch())
        d = QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    else if (const QRegularExpressionMatch m = digits.match(t); m.hasMatch())
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return d.isValid() ? d : QDate();
}

QDateTime TypedDateTime(const QString& text)
{
    static const QRegularExpression time(QStringLiteral("^([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?$"));
    const QString t = text.simplified();
    const int blank = t.indexOf(QLatin1Char(' '));
    const QDate d = TypedDate(t.left(blank < 0 ? t.size() : blank));
    if (!d.isValid())
        return {};
    if (blank < 0)
        return d.startOfDay();
    const QRegularExpressionMatch m = time.match(t.mid(blank + 1));
    const QTime at = m.hasMatch() ? QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QTime();
    return at.isValid() ? QDateTime(d, at) : QDateTime();
}

DateBox::DateBox(QWidget* parent) : QDateTimeEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setMinimumDate(kBlank);
    setSpecialValueText(QStringLiteral(" "));
    setDateTime(minimumDateTime());
    // A date set from outside (a record shown, a filter restored) replaces
    // whatever was being typed.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (m_typing && !m_taking)
            endTyping();
    });
    // The text's clicks go to the line itself.
    lineEdit()->installEventFilter(this);
}

bool DateBox::eventFilter(QObject* watched, QEvent* e)
{
    // Only a text with all its parts has a part to move on to; in a date
    // still being typed whole the click only places the cursor.
    if (watched == lineEdit() && m_typing && e->type() == QEvent::MouseButtonRelease)
        m_partClicked = partCount(lineEdit()->text()) >= (m_month ? 2 : 3);
    return QDateTimeEdit::eventFilter(watched, e);
}

void DateBox::setMonthOnly(bool on)
{
    m_month = on;
    setDisplayFormat(on ? QStringLiteral("yyyy-MM") : QStringLiteral("yyyy-MM-dd"));
}

void DateBox::setWithTime(bool on)
{
    m_withTime = on;
    setDisplayFormat(on ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
}

bool DateBox::isBlank() const { return date() <= minimumDate(); }

void DateBox::setBlank()
{
    if (m_typing)
        endTyping();
    setDateTime(minimumDateTime());
}

QString DateBox::text() const
{
    if (isBlank())
        return {};
    return m_withTime ? dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                      : date().toString(QStringLiteral("yyyy-MM-dd"));
}

void DateBox::setText(const QString& text)
{
    if (m_typing)
        endTyping();
    const QDateTime v = valueOf(text);
    if (v.isValid())
        setDateTime(v);
    else
        setBlank();
}

QDateTime DateBox::valueOf(const QString& text) const
{
    // A day keeps the time of day the box held.
    const QDateTime held = m_typing ? m_before : dateTime();
    QDateTime v = m_withTime ? TypedDateTime(text) : QDateTime(TypedDate(text), held.time());
    if (!v.isValid() && m_month) {
        // The day the box held travels along, where the month has it.
        const QDate month = typedMonth(text);
        if (month.isValid())
            v = QDateTime(
                month.addDays(std::min(held.date() > minimumDate() ? held.date().day() : 1, month.daysInMonth()) - 1),
                held.time());
    }
    // Its lowest date stands for blank: no date it could hold.
    return v.isValid() && v.date() > minimumDate() && v.date() <= maximumDate() ? v : QDateTime();
}

bool DateBox::acceptable(const QString& text) const
{
    const QString t = text.trimmed();
    return t.isEmpty() ? m_blankAllowed : valueOf(t).isValid();
}

bool DateBox::isRefused() const { return m_typing && !acceptable(lineEdit()->text()); }

QSize DateBox::minimumSizeHint() const { return sizeHint(); }

QValidator::State DateBox::validate(QString& input, int& pos) const
{
    if (!m_typing)
        return QDateTimeEdit::validate(input, pos);
    // Any text of date characters may become a date as typing goes on; the
    // box itself decides when it is one.
    for (const QChar c : input)
        if (!isDateChar(c, m_withTime) && c != QLatin1Char(' '))
            return QValidator::Invalid;
    return QValidator::Intermediate;
}

QString DateBox::textFromDateTime(const QDateTime& dt) const
{
    // While typing the box shows what was typed, whatever date it holds.
    if (m_typing && dt == dateTime())
        return m_typed;
    return QDateTimeEdit::textFromDateTime(dt);
}

void DateBox::beginTyping(bool keepText)
{
    QLineEdit* e = lineEdit();
    const int cursor = e->cursorPosition();
    const int markStart = e->selectionStart();
    const int markLength = e->selectedText().size();
    m_typing = true;
    m_before = dateTime();
    m_typed = keepText ? e->text() : QString();
    m_special = specialValueText();
    m_run.clear();
    m_partLen = 0;
    // The line's own signals would have the date edit read the text as its
    // sections and move the cursor between them.
    e->blockSignals(true);
    // No stand-in text while typing: the typed text shows also on a blank box.
    setSpecialValueText(QString());
    showTyped();
    if (!keepText)
        return;
    if (markLength > 0)
        e->setSelection(markStart, markLength);
    else
        e->setCursorPosition(cursor);
}

void DateBox::beginPart()
{
    beginTyping(true);
    takePart();
}

void DateBox::takePart()
{
    QLineEdit* e = lineEdit();
    auto [start, length] = e->hasSelectedText() ? std::pair{e->selectionStart(), int(e->selectedText().size())}
                                                : partAt(e->text(), e->cursorPosition());
    // The key typed next replaces the part.
    e->setSelection(start, length);
    m_run.clear();
    m_partLen = std::max(1, length);
    m_partClicked = false;
}

void DateBox::followPart(QChar typed)
{
    if (m_partLen == 0)
        return;
    m_run += typed;
    const bool allDigits = std::all_of(m_run.cbegin(), m_run.cend(), [](QChar c) { return c.isDigit(); });
    if (allDigits && m_run.size() <= m_partLen)
        return;
    // More than the part takes: a whole date is being typed.
    m_partLen = 0;
    lineEdit()->setText(m_run);
    lineEdit()->end(false);
}

void DateBox::showTyped()
{
    // The date edit lays its own text out when its date changes; the line
    // keeps what was typed (and its cursor and marking when unchanged).
    QLineEdit* e = lineEdit();
    if (e->text() == m_typed)
        return;
    const QSignalBlocker quiet(e);
    e->setText(m_typed);
}

void DateBox::readTyped()
{
    m_typed = lineEdit()->text();
    markRefused(false);
    const QString t = m_typed.trimmed();
    QDateTime v = t.isEmpty() && m_blankAllowed ? minimumDateTime() : valueOf(t);
    // A text that is no date (yet) leaves the box its date from before.
    if (!v.isValid())
        v = m_before;
    m_taking = true;
    setDateTime(v);
    m_taking = false;
    showTyped();
}

bool DateBox::takeTypedDate()
{
    if (!m_typing)
        return true;
    readTyped();
    if (!acceptable(m_typed)) {
        markRefused(true);
        return false;
    }
    endTyping();
    return true;
}

void DateBox::cancelTyping()
{
    if (!m_typing)
        return;
    m_taking = true;
    setDateTime(m_before);
    m_taking = false;
    endTyping();
}

void DateBox::endTyping()
{
    m_typing = false;
    m_partLen = 0;
    m_partClicked = false;
    markRefused(false);
    lineEdit()->blockSignals(false);
    // Shows the date held (or the blank) in the display format again.
    setSpecialValueText(m_special);
}

void DateBox::markRefused(bool refused)
{
    QLineEdit* e = lineEdit();
    QPalette p = e->palette();
    const QColor text = refused ? QColor(Qt::red) : palette().color(QPalette::Text);
    if (p.color(QPalette::Text) == text)
        return;
    p.setColor(QPalette::Text, text);
    e->setPalette(p);
    if (refused) {
        QApplication::beep();
        QToolTip::showText(mapToGlobal(QPoint(0, height())),
                           (m_month ? tx("不是有效的月份，请按 %1 输入", "Not a valid month: type %1")
                                    : tx("不是有效的日期，请按 %1 输入", "Not a valid date: type %1"))
                               .arg(typedForm()),
                           this);
    }
}

QString DateBox::caption() const
{
    const QString caption = ControlCaption(this);
    return caption.isEmpty() ? tx("日期", "The date") : caption;
}

QString DateBox::typedForm() const
{
    if (m_month)
        return tx("年-月", "year-month");
    return m_withTime ? tx("年-月-日 时:分", "year-month-day hour:minute") : tx("年-月-日", "year-month-day");
}

QString DateBox::refusal() const
{
    const QString typed = lineEdit()->text().trimmed();
    const QString how = typedForm();
    if (typed.isEmpty())
        return tx("%1不能为空：请按 %2 输入，或按 Esc 恢复原来的日期。",
                  "%1 cannot be empty: type %2, or press Esc to get the date back.")
            .arg(caption(), how);
    return (m_month ? tx("%1：“%2”不是有效的月份，请按 %3 输入，或按 Esc 恢复原来的月份。",
                         "%1: \"%2\" is not a month. Type %3, or press Esc to get the month back.")
                    : tx("%1：“%2”不是有效的日期，请按 %3 输入，或按 Esc 恢复原来的日期。",
                         "%1: \"%2\" is not a date. Type %3, or press Esc to get the date back."))
        .arg(caption(), typed, how);
}

void DateBox::keyPressEvent(QKeyEvent* e)
{
    const QString typed = e->text();
    const bool plain = !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    const bool printable = plain && !typed.isEmpty() && typed[0].isPrint();
    const bool dateKey = plain && typed.size() == 1 && isDateChar(typed[0], m_withTime);
    if (!m_typing) {
        if (isReadOnly()) {
            // A box that only shows its date says so to a key that would
            // change it.
            if (printable || e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) {
                QApplication::beep();
                e->accept();
                return;
            }
            QDateTimeEdit::keyPressEvent(e);
            return;
        }
        const bool wholeText = isBlank() || lineEdit()->selectedText() == lineEdit()->text();
        if (e->key() == Qt::Key_Delete || (e->key() == Qt::Key_Backspace && wholeText && !isBlank())) {
            if (m_blankAllowed)
                setBlank();
            else
                QApplication::beep();
            e->accept();
            return;
        }
        if (dateKey && typed[0].isDigit()) {
            if (wholeText)
                beginTyping(false);
            else
                beginPart();
        } else if (e->key() == Qt::Key_Backspace) {
            beginTyping(true);
        } else {
            // A blank box has no parts to type into, and no part takes a
            // letter.
            if (printable && (isBlank() || !dateKey)) {
                QApplication::beep();
                e->accept();
                return;
            }
            QDateTimeEdit::keyPressEvent(e);
            return;
        }
    }
    const bool editing = e->matches(QKeySequence::SelectAll)
        || (!(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier | Qt::ControlModifier))
            && (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || e->key() == Qt::Key_Left
                || e->key() == Qt::Key_Right || e->key() == Qt::Key_Home || e->key() == Qt::Key_End));
    if (dateKey || editing) {
        // A digit after a click into another part changes that part, as the
        // first digit typed into a part does.
        if (m_partClicked && dateKey && typed[0].isDigit())
            takePart();
        m_partClicked = false;
        // The line edits its text as any line does (validate() lets only
        // date characters in); the box then takes the text's date.
        static_cast<QObject*>(lineEdit())->event(e);
        if (dateKey)
            followPart(typed[0]);
        else
            m_partLen = 0;
        readTyped();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        cancelTyping();
        e->accept();
        return;
    }
    if (printable) {
        // A letter is no part of a date.
        QApplication::beep();
        e->accept();
        return;
    }
    // Any other key (Enter, Up, Down, ...) ends the typing first.
    if (!takeTypedDate()) {
        e->accept();
        return;
    }
    QDateTimeEdit::keyPressEvent(e);
}

bool DateBox::focusNextPrevChild(bool next)
{
    // Tab steps through the parts of a date; a blank box has none to step.
    if (!m_typing && !isBlank())
        return QDateTimeEdit::focusNextPrevChild(next);
    // Tab after a typed date leaves the box (not only its last part).
    if (!takeTypedDate())
        return true;
    return QWidget::focusNextPrevChild(next);
}

void DateBox::focusInEvent(QFocusEvent* e)
{
    QDateTimeEdit::focusInEvent(e);
    // Back in a box still being typed: the cursor at the end of its text,
    // which stays in sight (red while refused).
    if (m_typing) {
        showTyped();
        lineEdit()->end(false);
    }
}

void DateBox::focusOutEvent(QFocusEvent* e)
{
    // Another window coming up (a message, a menu) does not end the typing;
    // the user's move to another control does.
    const bool leaving = e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
    const bool refused = m_typing && leaving && !takeTypedDate();
    QDateTimeEdit::focusOutEvent(e);
    if (refused)
        QTimer::singleShot(0, this, [this] {
            if (m_typing && isVisible() && isEnabled())
                setFocus(Qt::OtherFocusReason);
        });
}

void DateBox::mousePressEvent(QMouseEvent* e)
{
    // The calendar shows the typed date, or nothing while the text is none.
    if (m_typing && !takeTypedDate()) {
        e->accept();
        return;
    }
    const bool blank = isBlank();
    QDateTimeEdit::mousePressEvent(e);
    if (blank && calendarWidget() && calendarWidget()->isVisible()) {
        // A blank box's calendar stands on today (its page and its marked
        // day), without choosing it: only a click or Enter there does.
        const QSignalBlocker quiet(calendarWidget());
        calendarWidget()->setSelectedDate(QDate::currentDate());
    }
}

void DateBox::changeEvent(QEvent* e)
{
    QDateTimeEdit::changeEvent(e);
    if (e->type() == QEvent::ReadOnlyChange)
        showReadOnly();
}

void DateBox::showReadOnly()
{
    // No arrow, no calendar, and the window's colour behind the date: a box
    // a user only reads.
    const bool readOnly = isReadOnly();
    if (readOnly && m_typing)
        cancelTyping();
    setButtonSymbols(readOnly ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
    setCalendarPopup(!readOnly);
    QPalette p = palette();
    const QPalette around = parentWidget() ? parentWidget()->palette() : QApplication::palette(this);
    p.setColor(QPalette::Base, around.color(readOnly ? QPalette::Window : QPalette::Base));
    setPalette(p);
}

void MarkDiscarding(QObject* control) { control->setProperty("discards", true); }

bool IsDiscarding(const QObject* control) { return control && control->property("discards").toBool(); }

DateBox* RefusedDateBox(QWidget* window, const std::function<bool(const DateBox*)>& ours)
{
    DateBox* refused = nullptr;
    for (DateBox* box : window->findChildren<DateBox*>()) {
        if (!box->isTyping() || !box->isVisible() || !box->isEnabled() || box->isReadOnly() || (ours && !ours(box)))
            continue;
        if (!box->takeTypedDate() && !refused)
            refused = box;
    }
    return refused;
}

void MarkRefused(QWidget* control, const QString& sentence)
{
    if (RefusalOf(control) == sentence)
        return;
    control->setProperty("refusal", sentence);
    const QPalette base = control->parentWidget() ? control->parentWidget()->palette() : QApplication::palette(control);
    QPalette p = control->palette();
    p.setColor(QPalette::Text, sentence.isEmpty() ? base.color(QPalette::Text) : QColor(Qt::red));
    control->setPalette(p);
}

QString RefusalOf(const QObject* control) { return control ? control->property("refusal").toString() : QString(); }

QString FigureRefusal(const QString& caption, const QString& typed)
{
    return tx("%1：“%2”不是有效的数字，请输入数字，或按 Esc 恢复原来的值。",
              "%1: \"%2\" is not a number. Type a number, or press Esc to get the value back.")
        .arg(PlainCaption(caption), typed.trimmed());
}

QWidget* RefusedControl(QWidget* window, const std::function<bool(const QWidget*)>& ours)
{
    for (QWidget* w : window->findChildren<QWidget*>())
        if (!RefusalOf(w).isEmpty() && w->isVisible() && w->isEnabled() && (!ours || ours(w)))
            return w;
    return nullptr;
}

QString ControlCaption(const QWidget* control)
{
    const QLabel* label = nullptr;
    for (const QLabel* l : control->window()->findChildren<QLabel*>())
        if (l->buddy() == control)
            label = l;
    if (!label && control->accessibleName().isEmpty() && control->parentWidget())
        label = labelBefore(control->parentWidget()->layout(), control);
    return PlainCaption(label ? label->text() : control->accessibleName());
}
