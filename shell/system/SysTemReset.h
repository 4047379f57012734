#pragma once
// "系统重建": empties the open account set for a new start.
#include "core/windows/RootFamily.h"

class QCheckBox;
class QProgressBar;
class QPushButton;

class TfrmSysTemReset : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmSysTemReset(QWidget* parent = nullptr);

    QCheckBox* chkKeepBase;
    QCheckBox* chkKeepFirst;
    QCheckBox* chkKeepUser;
    QProgressBar* ProgressBar1;
    QPushButton* btnStart;
    QPushButton* btnClose;

    // A click on either box: 保留期初信息 is offered (and ticked) exactly
    // when 保留基本资料 is ticked.
    void chkKeepBaseClick();
    void btnStartClick();
};
