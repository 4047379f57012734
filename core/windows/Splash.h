#pragma once
#include "core/windows/RootFamily.h"

class QLabel;
class QProgressBar;

// Shown while the start-up connects to the server.
class TfrmSplash : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* parent = nullptr);
    QProgressBar* Animate1;
    QLabel* lblMsg;
    void startAnimation();
    void stopAnimation();

protected:
    void FormShow() override;
};
