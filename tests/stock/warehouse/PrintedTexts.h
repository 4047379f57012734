#pragma once
// The texts a print item shows in its preview (closed again).
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportPreview.h"
#include "tests/support/WindowDriver.h"
#include <QAction>
#include <QStringList>

inline QStringList PrintedTexts(QAction* item)
{
    QStringList shown;
    onModal("frmReportPreview", [&](QWidget* p) {
        auto* preview = qobject_cast<report::ReportPreview*>(p);
        for (const report::PreparedPage& page : preview->pages().pages)
            for (const report::PreparedItem& it : page.items)
                shown << it.text;
        preview->close();
    });
    item->trigger();
    return shown;
}
