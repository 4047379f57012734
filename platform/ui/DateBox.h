#pragma once
#include <QDate>
#include <QDateTimeEdit>
#include <QString>
#include <functional>

// The date a clerk wrote: year, month and day in the display order, split by
// "-" (or "/" or ".") with or without leading zeros ("2027-03-08",
// "2027-3-8"), or the eight digits "20270308". Null when the text is no
// date (no such day, or not in one of these forms).
QDate TypedDate(const QString& text);
// A date as TypedDate reads it, then optionally a blank and a time of day
// ("9:30", "09:30:05"). Null when the text is no such date and time.
QDateTime TypedDateTime(const QString& text);

// The one box every date a user types goes into: a date edit with a
// calendar that may be left blank (a filter without its date, a document
// without a delivery date): blank is its lowest date, shown as nothing.
// Delete (or Backspace over the whole text) blanks it; a blank box opens its
// calendar on today.
//
// Typing over the whole text (a blank box, the whole text marked) writes a
// whole date; a digit typed with the cursor inside a part (or a part
// marked) writes that part, and as soon as more is typed than the part
// takes (a separator, more digits) the typed keys are taken as a whole date
// instead. The box shows the text as typed and holds its date as soon as it
// is one (before that, the date it had). Leaving it with a text that is no
// date is refused there: the text stays, red, and the box keeps the focus;
// Esc gives the date back. A read-only box shows itself so: no arrows, no
// calendar, the window's colour behind its date.
//
// A box holds a day (its time of day stays as set), a month, or a date and
// a time of day.
class DateBox : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    // A month box shows and takes year and month ("2027-03", "2027-3",
    // "202703"); the day it holds stays where the month has it.
    void setMonthOnly(bool on);
    bool monthOnly() const { return m_month; }
    // A box of a date and its time of day ("2027-03-08 09:30:00"), which
    // also takes a date alone (at midnight).
    void setWithTime(bool on);
    // A box that must always hold a date: Delete does not blank it, and a
    // text typed away to nothing is refused like a text that is no date.
    void setBlankAllowed(bool on) { m_blankAllowed = on; }
    bool blankAllowed() const { return m_blankAllowed; }

    bool isBlank() const;
    void setBlank();
    // "yyyy-MM-dd" ("yyyy-MM-dd HH:mm:ss" with time), or empty when blank.
    QString text() const;
    // Takes a date text in a form TypedDate reads; anything else blanks it.
    void setText(const QString& text);
    // A typed text not yet left: what the box shows while it is being typed.
    bool isTyping() const { return m_typing; }
    // The typed text is none the box may hold (no date, or nothing where a
    // date is required).
    bool isRefused() const;
    // Ends the typing as leaving the box does: true with the typed date
    // held; false when the text is refused (it stays, red, and the box keeps
    // its date from before).
    bool takeTypedDate();
    // Gives the date from before the typing back.
    void cancelTyping();
    // Leaves the typing where it is (a record shown again replaces it): the
    // box shows its date in the display format again.
    void endTyping();
    // What the window calls the box (its label), for a sentence about it.
    QString caption() const;
    // The sentence that refuses the text typed into the box.
    QString refusal() const;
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
    void changeEvent(QEvent* e) override;
    // A click into the text while typing moves on to the part clicked.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The value a text stands for, or null.
    QDateTime valueOf(const QString& text) const;
    bool acceptable(const QString& text) const;
    // Typing begins over the whole text (keepText false: from nothing) or
    // within it, the cursor and marking kept.
    void beginTyping(bool keepText);
    // Typing begins in the part at the cursor (or the part marked).
    void beginPart();
    // The next key replaces the part at the cursor (or the part marked).
    void takePart();
    // A date key typed in a part: more than the part takes turns the keys
    // typed so far into the whole text.
    void followPart(QChar typed);
    // The date of the typed text, taken after each key.
    void readTyped();
    void markRefused(bool refused);
    void showTyped();
    void showReadOnly();
    // How a text the box takes is written ("年-月-日").
    QString typedForm() const;

    bool m_typing = false;
    bool m_taking = false;
    bool m_month = false;
    bool m_withTime = false;
    bool m_blankAllowed = true;
    QDateTime m_before;
    QString m_typed;
    QString m_special;
    QString m_run;    // the keys typed since typing began in a part
    int m_partLen = 0; // the length of that part; 0 once the keys are the whole text
    bool m_partClicked = false; // a click put the cursor into a part since the last key
};

// A control that gives up what was typed (a cancel, a quit) acts even while
// a date box of its window holds a text that is no date; any other button
// waits until the box is mended or given its date back.
void MarkDiscarding(QObject* control);
bool IsDiscarding(const QObject* control);

// The first date box of window (a visible, editable one, of those ours
// holds when given) whose typed text is refused, after every other box
// being typed into has taken its date; null when there is none.
DateBox* RefusedDateBox(QWidget* window, const std::function<bool(const DateBox*)>& ours = {});

// A figure typed (into a grid cell, a box) that is no number is held where
// it was typed, red, as a date box holds a text that is no date: while it
// holds one, the control names why in its "refusal" property. An empty
// sentence marks the text taken.
void MarkRefused(QWidget* control, const QString& sentence);
QString RefusalOf(const QObject* control);
// What the window calls control: its label's text (a buddy, else the label
// laid out before it) or its accessible name, without colon; empty when none.
QString ControlCaption(const QWidget* control);
// The sentence that refuses text typed as a figure of the column or box
// caption.
QString FigureRefusal(const QString& caption, const QString& typed);
// The first visible, enabled control of window (of those ours holds when
// given) holding a figure it refuses; null when none.
QWidget* RefusedControl(QWidget* window, const std::function<bool(const QWidget*)>& ours = {});
