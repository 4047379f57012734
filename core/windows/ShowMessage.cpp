/*
 * A frameless, stay-on-top busy window holding an animated indicator and a bold message label. It
 * re-centres on the screen each time it is shown, and it repaints at once when it becomes active.
 */
#include "core/windows/ShowMessage.h"
#include "platform/ui/FormKit.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QProgressBar>

TfrmShowMessage::TfrmShowMessage(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmShowMessage"));
    setFixedSize(477, 61);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel1 = Named<QWidget>(this, "Panel1");
    outer->addWidget(Panel1);
    auto* lay = new QHBoxLayout(Panel1);
    Animate1 = MakeBusyIndicator(Panel1, "Animate1");
    Animate1->setFixedWidth(80);
    lblMsg = Named<QLabel>(Panel1, "lblMsg");
    QFont f = lblMsg->font();
    f.setBold(true);
    f.setPixelSize(15);
    lblMsg->setFont(f);
    lay->addWidget(Animate1);
    lay->addWidget(lblMsg, 1);
}

void TfrmShowMessage::showEvent(QShowEvent* e)
{
    CentreOnScreen(this);
    QWidget::showEvent(e);
}

void TfrmShowMessage::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // repaint() paints straight away rather than queuing an update, so the text appears even while
    // the caller keeps the event loop busy.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        repaint();
}
