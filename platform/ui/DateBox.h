#pragma once
#include <QDate>
#include <QDateEdit>
#include <QString>

// The date a clerk wrote: year, month and day in the display order, split by
// "-" (or "/" or ".") with or without leading zeros ("2027-03-08",
// "2027-3-8"), or the eight digits "20270308". Null when the text is no
// date (no such day, or not in one of these forms).
QDate TypedDate(const QString& text);

// A date edit with a calendar that may be left blank (a filter without its
// date): blank is its lowest date, shown as nothing. Delete (or Backspace
// over the whole text) blanks it; a blank box opens its calendar on today.
//
// Typing from the start of the box (a blank box, the whole text or its first
// part marked, the cursor at the start) writes a whole date: the box shows
// the text as typed and holds its date as soon as the text is one (before
// that, the date it had). Leaving it with a text that is no date is refused
// there: the text stays, marked, and the box keeps the focus; Esc (or Delete
// of the whole text) gives the date back. Typing inside a part edits that
// part, as in any date edit.
class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    bool isBlank() const;
    void setBlank();
    // "yyyy-MM-dd", or empty when blank.
    QString text() const;
    // Takes a date text in a form TypedDate reads; anything else blanks it.
    void setText(const QString& text);
    // A typed text not yet left: what the box shows while it is being typed.
    bool isTyping() const { return m_typing; }
    // Leaves the typing where it is (a record shown again replaces it): the
    // box shows its date in the display format again.
    void endTyping();
    // A squeezed row keeps the whole date readable, so a click on the text
    // is not taken by the calendar's arrow.
    QSize minimumSizeHint() const override;
    QValidator::State validate(QString& input, int& pos) const override;

protected:
    QString textFromDateTime(const QDateTime& dt) const override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    QDate dateOf(const QString& text) const;
    bool startsAtBeginning() const;
    void beginTyping();
    // The date of the typed text, taken after each key.
    void takeTyped();
    // Ends the typing with its date; false (the text refused) when the text
    // is no date.
    bool finishTyping();
    void cancelTyping();
    void markRefused(bool refused);
    void showTyped();

    bool m_typing = false;
    bool m_taking = false;
    QDate m_before;
    QString m_typed;
    QString m_special;
};
