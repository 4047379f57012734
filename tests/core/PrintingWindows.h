#pragma once
// The windows that print: each has a tool button that drops its print menu.
#include "core/windows/Root.h"
#include "core/windows/WindowCatalogue.h"
#include <QToolButton>
#include <memory>
#include <vector>

// The button of a window that drops its print menu; none for a window that
// does not print.
inline QToolButton* PrintButton(QWidget* w)
{
    auto* root = qobject_cast<TfrmRoot*>(w);
    if (!root)
        return nullptr;
    for (QToolButton* b : w->findChildren<QToolButton*>())
        if (b->menu() == root->suiPrintMenu)
            return b;
    return nullptr;
}

// The windows of the running build that print, found on a probe of each.
inline std::vector<const WindowClassInfo*> PrintingWindows()
{
    std::vector<const WindowClassInfo*> out;
    for (const WindowClassInfo& info : WindowCatalogue::all()) {
        if (!info.inBuild())
            continue;
        std::unique_ptr<QWidget> probe(info.create(nullptr));
        if (PrintButton(probe.get()))
            out.push_back(&info);
    }
    return out;
}
