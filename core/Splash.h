#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;

// Shown while the start-up connects to the server.
class TfrmSplash : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* parent = nullptr);
    QProgressBar* Animate1;
    QLabel* lblMsg;
    void startAnimation();
    void stopAnimation();

protected:
    void showEvent(QShowEvent* e) override;
};
