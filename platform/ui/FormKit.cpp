#include "platform/ui/FormKit.h"
#include <QProgressBar>
#include <QScreen>

QProgressBar* MakeBusyIndicator(QWidget* parent, const char* name)
{
    auto* bar = Named<QProgressBar>(parent, name);
    bar->setTextVisible(false);
    bar->setMaximumHeight(14);
    SetBusy(bar, false);
    return bar;
}

void SetBusy(QProgressBar* bar, bool active)
{
    if (active)
        bar->setRange(0, 0);
    else
        bar->setRange(0, 1);
}

void SetDialogFrame(QWidget* w)
{
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowCloseButtonHint);
}

void CentreOnScreen(QWidget* w)
{
    if (QScreen* s = w->screen())
        w->move(s->availableGeometry().center() - QPoint(w->width() / 2, w->height() / 2));
}
