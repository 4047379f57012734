#pragma once
// The working place of client relations: the operator's clients by category,
// and below them the client's records on eight tabs, each with its dialog.
#include "core/windows/TypeTreeInfo.h"
#include <QPointer>

class QMenu;
class QTabWidget;
class TfrmKHRecordEdit;

class TfrmClientManage : public TfrmTypeTreeInfo {
    Q_OBJECT
public:
    explicit TfrmClientManage(QWidget* parent = nullptr);

    static constexpr int TabCount = 8;
    QTabWidget* pgcDetail;
    DBGrid* dbgDetail[TabCount];
    DataSet* dtsTab[TabCount];
    QMenu* suipmDetail;
    QAction *miDetailAdd, *miDetailEdit, *miDetailDelete, *miDetailOpen;
    QAction *miShareClient, *miMoveClient;

    // The tabs' SQL texts in tab order (ContactSQL .. OPChangeSQL).
    QString strTabSQL[TabCount];
    // The tab being worked on.
    QString strDetailSQL, strDetailTable, strDetailKey;
    DataSet* dtsDetail = nullptr;
    QPointer<TfrmKHRecordEdit> frmRootClientSet;

    void OpenClientDetail();
    // False on the change-log tab, which has no dialog.
    bool PrepareDetailDialog();
    void DetailAdd();
    void DetailEdit();
    void DetailOpen();
    void DetailDelete();
    void ClientAdd();
    void OpenShareMove(bool Move);
    // A share or move run went through: the list shows the clients as they are now.
    void ShareMoveDone();

protected:
    void FormShow() override;

private:
    void showDialog(int EditFlag);
    QString currentClient() const;
    QPointer<TfrmKHRecordEdit> m_dialogs[TabCount];
};
