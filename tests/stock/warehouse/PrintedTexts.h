#pragma once
// The texts a template of the print button's menu shows in its preview
// (closed again): the arrow of the button opens the menu, the template is
// clicked.
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportPreview.h"
#include "tests/support/WindowDriver.h"
#include <QStringList>
#include <QToolButton>

inline QStringList PrintedTexts(QToolButton* print, const QString& item)
{
    QStringList shown;
    onModal("frmReportPreview", [&](QWidget* p) {
        auto* preview = qobject_cast<report::ReportPreview*>(p);
        for (const report::PreparedPage& page : preview->pages().pages)
            for (const report::PreparedItem& it : page.items)
                shown << it.text;
        trigger(preview, "aClose");
    });
    buttonMenu(print, item);
    return shown;
}
