/*
 * Shows a small borderless, non-modal progress bar window beside a caller's work. The constructor
 * lays out the bar at 10 of 100 and wires the timer. FormShow centres the window on its owner,
 * applies the maximum and interval (100 each when left at 0) and starts the timer; hiding stops
 * it. Between ticks, ProgressStep jumps the bar by the caller's steps.
 */
#include "core/windows/ProgressForm.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/ui/FormKit.h"
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

HV_WINDOW(TfrmProgressForm, "frmProgressForm", WindowOpenMode::Inner, "", "");

TfrmProgressForm::TfrmProgressForm(QWidget* owner) : TfrmRootDialog(owner, QStringLiteral("frmProgressForm"))
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(false); // shown while its caller works
    setMinimumSize(0, 0);
    setFixedSize(360, 30);
    auto* lay = m_body;
    lay->setContentsMargins(2, 2, 2, 2);
    suiProgressBar1 = Named<QProgressBar>(suiForm1, "suiProgressBar1");
    suiProgressBar1->setRange(0, 100);
    suiProgressBar1->setValue(10);
    suiProgressBar1->setTextVisible(true);
    lay->addWidget(suiProgressBar1);
    Timer1 = Named<QTimer>(this, "Timer1");
    connect(Timer1, &QTimer::timeout, this, &TfrmProgressForm::Timer1Timer);
}

void TfrmProgressForm::FormShow()
{
    TfrmRootDialog::FormShow();
    if (QWidget* owner = parentWidget()) {
        const QPoint c = owner->mapToGlobal(owner->rect().center());
        move(c - QPoint(width() / 2, height() / 2));
    }
    // The maximum is read at showing, so a ProgressMax set after construction still counts.
    suiProgressBar1->setMaximum(maximum());
    Timer1->setInterval(TimerIntervel > 0 ? TimerIntervel : 100);
    Timer1->start();
}

void TfrmProgressForm::hideEvent(QHideEvent* e)
{
    Timer1->stop();
    TfrmRootDialog::hideEvent(e);
}

void TfrmProgressForm::Timer1Timer()
{
    // With both settings left at 0, the bar creeps from 10 to 100 in 90 ticks, about 9 seconds,
    // while the event loop runs.
    if (suiProgressBar1->value() < maximum())
        suiProgressBar1->setValue(suiProgressBar1->value() + 1);
}

// Example: at 95 with maximum 100, steps 10 gives 100; negative steps stop at 0.
void TfrmProgressForm::ProgressStep(int steps)
{
    // QProgressBar ignores a value beyond its range: clamp instead.
    suiProgressBar1->setValue(qBound(0, suiProgressBar1->value() + steps, maximum()));
    // The caller is blocking the event loop between its commands.
    suiProgressBar1->repaint();
}
