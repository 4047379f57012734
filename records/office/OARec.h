#pragma once
#include <QDialog>
#include <QDateTime>
#include <QRect>

class QLabel;
class QTextEdit;
class QTimer;

// The office-message popup: a small stay-on-top window that rises at the
// right edge of the screen once shown. Closing it only hides it.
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
    // Just below the area's bottom, 310 pixels from its right edge.
    void PlaceAtStart();
    // The Top at which the rise stops.
    int StopTop() const;

    void Timer1Timer();
    // Fills the popup with one received message and lets it rise.
    Q_INVOKABLE void ShowReceived(const QString& sender, const QDateTime& sendTime, const QString& subject,
                                  const QString& text);

protected:
    void showEvent(QShowEvent* e) override;
};

// The instance the program entry creates at start (never shown).
extern TfrmOARec* frmOARec;
