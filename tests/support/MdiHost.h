#pragma once
// A main window with an MDI area for the windows a test opens, hosting them
// as the program's main window does: an open child is found by object name,
// a child is added once and brought to front when shown again. It is the
// window catalogue's host from install() until it goes.
#include <QMdiArea>
#include <QSize>
#include <QWidget>

class MdiHost {
public:
    // Shown at size; a child added to the area gets childSize when given.
    explicit MdiHost(QSize size, QSize childSize = QSize());
    MdiHost(const MdiHost&) = delete;
    MdiHost& operator=(const MdiHost&) = delete;
    ~MdiHost();

    void install();

    QWidget main;
    QMdiArea* const area;

private:
    QSize m_childSize;
};
