#pragma once
#include <QWidget>

class QLabel;
class QProgressBar;

// Borderless "please wait" window kept on top while the caller works: the
// caller sets lblMsg, starts the animation (SetBusy) and shows it.
class TfrmShowMessage : public QWidget {
    Q_OBJECT
public:
    explicit TfrmShowMessage(QWidget* parent = nullptr);

    QWidget* Panel1;
    QProgressBar* Animate1;
    QLabel* lblMsg;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
};
