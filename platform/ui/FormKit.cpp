#include "platform/ui/FormKit.h"
#include <QProgressBar>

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
