#pragma once
#include <QDialog>
#include <QDateTime>
#include <QRect>

class QLabel;
class QTextEdit;
class QTimer;

// The office-message popup: a small stay-on-top window that rises at the
// right edge of the screen's available area once shown. Several popups take
// separate places (upwards, then a column further left) instead of covering
// each other; a closed popup is freed and its place taken by the next one.
class TfrmOARec : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOARec(QWidget* parent = nullptr);

    QLabel* lblSubject;
    QTextEdit* ReceiveMsg;
    QLabel* SendOperator;
    QLabel* lblSendTime;
    QTimer* Timer1;

    // Where popups appear: the screen's available area (on Linux desktops it
    // can start below a panel).
    static QRect ScreenArea();
    // Just below the area's bottom, 310 pixels from its right edge (a column
    // further left per column of its place).
    void PlaceAtStart();
    // The Top at which the rise stops.
    int StopTop() const;
    // Where a popup whose framed size is Frame stops in Area when it holds
    // place Slot: the first 525 below the area's top (higher on a low
    // screen, so it is wholly visible), the next ones above it, then a
    // column further left.
    static QRect StopRect(const QRect& Area, const QSize& Frame, int Slot);
    // Its place among the popups on screen: 0 the first, lowest one.
    int Slot() const { return m_slot; }
    // Takes the lowest place no shown popup holds.
    void TakeFreeSlot();

    void Timer1Timer();
    // Fills the popup with one received message and lets it rise.
    Q_INVOKABLE void ShowReceived(const QString& sender, const QDateTime& sendTime, const QString& subject,
                                  const QString& text);

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The window's size with its frame.
    QSize frameSize() const;
    int m_slot = 0;
};

// The instance the program entry creates at start (never shown).
extern TfrmOARec* frmOARec;
