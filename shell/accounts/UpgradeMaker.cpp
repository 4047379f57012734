/*
 * Two modal dialogs let a developer make upgrade packages. TfrmVesionInput asks for a new version
 * number and date. TfrmCreateUpgrade keeps the XTUpgrade rows of the open account set in a data
 * set that a grid and three text pages are bound to. A new row gets its number and date from the
 * version dialog and its SQL and description from three files in the Temp work folder, and rows
 * are written back in one batch keyed on UpgradeID. Making a package first saves that batch, then
 * exports the system tables into the written Upgrade.dat, backs the set up into Data/Norb.dat
 * under the writable folder, and copies the upgrade file, the running executable and that backup
 * into Pack.
 */
#include "shell/accounts/UpgradeMaker.h"
#include "core/windows/WindowCatalogue.h"
#include "core/data/DataModule.h"
#include "core/accountsets/DbOperations.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "shell/accounts/Upgrade.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

// Both dialogs open modally through the window catalogue; only the package maker passes the two
// extra entries.
HV_WINDOW(TfrmVesionInput, "frmVesionInput", WindowOpenMode::Modal, "", "");
HV_WINDOW(TfrmCreateUpgrade, "frmCreateUpgrade", WindowOpenMode::Modal, "frmCreateUpgrade", "N298");

namespace {

// Makes a named push button, adds it to row and runs its click handler through Guarded rather than
// directly from the Qt signal.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, QBoxLayout* row,
                    const std::function<void()>& click)
{
    auto* b = Named<QPushButton>(parent, name, caption);
    QObject::connect(b, &QPushButton::clicked, b, [click] { Guarded(click); });
    row->addWidget(b);
    return b;
}

// Reads a file from the Temp work folder as UTF-8. A missing or unreadable file gives an empty
// string, so that field of a new version simply starts blank.
QString readWorkFile(const QString& name)
{
    QFile f(RunTimeFile(QStringLiteral("Temp/") + name));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Copies from over to, replacing it; the reason in error on failure.
bool replaceFile(const QString& from, const QString& to, QString& error)
{
    QFile src(from);
    // QFile::copy will not overwrite an existing target, so the old copy is removed first. A
    // failed removal is reported with the target's own error text.
    if (QFileInfo::exists(to) && !QFile::remove(to)) {
        error = to + QStringLiteral(": ") + QFile(to).errorString();
        return false;
    }
    if (!src.copy(to)) {
        error = from + QStringLiteral(" -> ") + to + QStringLiteral(": ") + src.errorString();
        return false;
    }
    return true;
}

} // namespace

// ---- version dialog --------------------------------------------------------

TfrmVesionInput::TfrmVesionInput(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmVesionInput"))
{
    setWindowTitle(QStringLiteral("版本号输入"));
    SetEnglishLogName(QStringLiteral("Version input"));
    auto* form = new QFormLayout;
    edtLastVersion = FormRow(form, QStringLiteral("最近版本："), Named<QLineEdit>(suiForm1, "edtLastVersion"));
    edtLastVersion->setReadOnly(true);
    edtNewVersion = FormRow(form, QStringLiteral("本次版本号："), Named<QLineEdit>(suiForm1, "edtNewVersion"));
    DateTimePicker1 = FormRow(form, QStringLiteral("日期："), Named<DateBox>(suiForm1, "DateTimePicker1"));
    // The version's date: always one.
    DateTimePicker1->setBlankAllowed(false);
    body()->addLayout(form);
    body()->addWidget(new QLabel(QStringLiteral("(注意：版本号最多只能用2位小数表示)"), suiForm1));
    auto* row = new QHBoxLayout;
    row->addStretch();
    btnOK = button(suiForm1, "btnOK", QStringLiteral("确定"), row, [this] { btnOKClick(); });
    btnCancel = button(suiForm1, "btnCancel", QStringLiteral("取消"), row, [this] { Close(); });
    MarkDiscarding(btnCancel);
    body()->addLayout(row);
}

void TfrmVesionInput::FormShow()
{
    TfrmRootDialog::FormShow();
    QString last;
    GetCurrVersion(Db(), last);
    edtLastVersion->setText(last);
    blnSave = false;
    DateTimePicker1->setDate(QDate::currentDate());
}

void TfrmVesionInput::btnOKClick()
{
    const QString text = edtNewVersion->text().trimmed();
    if (text.isEmpty()) {
        ShowInfoMsg(QStringLiteral("版本号不能为空！"));
        return;
    }
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok) {
        ShowInfoMsg(QStringLiteral("版本号请输入数字！"));
        return;
    }
    fltVersion = v;
    // Compared as stored (four decimals): 3.5 is not above 3.50.
    const QString last = edtLastVersion->text().trimmed();
    // An empty last version, as for a set that has none, lets any number pass. For example, last
    // 3.5 and new 3.5001 give 35000 against 35001, which passes.
    if (!last.isEmpty() && VersionUnits(last.toDouble()) >= VersionUnits(fltVersion)) {
        ShowInfoMsg(QStringLiteral("本次版本号必须大于上一次版本号！"));
        return;
    }
    dtDate = DateTimePicker1->date();
    // blnSave turns true only here, right before closing, so callers may read fltVersion and
    // dtDate only when it is set; any other way of closing reads as a cancel.
    blnSave = true;
    Close();
}

