#pragma once
// Query windows opened offscreen by their form name, as the menu opens
// them, and the windows of a form name still open.
#include "core/windows/WindowCatalogue.h"
#include "core/reports/RootReport.h"
#include "platform/ui/DateBox.h"
#include "tests/support/WindowDriver.h"
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <gtest/gtest.h>

// Opens the window of form in area; it is deleted when closed.
template <class W = TfrmRootReport>
W* OpenQueryWindow(QMdiArea& area, const QString& form)
{
    auto* w = qobject_cast<W*>(WindowCatalogue::create(form, &area));
    EXPECT_NE(w, nullptr) << form.toStdString();
    if (!w)
        return nullptr;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->showInMdi(&area);
    return w;
}

// Shown windows of a form name.
inline int OpenWindowCount(const QString& form)
{
    int n = 0;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == form && qobject_cast<TfrmRoot*>(w) && !w->isHidden())
            ++n;
    return n;
}

// Fills the panel control name of w as a user does: a date typed into a
// date box (any text that is no date leaves the box blank, with Delete), a
// text typed into an edit.
inline void FillQueryControl(TfrmRootReport* w, const char* name, const QString& text)
{
    QWidget* c = w->control(QString::fromLatin1(name));
    switchTo(w);
    if (auto* d = qobject_cast<DateBox*>(c)) {
        const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (date.isValid()) {
            typeDate(d, date);
        } else {
            click(d);
            pressKey(d, Qt::Key_Delete);
        }
        return;
    }
    auto* e = qobject_cast<QLineEdit*>(c);
    EXPECT_NE(e, nullptr) << name;
    if (e)
        typeText(e, text);
}
