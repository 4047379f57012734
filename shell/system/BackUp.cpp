/*
 * Builds a shared path dialog and two modal windows on it: one backs up the open account set and
 * one restores it from a backup. The base constructor lays out the account name, a path row with a
 * browse button, a hidden 0–100 progress bar, and the start and close buttons. Each subclass takes
 * the start button and connects its own browse and start handlers. Both start handlers first check
 * the typed path with pathAccepted and then step the bar while the blocking database work runs.
 * Restore also requires an administrator and a confirmation, pauses the main window's polling
 * around the work, and ends the program on success.
 */
#include "shell/system/BackUp.h"
#include "core/accountsets/DbConnect.h"
#include "core/accountsets/DbOperations.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "shell/system/Maintenance.h"
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

HV_WINDOW(TfrmBackUp, "frmBackUp", WindowOpenMode::Modal, "frmBackUp", "NXTBackUp");
HV_WINDOW(TfrmDataBaseRestore, "frmDataBaseRestore", WindowOpenMode::Modal, "frmDataBaseRestore", "NXTRestore");

namespace {

// The main window's message polling, off while the set is replaced.
QTimer* pollingTimer()
{
    // Null when there is no main window, so a restore still runs, with no polling to pause.
    QWidget* main = WindowCatalogue::mainWindow();
    // Found by object name, so the timer must keep the name Timer1; under any other name nothing
    // is stopped.
    return main ? main->findChild<QTimer*>(QStringLiteral("Timer1")) : nullptr;
}

} // namespace

TfrmBackupPathDialog::TfrmBackupPathDialog(QWidget* parent, const QString& name, const QString& pathCaption,
                                           const char* startName, const QString& startCaption)
    : TfrmRootDialog(parent, name)
{
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tx("当前帐套：", "Current account book: "), suiForm1));
    // Filled once here from the current account name.
    lblAccountName = Named<QLabel>(suiForm1, "lblAccountName", Ctx.CurAccountName);
    top->addWidget(lblAccountName, 1);
    body()->addLayout(top);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(pathCaption, suiForm1));
    edtPath = Named<QLineEdit>(suiForm1, "edtPath");
    row->addWidget(edtPath, 1);
    // Each subclass connects this button: backup asks for a file to save, restore for one to open.
    btnPath = AddButton(suiForm1, "btnPath", QStringLiteral("......."), row);
    body()->addLayout(row);
    ProgressBar1 = Named<QProgressBar>(suiForm1, "ProgressBar1");
    // The 0–100 range fits the steps setBar is given (0, 20, 60, 100); the bar stays hidden until
    // the first setBar.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    body()->addWidget(ProgressBar1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // startName gives each subclass its own object name (btnBackUp, btnRestore); the subclass then
    // copies this pointer into its named field.
    startButton = AddButton(suiForm1, startName, startCaption, buttons);
    btnClose = AddButton(suiForm1, "btnClose", tx("关闭", "Close"), buttons);
    body()->addLayout(buttons);
    connect(btnClose, &QPushButton::clicked, this, [this] { Close(); });
    resize(460, 170);
}

// Returns true for Ok, and for NoFolder when it is accepted; Empty and FolderMissing always return
// false after a message.
bool TfrmBackupPathDialog::pathAccepted(const QString& emptyText, bool focusOnMissing)
{
    switch (Maintenance::CheckPath(edtPath->text())) {
    case Maintenance::PathCheck::Empty:
        ShowInfoMsg(emptyText);
        edtPath->setFocus();
        return false;
    case Maintenance::PathCheck::FolderMissing:
        ShowErrorMsg(tx("您输入的文件路径不存在！", "The file path you input does not exist!"));
        // Backup passes false and restore passes true, so only restore puts focus back on a
        // missing folder.
        if (focusOnMissing)
            edtPath->setFocus();
        return false;
    case Maintenance::PathCheck::NoFolder:
        // For NoFolder the English build accepts without asking; otherwise answering No cancels
        // the start.
        return Build::english()
            || prompt::yesNo(QStringLiteral("提示"),
                             QStringLiteral("你没有选择路径，系统将保存到默认的数据库备份目录，是否继续？"));
    case Maintenance::PathCheck::Ok:
        break;
    }
    return true;
}

void TfrmBackupPathDialog::setBar(int value)
{
    ProgressBar1->show();
    ProgressBar1->setValue(value);
    // repaint paints at once; the database calls that follow hold the event loop, so a queued
    // update would not show.
    ProgressBar1->repaint();
}

// ---- backup --------------------------------------------------------------

TfrmBackUp::TfrmBackUp(QWidget* parent)
    : TfrmBackupPathDialog(parent, QStringLiteral("frmBackUp"), tx("备份路径：", "Backup path: "), "btnBackUp",
                           tx("开始备份", "Back Up"))
{
    setWindowTitle(tx("备份数据", "Back Up Data"));
    btnBackUp = startButton;
    connect(btnPath, &QPushButton::clicked, this, [this] { Guarded([this] { btnPathClick(); }); });
    connect(btnBackUp, &QPushButton::clicked, this, [this] { Guarded([this] { btnBackUpClick(); }); });
}