// ---- package maker -----------------------------------------------------------

TfrmCreateUpgrade::TfrmCreateUpgrade(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmCreateUpgrade"))
{
    setWindowTitle(QStringLiteral("制作升级文件"));
    // The data set starts unopened; FormShow opens it on XTUpgrade, and the grid and the three
    // text pages all follow its current row.
    dtsUpgrade = new DataSet(this);
    dtsUpgrade->setObjectName(QStringLiteral("dtsUpgrade"));

    auto* top = new QHBoxLayout;
    suiDBGrid1 = Named<DBGrid>(suiForm1, "suiDBGrid1");
    suiDBGrid1->setDataSet(dtsUpgrade);
    DBGrid::Column date;
    date.fieldName = QStringLiteral("UpgradeDate");
    date.title = QStringLiteral("升级日期");
    date.width = 68;
    date.displayFormat = ShortDateFormat;
    DBGrid::Column version;
    version.fieldName = QStringLiteral("CurrVersion");
    version.title = QStringLiteral("版本号");
    version.width = 45;
    suiDBGrid1->addColumn(date);
    suiDBGrid1->addColumn(version);
    suiDBGrid1->setMaximumWidth(170);
    top->addWidget(suiDBGrid1);

    auto* pages = Named<QTabWidget>(suiForm1, "PageControl1");
    auto memo = [&](const char* name, const QString& caption, const QString& field) {
        auto* m = Named<QPlainTextEdit>(pages, name);
        pages->addTab(m, caption);
        // Each page edits one text field of the grid's current row, so switching rows in the grid
        // switches the text shown.
        DataLink::bind(m, *dtsUpgrade, field);
        return m;
    };
    dbrchTable = memo("dbrchTable", QStringLiteral("表、字段SQL"), QStringLiteral("TableSQL"));
    dbrchProcView = memo("dbrchProcView", QStringLiteral("存储过程、视图SQL"), QStringLiteral("ProceViewSQL"));
    dbDescition = memo("dbDescition", QStringLiteral("升级说明"), QStringLiteral("Description"));
    top->addWidget(pages, 1);
    body()->addLayout(top, 1);

    for (const char* line : {"制作说明：", "1、新升级将新建一个版本，并自动将Temp目录下的三个文件加载到以下",
                             "2、制作升级程序前可将SQL语句写好放入Temp目录下", "3、对已经升级的版本尽量不要修改与删除"})
        body()->addWidget(new QLabel(QString::fromUtf8(line), suiForm1));
    lblMsg = Named<QLabel>(suiForm1, "lblMsg");
    body()->addWidget(lblMsg);
    pgbCreate = Named<QProgressBar>(suiForm1, "pgbCreate");
    // A range of 0 to 0 makes the bar an endless busy indicator. It stays hidden until
    // CreatePackage starts its work.
    pgbCreate->setRange(0, 0);
    pgbCreate->setTextVisible(false);
    pgbCreate->hide();
    body()->addWidget(pgbCreate);

    auto* row = new QHBoxLayout;
    btnNew = button(suiForm1, "btnNew", QStringLiteral("新升级"), row, [this] { btnNewClick(); });
    btnEdit = button(suiForm1, "btnEdit", QStringLiteral("修改"), row, [this] { btnEditClick(); });
    btnDelete = button(suiForm1, "btnDelete", QStringLiteral("删除"), row, [this] { btnDeleteClick(); });
    btnSave = button(suiForm1, "btnSave", QStringLiteral("保存"), row, [this] { btnSaveClick(); });
    // Only a complete package ends the program. A failed or declined attempt leaves the dialog
    // open so the developer can try again.
    btnCreate = button(suiForm1, "btnCreate", QStringLiteral("开始制作升级程序"), row, [this] {
        if (CreatePackage())
            QCoreApplication::quit();
    });
    btnExit = button(suiForm1, "btnExit", QStringLiteral("退出"), row, [this] { Close(); });
    body()->addLayout(row);
    // Rows start read-only; Edit opens them for changes and a successful Save makes them read-only
    // again.
    setEditable(false);
    resize(720, 480);
}

void TfrmCreateUpgrade::FormShow()
{
    TfrmRootDialog::FormShow();
    // strSQL keeps a %s slot for a where clause. Here the slot is filled with 1=1, so every
    // version row is loaded, in version order.
    strSQL = QStringLiteral("Select * From XTUpgrade Where %s Order By CurrVersion");
    dtsUpgrade->open(QString(strSQL).replace(QLatin1String("%s"), QLatin1String("1=1")));
    lblMsg->clear();
}

void TfrmCreateUpgrade::setEditable(bool on)
{
    suiDBGrid1->setReadOnly(!on);
    for (QPlainTextEdit* m : {dbrchTable, dbrchProcView, dbDescition})
        m->setReadOnly(!on);
}

void TfrmCreateUpgrade::btnNewClick()
{
    // Nothing is added unless the version dialog was closed through OK.
    TfrmVesionInput dlg(this);
    dlg.exec();
    if (!dlg.blnSave)
        return;
    // Above the stored rows and those of the batch not yet saved, so two new
    // versions in one batch never share a key.
    int id = GetTableMaxValue(QStringLiteral("XTUpgrade"), QStringLiteral("UpgradeID"));
    const int idField = dtsUpgrade->fieldIndex(QStringLiteral("UpgradeID"));
    // For example, a stored maximum of 7 and an unsaved row with 8 give an id of 8, so the new row
    // gets 9.
    for (int r = 0; r < dtsUpgrade->recordCount(); ++r)
        id = std::max(id, dtsUpgrade->valueAt(r, idField).toInt());
    dtsUpgrade->append();
    dtsUpgrade->setValue(QStringLiteral("UpgradeID"), id + 1);
    dtsUpgrade->setValue(QStringLiteral("CurrVersion"), dlg.fltVersion);
    // The chosen day is stored at midnight.
    dtsUpgrade->setValue(QStringLiteral("UpgradeDate"), QDateTime(dlg.dtDate, QTime(0, 0)));
    // The three texts come from Table.txt, ProcedureView.txt and Description.txt; each may be
    // empty and can be edited afterwards.
    dtsUpgrade->setValue(QStringLiteral("TableSQL"), readWorkFile(QStringLiteral("Table.txt")));
    dtsUpgrade->setValue(QStringLiteral("ProceViewSQL"), readWorkFile(QStringLiteral("ProcedureView.txt")));
    dtsUpgrade->setValue(QStringLiteral("Description"), readWorkFile(QStringLiteral("Description.txt")));
    // The new row reaches XTUpgrade only through saveBatch, either on Save or when a package is
    // made.
    dtsUpgrade->post();
}

void TfrmCreateUpgrade::btnEditClick() { setEditable(true); }

void TfrmCreateUpgrade::btnDeleteClick()
{
    const prompt::Answer a = prompt::ask({prompt::Icon::Question, QStringLiteral("提示"),
                                          QStringLiteral("确认要删除该次升级版本吗？"), prompt::Buttons::YesNo});
    // Any answer other than No removes the current row, and only when there is one. The removal is
    // written to the table by the next batch save.
    if (a != prompt::Answer::No && !dtsUpgrade->isEmpty())
        dtsUpgrade->remove();
}

// Commits a grid edit that is still open, ends the data set's edit state and writes the changed
// rows to XTUpgrade keyed on UpgradeID. Any standard exception turns into false, and the caller
// shows the message.
bool TfrmCreateUpgrade::saveBatch()
{
    try {
        suiDBGrid1->commitEdit();
        dtsUpgrade->checkBrowseMode();
        dtsUpgrade->updateBatch(QStringLiteral("XTUpgrade"), {QStringLiteral("UpgradeID")});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The rows go back to read-only only after a successful save; a failure leaves them editable for
// another try.
void TfrmCreateUpgrade::btnSaveClick()
{
    if (!saveBatch()) {
        ShowInfoMsg(QStringLiteral("保存失败！"));
        return;
    }
    ShowInfoMsg(QStringLiteral("保存成功！"));
    setEditable(false);
}

bool TfrmCreateUpgrade::CreatePackage()
{
    // A package must never be made from rows that could not be saved.
    if (!saveBatch()) {
        ShowInfoMsg(QStringLiteral("保存时失败！"));
        return false;
    }
    // The developer must confirm the set was rebuilt first. Answering No ends the attempt before
    // anything is exported.
    if (!prompt::yesNo(QStringLiteral("提示"), QStringLiteral("制作前必须先将本帐套数据全部重建，\n是否已经全部清空？")))
        return false;

    // Its copies go where the user may write (not beside a program installed by root).
    const QString folder = WritableFolder();
    // say shows progress text and repaints while the work runs on the GUI thread. It processes
    // events but excludes user input, so no button can be pressed meanwhile.
    auto say = [this](const QString& text) {
        lblMsg->setText(text);
        repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    pgbCreate->show();
    say(QStringLiteral("正在导出系统数据到Upgrade文件中..............."));
    try {
        // The export goes to the written file, which is the one the upgrade reads when no release
        // copy is shipped. Only DbError is handled here.
        ExportUpgradeFile(Db(), WrittenUpgradeFileName());
    } catch (const DbError& e) {
        prompt::show(prompt::Icon::Error, QString(), QStringLiteral("导出系统数据失败，制作失败！原因：") + e.message());
        say(QStringLiteral("导出系统数据失败！"));
        return false;
    }
    say(QStringLiteral("导出系统数据完毕！系统开始备份帐套数据到Data目录。。。。"));

    // The backup of the open set (Ctx.CurDBName) goes to Data/Norb.dat under the writable folder
    // and is then copied into Pack/Data.
    const QString backup = folder + QStringLiteral("/Data/Norb.dat");
    QDir().mkpath(folder + QStringLiteral("/Data"));
    if (!BackUpDataBase(Db(), Ctx.CurDBName, backup)) {
        say(QStringLiteral("备份帐套数据时失败，制作失败！"));
        ShowInfoMsg(QStringLiteral("备份帐套数据时失败，制作失败!\n请确认是否在服务器备份！!"));
        return false;
    }

    say(QStringLiteral("备份数据完毕！正在拷贝升级程序到Pack目录下。。。。。!"));
    const QString pack = folder + QStringLiteral("/Pack");
    const QString program = QCoreApplication::applicationFilePath();
    QString error;
    // The chain stops at the first step that fails. Each replaceFile fills error, but a failed
    // mkpath leaves it empty, which is why an empty error is replaced by the Pack/Data path below.
    const bool copied = QDir().mkpath(pack + QStringLiteral("/Data")) &&
        replaceFile(WrittenUpgradeFileName(), pack + QStringLiteral("/Upgrade.dat"), error) &&
        replaceFile(program, pack + QLatin1Char('/') + QFileInfo(program).fileName(), error) &&
        replaceFile(backup, pack + QStringLiteral("/Data/Norb.dat"), error);
    if (!copied) {
        if (error.isEmpty())
            error = pack + QStringLiteral("/Data");
        say(QStringLiteral("拷贝升级文件时失败，制作失败！"));
        prompt::show(prompt::Icon::Error, QString(), QStringLiteral("拷贝升级文件时失败，制作失败！原因：") + error);
        return false;
    }
    say(QStringLiteral("制作升级程序完成！"));
    ShowInfoMsg(QStringLiteral("制作升级程序完成！"));
    return true;
}
