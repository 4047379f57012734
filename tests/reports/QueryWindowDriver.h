#pragma once
// Query windows opened offscreen by their form name, as the menu opens
// them, and the windows of a form name still open.
#include "core/WindowCatalogue.h"
#include "core/reports/RootReport.h"
#include <QApplication>
#include <QMdiArea>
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