void TfrmBackUp::btnPathClick()
{
    const QString chosen = prompt::saveFile(tx("保存备份文件", "Save the backup file"), QString(),
                                            tx("数据备份文件 (*.dat)", "Backup files (*.dat)"));
    // A cancelled dialog returns an empty string and leaves the typed path as it was.
    if (!chosen.isEmpty())
        edtPath->setText(Maintenance::BackupFileName(chosen));
}

void TfrmBackUp::btnBackUpClick()
{
    if (!pathAccepted(tx("请输入备份路径名！", "Please input the backup name!"), false))
        return;
    // A name typed without the extension gets it, as one chosen in the
    // dialog does: the restore's dialog lists only backups.
    edtPath->setText(Maintenance::BackupFileName(edtPath->text().trimmed()));
    // The bar shows 20 before the blocking dump and 100 after it, whatever the outcome, and is
    // then hidden.
    setBar(20);
    QString error;
    // The path is turned into the dump's target by BackupTarget; on failure the error text goes
    // under the message.
    const bool ok = BackUpDataBase(Db(), Ctx.CurDBName, Maintenance::BackupTarget(edtPath->text()), &error);
    setBar(100);
    if (ok)
        ShowInfoMsg(tx("备份数据完成！", "Account book backup succeed!"));
    else
        ShowErrorMsg(tx("备份数据失败！", "Account book backup doesn't succeed!") + QLatin1Char('\n') + error);
    ProgressBar1->hide();
}

// ---- restore -------------------------------------------------------------

TfrmDataBaseRestore::TfrmDataBaseRestore(QWidget* parent)
    : TfrmBackupPathDialog(parent, QStringLiteral("frmDataBaseRestore"), tx("备份文件：", "Backup file: "),
                           "btnRestore", tx("开始恢复", "Restore"))
{
    setWindowTitle(tx("数据还原", "Restore Data"));
    btnRestore = startButton;
    // exit, not quit: quit would ask every window to close, the main
    // window with its exit question.
    EndProgram = [] { QCoreApplication::exit(0); };
    connect(btnPath, &QPushButton::clicked, this, [this] { Guarded([this] { btnPathClick(); }); });
    connect(btnRestore, &QPushButton::clicked, this, [this] { Guarded([this] { btnRestoreClick(); }); });
}

void TfrmDataBaseRestore::btnPathClick()
{
    const QString chosen = prompt::openFile(tx("打开备份文件", "Open the backup file"), QString(),
                                            tx("备份文件 (*.dat)", "Backup files (*.dat)"));
    // The chosen file is taken as is, with no change to its extension.
    if (!chosen.isEmpty())
        edtPath->setText(chosen);
}

void TfrmDataBaseRestore::btnRestoreClick()
{
    // The order is administrator, then confirmation, then path, so a refused user never reaches
    // the path messages.
    if (!Maintenance::AdministratorOnly())
        return;
    if (!prompt::yesNo(tx("提示", "Hint"),
                       tx("警告：恢复以前的数据将覆盖现有帐套的数据。\r确认要恢复数据吗？",
                          "Warning:Make sure weather you want to renew or not,because the renewed data\r Are you "
                          "sure to restore?")))
        return;
    if (!pathAccepted(tx("请输入要恢复数据的路径名！", "Please input the path of the data to restore!"), true))
        return;
    // Shown for both failures: sessions that could not be ended, or a restore that failed.
    const QString busyText = tx("恢复数据失败！，可能有人正在使用该帐套",
                                "Account book restored unsuccessfully! Please make sure no one is using the account book.");
    setBar(20);
    // The poll reads the set on the one connection, which leaves the set
    // from here on: off before anything moves it, on again in every outcome.
    QPointer<QTimer> polling = pollingTimer();
    // Remembers whether the timer was running, so only a running timer is started again.
    const bool polled = polling && polling->isActive();
    if (polled)
        polling->stop();
    bool ok = false;
    QString error; // the tool's or the server's words: not the clerk's sentence
    // Other sessions on the set are ended first; if that fails, no restore is tried and ok stays
    // false.
    if (KillDataBaseUsers(Db(), Ctx.CurDBName, QString())) {
        setBar(60);
        ok = RestoreAccountDataBase(Maintenance::BackupTarget(edtPath->text()), Ctx.CurDBName, error);
    }
    if (ok) {
        setBar(100);
        ShowInfoMsg(tx("恢复数据完成,系统将自动退出，请重新登陆！",
                       "Account book restored successfully!Exit the system after restoring account book, and then "
                       "enter again!"));
    } else {
        // Nothing was restored: the bar starts again.
        setBar(0);
        ShowErrorMsg(busyText);
    }
    ProgressBar1->hide();
    // Runs in every outcome and points the connection back at the set before polling resumes.
    UseDataBase(Db(), Ctx.CurDBName);
    // polling is a QPointer, so a timer destroyed in the meantime is skipped.
    if (polled && polling)
        polling->start();
    // Runs last, after the message and the cleanup; an empty EndProgram leaves the program
    // running.
    if (ok && EndProgram)
        EndProgram();
}
