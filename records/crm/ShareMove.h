#pragma once
// The two wizards that change which operators see clients: sharing (the
// ticked clients become visible to further operators) and moving (they pass
// from the operator to others).
#include "core/windows/RootFamily.h"

class DBGrid;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

class TfrmShareMoveClient : public TfrmRootMDI {
    Q_OBJECT
public:
    TfrmShareMoveClient(QWidget* parent, const QString& name, bool Move);

    const bool bMove;
    QString strFixWhere; // the operator's visibility condition, for display
    QString strOperatorSQL;
    DataSet *dtsClient, *dtsOperator, *dtsSelectOperator;
    QStackedWidget* pgcMain;
    QWidget *tsQuery, *tsOperator;
    QLineEdit *suiedtClientCode, *suiedtClientName, *suiedtType;
    QPushButton* suibtType;
    QComboBox *suicmbLevel, *suicmbSource, *suicmbStatus;
    DBGrid *dbgClient, *dbgOperator, *dbgSelectOperator;
    QPushButton *suibtQuery, *suibtSelectAll, *suibtClearAll, *suibtNext, *suibtCancel1;
    QPushButton *suibtMoveOne, *suibtMoveAll, *suibtBackOne, *suibtBackAll, *suibtPrior, *suibtFinish,
        *suibtCancel2;
    QPlainTextEdit* suiMoveReason;
    QGroupBox* suigrpOperator; // moving only: the operator a system operator acts for
    QComboBox* dbCmbOperator;

    void IniForm() override;
    void suibtQueryClick();
    void SetAllSelectFlag(int Value);
    void suibtNextClick();
    void suibtTypeClick();
    void MoveOperatorRow(DataSet& Source, DataSet& Target);
    void MoveAllOperatorRows(DataSet& Source, DataSet& Target);
    void suibtFinishClick();

protected:
    // A double click in the category box opens the category tree.
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void fillBox(QComboBox* box, const QString& sql);
};

class TfrmShareClient : public TfrmShareMoveClient {
    Q_OBJECT
public:
    explicit TfrmShareClient(QWidget* parent = nullptr);
};

class TfrmMoveClient : public TfrmShareMoveClient {
    Q_OBJECT
public:
    explicit TfrmMoveClient(QWidget* parent = nullptr);
};
