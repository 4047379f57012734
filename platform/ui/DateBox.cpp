#include "platform/ui/DateBox.h"
#include "platform/ui/Text.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QToolTip>

namespace {
const QDate kBlank(1900, 1, 1);

bool isDateChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('/')
        || c == QLatin1Char('.');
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

DateBox::DateBox(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setMinimumDate(kBlank);
    setSpecialValueText(QStringLiteral(" "));
    setDate(kBlank);
    // A date set from outside (a record shown, a filter restored) replaces
    // whatever was being typed.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (m_typing && !m_taking)
            endTyping();
    });
}

bool DateBox::isBlank() const { return date() <= minimumDate(); }

void DateBox::setBlank()
{
    if (m_typing)
        endTyping();
    setDate(minimumDate());
}

QString DateBox::text() const { return isBlank() ? QString() : date().toString(QStringLiteral("yyyy-MM-dd")); }

void DateBox::setText(const QString& text)
{
    if (m_typing)
        endTyping();
    const QDate d = dateOf(text);
    if (d.isValid())
        setDate(d);
    else
        setBlank();
}

QDate DateBox::dateOf(const QString& text) const
{
    // Its lowest date stands for blank: no date it could hold.
    const QDate d = TypedDate(text);
    return d.isValid() && d > minimumDate() && d <= maximumDate() ? d : QDate();
}

QSize DateBox::minimumSizeHint() const { return sizeHint(); }

QValidator::State DateBox::validate(QString& input, int& pos) const
{
    if (!m_typing)
        return QDateEdit::validate(input, pos);
    // Any text of date characters may become a date as typing goes on; the
    // box itself decides when it is one.
    for (const QChar c : input)
        if (!isDateChar(c) && c != QLatin1Char(' '))
            return QValidator::Invalid;
    return QValidator::Intermediate;
}

QString DateBox::textFromDateTime(const QDateTime& dt) const
{
    // While typing the box shows what was typed, whatever date it holds.
    if (m_typing && dt == dateTime())
        return m_typed;
    return QDateEdit::textFromDateTime(dt);
}

bool DateBox::startsAtBeginning() const
{
    if (isBlank())
        return true;
    const QLineEdit* e = lineEdit();
    return e->hasSelectedText() ? e->selectionStart() == 0 : e->cursorPosition() == 0;
}

void DateBox::beginTyping()
{
    m_typing = true;
    m_before = date();
    m_typed.clear();
    m_special = specialValueText();
    // The line's own signals would have the date edit read the text as its
    // sections and move the cursor between them.
    lineEdit()->blockSignals(true);
    // No stand-in text while typing: the typed text shows also on a blank box.
    setSpecialValueText(QString());
    showTyped();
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

void DateBox::takeTyped()
{
    m_typed = lineEdit()->text();
    markRefused(false);
    const QString t = m_typed.trimmed();
    QDate d = t.isEmpty() ? minimumDate() : dateOf(t);
    // A text that is no date (yet) leaves the box its date from before.
    if (!d.isValid())
        d = m_before;
    m_taking = true;
    setDate(d);
    m_taking = false;
    showTyped();
}

bool DateBox::finishTyping()
{
    if (!m_typing)
        return true;
    takeTyped();
    const QString t = m_typed.trimmed();
    if (!t.isEmpty() && !dateOf(t).isValid()) {
        markRefused(true);
        return false;
    }
    endTyping();
    return true;
}

void DateBox::cancelTyping()
{
    m_taking = true;
    setDate(m_before);
    m_taking = false;
    endTyping();
}

void DateBox::endTyping()
{
    m_typing = false;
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
                           tx("不是有效的日期，请按 年-月-日 输入", "Not a valid date: type year-month-day"), this);
    }
}

void DateBox::keyPressEvent(QKeyEvent* e)
{
    const QString typed = e->text();
    const bool plain = !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    const bool dateKey = plain && typed.size() == 1 && isDateChar(typed[0]);
    if (!m_typing) {
        const bool wholeText = lineEdit()->selectedText() == lineEdit()->text();
        if (e->key() == Qt::Key_Delete || (e->key() == Qt::Key_Backspace && wholeText && !isBlank())) {
            setBlank();
            e->accept();
            return;
        }
        if (!(dateKey && typed[0].isDigit() && !isReadOnly() && startsAtBeginning())) {
            // A blank box has no parts to type into: only a date begins it.
            if (isBlank() && plain && !typed.isEmpty() && typed[0].isPrint()) {
                QApplication::beep();
                e->accept();
                return;
            }
            QDateEdit::keyPressEvent(e);
            return;
        }
        beginTyping();
    }
    const bool editing = e->matches(QKeySequence::SelectAll)
        || (!(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier | Qt::ControlModifier))
            && (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || e->key() == Qt::Key_Left
                || e->key() == Qt::Key_Right || e->key() == Qt::Key_Home || e->key() == Qt::Key_End));
    if (dateKey || editing) {
        // The line edits its text as any line does (validate() lets only
        // date characters in); the box then takes the text's date.
        static_cast<QObject*>(lineEdit())->event(e);
        takeTyped();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        cancelTyping();
        e->accept();
        return;
    }
    if (plain && !typed.isEmpty() && typed[0].isPrint()) {
        // A letter is no part of a date.
        QApplication::beep();
        e->accept();
        return;
    }
    // Any other key (Enter, Up, Down, ...) ends the typing first.
    if (!finishTyping()) {
        e->accept();
        return;
    }
    QDateEdit::keyPressEvent(e);
}

bool DateBox::focusNextPrevChild(bool next)
{
    // Tab steps through the parts of a date; a blank box has none to step.
    if (!m_typing && !isBlank())
        return QDateEdit::focusNextPrevChild(next);
    // Tab after a typed date leaves the box (not only its last part).
    if (!finishTyping())
        return true;
    return QWidget::focusNextPrevChild(next);
}

void DateBox::focusInEvent(QFocusEvent* e)
{
    QDateEdit::focusInEvent(e);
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
    const bool refused = m_typing && leaving && !finishTyping();
    QDateEdit::focusOutEvent(e);
    if (refused)
        QTimer::singleShot(0, this, [this] {
            if (m_typing && isVisible() && isEnabled())
                setFocus(Qt::OtherFocusReason);
        });
}

void DateBox::mousePressEvent(QMouseEvent* e)
{
    // The calendar shows the typed date, or nothing while the text is none.
    if (m_typing && !finishTyping()) {
        e->accept();
        return;
    }
    const bool blank = isBlank();
    QDateEdit::mousePressEvent(e);
    if (blank && calendarWidget() && calendarWidget()->isVisible()) {
        // A blank box's calendar stands on today (its page and its marked
        // day), without choosing it: only a click or Enter there does.
        const QSignalBlocker quiet(calendarWidget());
        calendarWidget()->setSelectedDate(QDate::currentDate());
    }
}
