/*
 * The start-up splash window: a picture drawn in code sits above a panel holding a message label
 * and a busy indicator. The window is frameless and non-modal so start-up can keep working while
 * it is shown. FormShow sets the connecting message, and the caller starts and stops the indicator
 * through startAnimation and stopAnimation.
 */
#include "core/windows/Splash.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Text.h"
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QFrame>
#include <QVBoxLayout>

HV_WINDOW(TfrmSplash, "frmSplash", WindowOpenMode::Inner, "", "");

namespace {
// Paints the picture instead of loading one: a diagonal gradient between two fixed colours, a
// large title in the band from y 60 to 120, and a subtitle from 120 to 150.
QPixmap splashPicture(QSize size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    g.setColorAt(1, QColor(0x5b, 0x9b, 0xd5));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 60, size.width(), 60), Qt::AlignCenter, QStringLiteral("Korvu"));
    f.setPointSize(13);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, 120, size.width(), 30), Qt::AlignCenter, tx("商务管理软件", "Management System"));
    return pm;
}
} // namespace

TfrmSplash::TfrmSplash(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmSplash"))
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(false); // shown while the start-up works, not run as a loop
    // 440 × 309: the 250-pixel picture above, with the message panel taking the rest.
    setFixedSize(440, 309);
    auto* lay = m_body;
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    suiForm1->setFrameShape(QFrame::NoFrame);
    auto* image = Named<QLabel>(suiForm1, "Image1");
    image->setPixmap(splashPicture(QSize(440, 250)));
    // Scaled contents let the label stretch the 440 × 250 picture to whatever space the layout
    // gives it.
    image->setScaledContents(true);
    lay->addWidget(image, 1);
    auto* panel = Named<QWidget>(suiForm1, "Panel1");
    auto* pl = new QVBoxLayout(panel);
    lblMsg = Named<QLabel>(panel, "lblMsg");
    Animate1 = MakeBusyIndicator(panel, "Animate1");
    pl->addWidget(lblMsg);
    pl->addWidget(Animate1);
    lay->addWidget(panel);
}

void TfrmSplash::FormShow()
{
    TfrmRootDialog::FormShow();
    // Set on every show, so the message is reset even if a caller changed lblMsg earlier.
    lblMsg->setText(tx("正在与服务器建立连接，请稍候...................",
                       "Conecting to the server,please wait for a moment............."));
}

void TfrmSplash::startAnimation() { SetBusy(Animate1, true); }
void TfrmSplash::stopAnimation() { SetBusy(Animate1, false); }
