#pragma once
#include <QDateEdit>
#include <QString>

// A date edit with a calendar that may be left blank (a filter without its
// date): blank is its lowest date, shown as nothing. Delete (or Backspace
// over the whole text) blanks it; a blank box opens its calendar on today.
class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    bool isBlank() const;
    void setBlank();
    // "yyyy-MM-dd", or empty when blank.
    QString text() const;
    // Takes a date text in that form (or "yyyy-M-d"); anything else blanks it.
    void setText(const QString& text);
    // A squeezed row keeps the whole date readable, so a click on the text
    // is not taken by the calendar's arrow.
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};
