#pragma once
#include "core/windows/RootFamily.h"

class QProgressBar;
class QTimer;

// Borderless progress window that a long operation shows beside its work.
// The bar creeps on by its timer while the event loop runs and jumps by the
// steps the caller sends between its commands (the progress-step message).
class TfrmProgressForm : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmProgressForm(QWidget* owner = nullptr);

    int ProgressMax = 0;   // 100 when 0
    int TimerIntervel = 0; // milliseconds, 100 when 0

    QProgressBar* suiProgressBar1;
    QTimer* Timer1;

public slots:
    // The progress-step message: advances by steps, never past the maximum.
    void ProgressStep(int steps);
    void Timer1Timer();

protected:
    void FormShow() override;
    void hideEvent(QHideEvent* e) override;

private:
    int maximum() const { return ProgressMax > 0 ? ProgressMax : 100; }
};
