#include "platform/ui/DateBox.h"
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
const QDate kBlank(1900, 1, 1);
}

DateBox::DateBox(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setMinimumDate(kBlank);
    setSpecialValueText(QStringLiteral(" "));
    setDate(kBlank);
}

bool DateBox::isBlank() const { return date() <= minimumDate(); }

void DateBox::setBlank() { setDate(minimumDate()); }

QString DateBox::text() const { return isBlank() ? QString() : date().toString(QStringLiteral("yyyy-MM-dd")); }

void DateBox::setText(const QString& text)
{
    QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-M-d"));
    if (d.isValid() && d > minimumDate())
        setDate(d);
    else
        setBlank();
}

QSize DateBox::minimumSizeHint() const { return sizeHint(); }

void DateBox::keyPressEvent(QKeyEvent* e)
{
    const bool wholeText = lineEdit()->selectedText() == lineEdit()->text();
    if (e->key() == Qt::Key_Delete || (e->key() == Qt::Key_Backspace && wholeText && !isBlank())) {
        setBlank();
        e->accept();
        return;
    }
    // Typing into a blank box starts from today, not from the blank date.
    if (isBlank() && !e->text().isEmpty() && e->text().at(0).isDigit()) {
        setDate(QDate::currentDate());
        setSelectedSection(QDateTimeEdit::YearSection);
    }
    QDateEdit::keyPressEvent(e);
}

void DateBox::mousePressEvent(QMouseEvent* e)
{
    const bool blank = isBlank();
    QDateEdit::mousePressEvent(e);
    if (blank && calendarWidget()) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
}
