#include "records/office/OARec.h"
#include "core/WindowCatalogue.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Text.h"
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

HV_WINDOW(TfrmOARec, "frmOARec", WindowOpenMode::Inner, "", "");

TfrmOARec* frmOARec = nullptr;

TfrmOARec::TfrmOARec(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmOARec"));
    setWindowTitle(tx("OA接收", "OA Msg"));
    setFixedSize(299, 243);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tx("信息主题：", "Subject:"), this), 0, 0);
    lblSubject = Named<QLabel>(this, "lblSubject");
    QFont bold = lblSubject->font();
    bold.setBold(true);
    lblSubject->setFont(bold);
    grid->addWidget(lblSubject, 0, 1);
    ReceiveMsg = Named<QTextEdit>(this, "ReceiveMsg");
    ReceiveMsg->setReadOnly(true);
    grid->addWidget(ReceiveMsg, 1, 0, 1, 2);
    grid->addWidget(new QLabel(tx("发送人：", "Sender:"), this), 2, 0);
    SendOperator = Named<QLabel>(this, "SendOperator");
    grid->addWidget(SendOperator, 2, 1);
    lblSendTime = Named<QLabel>(this, "lblSendTime");
    grid->addWidget(lblSendTime, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(150);
    connect(Timer1, &QTimer::timeout, this, &TfrmOARec::Timer1Timer);
}

QRect TfrmOARec::ScreenArea()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableVirtualGeometry() : QRect(0, 0, 1024, 768);
}

void TfrmOARec::PlaceAtStart()
{
    const QRect area = ScreenArea();
    move(area.x() + area.width() - 310, area.y() + area.height());
}

int TfrmOARec::StopTop() const
{
    // 525 below the top of the area; on a screen too low for that, where the
    // whole window is still visible.
    const QRect area = ScreenArea();
    const int frameHeight = frameGeometry().height() > height() ? frameGeometry().height() : height();
    return qMin(area.y() + 525, area.y() + area.height() - frameHeight);
}

void TfrmOARec::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Timer1->start();
}

void TfrmOARec::Timer1Timer()
{
    if (y() > StopTop())
        move(x(), y() - 60);
    else
        Timer1->stop();
}

void TfrmOARec::ShowReceived(const QString& sender, const QDateTime& sendTime, const QString& subject,
                             const QString& text)
{
    PlaceAtStart();
    SendOperator->setText(sender);
    lblSendTime->setText(sendTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    ReceiveMsg->setPlainText(text);
    lblSubject->setText(subject);
    show();
}
