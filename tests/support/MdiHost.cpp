/*
 * Installs a WindowHost whose find and showChild callbacks work on the MDI area's sub-windows; the
 * destructor clears the catalogue's host for main.
 */
#include "tests/support/MdiHost.h"
#include "core/windows/WindowCatalogue.h"
#include <QMdiSubWindow>

MdiHost::MdiHost(QSize size, QSize childSize) : area(new QMdiArea(&main)), m_childSize(childSize)
{
    area->resize(size);
    main.resize(size);
    main.show();
}

MdiHost::~MdiHost() { WindowCatalogue::clearHost(&main); }

void MdiHost::install()
{
    WindowHost host;
    host.mainWindow = &main;
    // Matches the child widget's object name, not the sub-window's, and the first match wins.
    host.find = [this](const QString& name) -> QWidget* {
        for (QMdiSubWindow* s : area->subWindowList())
            if (s->widget() && s->widget()->objectName() == name)
                return s->widget();
        return nullptr;
    };
    // A child already in the area is only activated and keeps its size; a new one is wrapped in a
    // sub-window and resized only when childSize was valid.
    host.showChild = [this](QWidget* w) {
        for (QMdiSubWindow* s : area->subWindowList())
            if (s->widget() == w)
                return area->setActiveSubWindow(s);
        QMdiSubWindow* s = area->addSubWindow(w);
        if (m_childSize.isValid())
            s->resize(m_childSize);
        s->show();
    };
    WindowCatalogue::setHost(host);
}
