/*
 * Shows one received office message in a small popup that rises from just below the screen's
 * available area to a stop place. Each popup takes the lowest place that no other shown popup
 * holds. StopRect turns that place into a position, stacking upwards and then moving one column
 * left. ShowReceived fills the labels, takes the place, sets the start position and shows the
 * popup. Showing it starts Timer1, which lifts it 60 pixels every 150 ms until it reaches its
 * stop.
 */
#include "records/office/OARec.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Text.h"
#include <QGridLayout>
#include <QApplication>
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
    // A closed popup is deleted, so it is no longer among the shown top-level widgets and its
    // place is free for the next popup.
    setAttribute(Qt::WA_DeleteOnClose);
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
    // Without a primary screen, a 1024 by 768 area at the origin is used.
    return s ? s->availableVirtualGeometry() : QRect(0, 0, 1024, 768);
}

QSize TfrmOARec::frameSize() const
{
    // Before the first showing the frame is not known yet: allow for a title bar.
    const QRect framed = frameGeometry();
    // Before the first showing the frame is not taller than the client area, so the size is
    // estimated: the fixed 299 by 243 becomes 301 by 273.
    return framed.height() > height() ? framed.size() : QSize(width() + 2, height() + 30);
}

QRect TfrmOARec::StopRect(const QRect& Area, const QSize& Frame, int Slot)
{
    // Example: area (0, 0, 1920, 1040) and frame 301 by 273 give first = min(525, 767) = 525,
    // perColumn = 525 / 273 + 1 = 2 and columns = 1920 / 310 = 6. Slot 3 then lands in column 1,
    // row 1, so x = 1920 - 620 = 1300 and y = 525 - 273 = 252.
    const int first = qMin(Area.y() + 525, Area.y() + Area.height() - Frame.height());
    const int perColumn = qMax(1, (first - Area.y()) / Frame.height() + 1);
    const int columns = qMax(1, Area.width() / 310);
    const int column = (Slot / perColumn) % columns;
    const int row = Slot % perColumn;
    return QRect(Area.x() + Area.width() - 310 * (column + 1), first - row * Frame.height(), Frame.width(),
                 Frame.height());
}

void TfrmOARec::TakeFreeSlot()
{
    QList<int> taken;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfrmOARec*>(w); p && p != this && p->isVisible())
            taken << p->m_slot;
    m_slot = 0;
    // Takes the lowest free number: with places 0 and 2 taken, this popup gets 1.
    while (taken.contains(m_slot))
        ++m_slot;
}

void TfrmOARec::PlaceAtStart()
{
    const QRect area = ScreenArea();
    move(StopRect(area, frameSize(), m_slot).x(), area.y() + area.height());
}

int TfrmOARec::StopTop() const { return StopRect(ScreenArea(), frameSize(), m_slot).y(); }

void TfrmOARec::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Timer1->start();
}

void TfrmOARec::Timer1Timer()
{
    // The last step stops exactly at its place, so stacked popups touch
    // without covering each other.
    if (y() > StopTop())
        move(x(), qMax(y() - 60, StopTop()));
    else
        Timer1->stop();
}

void TfrmOARec::ShowReceived(const QString& sender, const QDateTime& sendTime, const QString& subject,
                             const QString& text)
{
    // The place is taken before positioning, because both the start x and the stop depend on
    // m_slot.
    TakeFreeSlot();
    PlaceAtStart();
    SendOperator->setText(sender);
    lblSendTime->setText(sendTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    ReceiveMsg->setPlainText(text);
    lblSubject->setText(subject);
    show();
}
