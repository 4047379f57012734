/*
 * Manages the print templates a module keeps in XTReport, for the module named by strPrintModule.
 * The modal manager lists them and adds, edits, renames, deletes, exports and imports rows. Rows
 * with IsDefault 1 are refused both by UI checks and by a coalesce(IsDefault,0)<>1 clause in each
 * UPDATE and DELETE. Adding asks for a name through TfrmRepNameInPut and optionally a model
 * through TfrmReptModel, then opens the designer. No row is written until the designer's saved
 * signal reaches frDesigner1SaveReport, which uses m_adding and m_editNo to choose between INSERT
 * and UPDATE. Every write first checks the module's bPrint right, and afterwards the list is
 * reopened on the affected row.
 */
#include "reports/templates/ReportDesign.h"
#include "core/windows/WindowCatalogue.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "core/printing/ReportPrinting.h"
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QToolButton>

HV_WINDOW(TfrmReportDesign, "frmReportDesign", WindowOpenMode::Modal, "", "");
HV_WINDOW(TfrmReptModel, "frmReptModel", WindowOpenMode::Modal, "", "");
HV_WINDOW(TfrmRepNameInPut, "frmRepNameInPut", WindowOpenMode::Modal, "", "");
HV_WINDOW(TfrmUpdateRptName, "frmUpdateRptName", WindowOpenMode::Modal, "", "");

namespace {

// Export appends this extension when it is missing, and import strips it to form the template
// name; both comparisons ignore case.
const QString templateExt = QStringLiteral(".frf");

QString nameEmptyText() { return tx("名称不能为空！", "The name can not be empty!"); }
QString fileFilter() { return tx("打印报表(*.frf)", "Print report(*.frf)"); }

// The templates of a window, with the default flag as a caption.
void openTemplateList(DataSet& ds, const QString& module)
{
    // Both captions are bound as parameters and cast to text, so SysDefault shows the session
    // language's No or Yes. A null IsDefault counts as 0, which shows No.
    ds.open(QStringLiteral("SELECT *, CASE coalesce(IsDefault, 0) WHEN 0 THEN CAST(? AS text) ELSE CAST(? AS text) END "
                           "AS SysDefault FROM XTReport WHERE ModuleNo = ? ORDER BY ReportNo"),
            {tx("否", "No"), tx("是", "Yes"), module});
}

// The manager and the model picker share this grid setup: a read-only name column and a default
// caption column, over a read-only grid that selects whole rows.
DBGrid* templateGrid(QWidget* parent, const char* name, DataSet* ds, const QString& nameTitle, const QString& defaultTitle)
{
    auto* grid = Named<DBGrid>(parent, name);
    grid->setDataSet(ds);
    DBGrid::Column c;
    c.fieldName = QStringLiteral("ReportName");
    c.title = nameTitle;
    c.width = 156;
    c.readOnly = true;
    grid->addColumn(c);
    c.fieldName = QStringLiteral("SysDefault");
    c.title = defaultTitle;
    c.width = 97;
    grid->addColumn(c);
    grid->applyColumns();
    grid->setReadOnly(true);
    grid->setRowSelect(true);
    return grid;
}

// The name a name dialog was given, empty when cancelled.
template <class Dialog>
QString askName(QWidget* owner)
{
    // exec blocks until the dialog closes. value is set only by OK and cleared by Cancel and on
    // show, so any other way of closing yields empty text.
    Dialog dlg(owner);
    dlg.exec();
    return dlg.value;
}

// A row of buttons at the bottom of a dialog.
QHBoxLayout* buttonRow(QVBoxLayout* body)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    body->addLayout(row);
    return row;
}

} // namespace

// ---- TfrmReportDesign -------------------------------------------------------

TfrmReportDesign::TfrmReportDesign(QWidget* owner) : TfrmRootDialog(owner, QStringLiteral("frmReportDesign"))
{
    setWindowTitle(tx("报表设计", "Design"));
    resize(420, 360);
    auto* bar = new QHBoxLayout;
    m_body->addLayout(bar);
    // Each button's slot runs its member through Guarded. A null member connects nothing, which is
    // how the quit button gets its behaviour from bQuit instead.
    auto button = [&](const char* name, const QString& text, void (TfrmReportDesign::*fn)()) {
        auto* b = Named<QToolButton>(suiForm1, name);
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(b);
        if (fn)
            connect(b, &QToolButton::clicked, this, [this, fn] { Guarded([this, fn] { (this->*fn)(); }); });
        return b;
    };
    suitbAdd = button("suitbAdd", tx("新 增", "Add"), &TfrmReportDesign::suitbAddClick);
    suitbEdit = button("suitbEdit", tx("修 改", "Modify"), &TfrmReportDesign::suitbEditClick);
    // suitbPrint is the Rename button, wired to suitbPrintClick.
    suitbPrint = button("suitbPrint", tx("改名", "Rename"), &TfrmReportDesign::suitbPrintClick);
    suitbDeleteOrder = button("suitbDeleteOrder", tx("删 除", "Delete"), &TfrmReportDesign::suitbDeleteOrderClick);
    suitbSave = button("suitbSave", tx("导 出", "Export"), &TfrmReportDesign::suitbSaveClick);
    suitbQuery = button("suitbQuery", tx("导 入", "Import"), &TfrmReportDesign::suitbQueryClick);
    suitbQuit = button("suitbQuit", QString(), nullptr);
    bQuit->setText(tx("退 出", "Exit"));
    suitbQuit->setDefaultAction(bQuit);
    connect(bQuit, &QAction::triggered, this, [this] { bQuitExecute(); });
    bar->addStretch(1);

    dtsRept = new DataSet(this);
    dtsRept->setObjectName(QStringLiteral("dtsRept"));
    dbgRpt = templateGrid(suiForm1, "dbgRpt", dtsRept, tx("报表名称", "Name"), tx("是否系统默认", "System default"));
    m_body->addWidget(dbgRpt, 1);
}

TfrmReportDesign::~TfrmReportDesign() = default;

void TfrmReportDesign::IniForm()
{
    TfrmRootDialog::IniForm();
    dtsRept->close();
    // strPrintModule must already be set when IniForm runs, since it selects which module's
    // templates are listed.
    openTemplateList(*dtsRept, strPrintModule);
}

void TfrmReportDesign::reopen(int reportNo)
{
    openTemplateList(*dtsRept, strPrintModule);
    // A reportNo of 0 skips locate, so after a delete the cursor stays where the reopen leaves it.
    if (reportNo > 0)
        dtsRept->locate(QStringLiteral("ReportNo"), reportNo);
}

int TfrmReportDesign::currentReportNo() const
{
    // 0 stands for no current row, covering both an inactive and an empty dataset. Every caller
    // treats a value of 0 or less as nothing to act on.
    return dtsRept->active() && !dtsRept->isEmpty() ? dtsRept->fieldByName(QStringLiteral("ReportNo")).asInteger() : 0;
}

bool TfrmReportDesign::currentIsDefault() const
{
    // Only exactly 1 counts as default, which matches the SQL's coalesce(IsDefault,0)<>1 guard, so
    // a null is editable in both places.
    return currentReportNo() > 0 && dtsRept->fieldByName(QStringLiteral("IsDefault")).asInteger() == 1;
}

bool TfrmReportDesign::mayWrite()
{
    // As the window's own print action: a module without a catalogue row
    // grants its actions to everyone.
    QString module;
    GetModuleName(strPrintModule, module);
    // A module with no catalogue row leaves module empty and lets every user write. Otherwise the
    // user needs the module's bPrint right.
    if (module.isEmpty() || CheckRight(Ctx.CurUserNo, strPrintModule, QStringLiteral("bPrint")))
        return true;
    ShowInfoMsg(tx("对不起！您没有权限使用该功能，请与系统管理员联系!", "You are not authorized to use this function!"));
    return false;
}

void TfrmReportDesign::openDesigner(const QByteArray& templateBytes, const QString& name)
{
    report::ReportTemplate layout;
    try {
        // Empty bytes leave the template default-constructed, which gives a blank design.
        // Unreadable bytes show the error and never open the designer.
        if (!templateBytes.isEmpty())
            layout = report::ReportTemplate::fromXml(templateBytes);
    } catch (const report::ReportError& e) {
        ShowErrorMsg(e.message());
        return;
    }
    // The designer's report name is the row's: a copy's is its new name, not
    // its model's, and a renamed template's its new one.
    layout.title = name;
    frReport1 = std::make_unique<report::Report>(layout);
    BindWindowData(*frReport1, frDBDataSet1, frDBDataSet2);
    SetReportVariables(*frReport1);
    // No parent, so the manager's keys (Enter moves on, Esc closes) stay out of the designer.
    report::ReportDesigner designer(*frReport1, nullptr);
    designer.setFileName(name);
    frDesigner1 = &designer;
    connect(&designer, &report::ReportDesigner::saved, this, [this](const QByteArray& bytes, const QString& fileName) {
        Guarded([&] { frDesigner1SaveReport(bytes, fileName); });
    });
    designer.exec();
    // Clearing both fields after the designer closes means a stale add or edit state cannot reach
    // the next designer session.
    m_adding = false;
    m_editNo = 0;
}

void TfrmReportDesign::suitbAddClick()
{
    if (!mayWrite())
        return;
    // The order matters: right, then name, then model. Cancelling any step before the designer
    // returns without writing anything.
    const QString name = askName<TfrmRepNameInPut>(this);
    if (name.isEmpty())
        return;
    QString modelNo;
    {
        TfrmReptModel model(this);
        model.strModuleModel = strPrintModule;
        model.exec();
        modelNo = model.strReptNo;
    }
    QByteArray bytes;
    // A picker closed without a choice leaves modelNo empty, and the designer then starts from a
    // blank template.
    if (!modelNo.isEmpty())
        bytes = Db().scalar(QStringLiteral("SELECT Report FROM XTReport WHERE ReportNo = ?"), {modelNo.toInt()}).toByteArray();
    // The row is written by the designer's first save, so closing it
    // without saving leaves nothing behind.
    m_adding = true;
    m_editNo = 0;
    openDesigner(bytes, name);
}

void TfrmReportDesign::suitbEditClick()
{
    // Edit needs a current row whose name is not empty; otherwise the click does nothing.
    if (currentReportNo() <= 0 || dtsRept->fieldByName(QStringLiteral("ReportName")).asString().isEmpty())
        return;
    if (!mayWrite())
        return;
    if (currentIsDefault()) {
        prompt::show(prompt::Icon::Information, tx("提示", "Hint"),
                     tx("系统默认样式不能修改，如需修改请新增一个样式再修改！ ", "System administrator's data can not be modified! "));
        return;
    }
    m_adding = false;
    m_editNo = currentReportNo();
    openDesigner(dtsRept->value(QStringLiteral("Report")).toByteArray(),
                 dtsRept->fieldByName(QStringLiteral("ReportName")).asString());
}

void TfrmReportDesign::frDesigner1SaveReport(const QByteArray& bytes, const QString& reportName)
{
    // A save with neither an add nor an edit pending is ignored.
    if (!m_adding && m_editNo <= 0)
        return;
    if (!mayWrite())
        return;
    const QString name = reportName.trimmed();
    if (name.isEmpty()) {
        ShowInfoMsg(nameEmptyText());
        return;
    }
    // A row deleted meanwhile is written anew rather than losing the design.
    if (!m_adding && Db().exec(QStringLiteral("UPDATE XTReport SET Report = ?, ReportName = ?, ModuleNo = ? "
                                              "WHERE ReportNo = ? AND coalesce(IsDefault, 0) <> 1"),
                               {bytes, name, strPrintModule, m_editNo}) == 0)
        m_adding = true;
    if (m_adding) {
        m_editNo = Db().scalar(QStringLiteral("INSERT INTO XTReport (ModuleNo, ReportName, Report) VALUES (?, ?, ?) "
                                              "RETURNING ReportNo"),
                               {strPrintModule, name, bytes}).toInt();
        // Once the row exists, later saves in the same designer session update it instead of
        // inserting duplicates.
        m_adding = false;
    }
    reopen(m_editNo);
}

void TfrmReportDesign::suitbPrintClick()
{
    const int no = currentReportNo();
    if (no <= 0)
        return;
    if (!mayWrite())
        return;
    if (currentIsDefault()) {
        prompt::show(prompt::Icon::Information, QStringLiteral("提示"),
                     tx("系统默认样式不能改名！ ", "System administrator's data can not be rename! "));
        return;
    }
    const QString name = askName<TfrmUpdateRptName>(this);
    if (name.isEmpty())
        return;
    // The SQL guard repeats the default check, so a row that became a default after the list was
    // loaded is left unchanged.
    Db().exec(QStringLiteral("UPDATE XTReport SET ReportName = ? WHERE ReportNo = ? AND coalesce(IsDefault, 0) <> 1"),
              {name, no});
    reopen(no);
}

void TfrmReportDesign::suitbDeleteOrderClick()
{
    if (!mayWrite())
        return;
    if (currentIsDefault()) {
        prompt::show(prompt::Icon::Information, tx("提示", "Hint"),
                     tx("系统默认样式不能删除！ ", "System administrator's data can not be deleted! "));
        return;
    }
    // The confirmation comes before the row check, and the DELETE again skips default rows.
    if (!AskYesNo(tx("您确实要删除该报表吗？ ", "Are you sure to delete this model? ")))
        return;
    const int no = currentReportNo();
    if (no <= 0)
        return;
    Db().exec(QStringLiteral("DELETE FROM XTReport WHERE ReportNo = ? AND coalesce(IsDefault, 0) <> 1"), {no});
    // The grid position is clamped after reopening. For example, deleting the last of five rows at
    // index 4 leaves four rows, and min(4, 3) selects index 3.
    const int row = dtsRept->recNo();
    reopen(0);
    if (!dtsRept->isEmpty())
        dtsRept->setRecNo(std::min(row, dtsRept->recordCount() - 1));
}

void TfrmReportDesign::suitbSaveClick()
{
    if (currentReportNo() <= 0)
        return;
    QString file = prompt::saveFile(tx("导出", "Export"), dtsRept->fieldByName(QStringLiteral("ReportName")).asString(),
                                    fileFilter());
    if (file.isEmpty())
        return;
    // The extension check ignores case, so a name ending in ".FRF" is kept as typed.
    if (!file.endsWith(templateExt, Qt::CaseInsensitive))
        file += templateExt;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves any existing file untouched.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(dtsRept->value(QStringLiteral("Report")).toByteArray()) < 0
        || !out.commit()) {
        ShowErrorMsg(tx("导出失败：", "Export failed: ") + out.errorString());
        return;
    }
    ShowInfoMsg(tx("导出成功！", "Export succeed!"));
}

void TfrmReportDesign::suitbQueryClick()
{
    if (!mayWrite())
        return;
    const QString file = prompt::openFile(tx("导入", "Import"), {}, fileFilter());
    if (file.isEmpty())
        return;
    // The template name is the file name minus its extension, so "Invoice.frf" becomes "Invoice".
    // A file named just ".frf" leaves an empty name and is refused.
    QString name = QFileInfo(file).fileName();
    if (name.endsWith(templateExt, Qt::CaseInsensitive))
        name.chop(templateExt.size());
    name = name.trimmed();
    if (name.isEmpty()) {
        ShowInfoMsg(nameEmptyText());
        return;
    }
    QFile in(file);
    QByteArray bytes;
    try {
        if (!in.open(QIODevice::ReadOnly))
            throw report::ReportError(in.errorString());
        // The size is checked before readAll, so an oversized file is never loaded. The parse
        // result is discarded and serves only as validation.
        if (in.size() > report::ReportTemplate::maxBytes)
            throw report::ReportError(QStringLiteral("Report file is too large (%1 bytes, at most %2)")
                                          .arg(in.size())
                                          .arg(report::ReportTemplate::maxBytes));
        bytes = in.readAll();
        report::ReportTemplate::fromXml(bytes); // refuses what the printer could not read
    } catch (const report::ReportError& e) {
        ShowErrorMsg(tx("导入失败：", "Import failed: ") + e.message());
        return;
    }
    // Import always inserts a new row, even when a template with the same name already exists.
    const int no = Db().scalar(QStringLiteral("INSERT INTO XTReport (ModuleNo, ReportName, Report) VALUES (?, ?, ?) "
                                              "RETURNING ReportNo"),
                               {strPrintModule, name, bytes}).toInt();
    reopen(no);
}

void TfrmReportDesign::bQuitExecute() { Close(); }

// ---- name dialogs -------------------------------------------------------------

TNameDialog::TNameDialog(QWidget* owner, const QString& name, const char* editName, const char* okName,
                         const char* cancelName, const QString& label, const QString& ok, const QString& cancel)
    : TfrmRootDialog(owner, name)
{
    resize(300, 100);
    auto* form = new QFormLayout;
    m_body->addLayout(form);
    m_edit = FormRow(form, label, Named<QLineEdit>(suiForm1, editName));
    QHBoxLayout* row = buttonRow(m_body);
    m_ok = Named<QPushButton>(suiForm1, okName, ok);
    m_cancel = Named<QPushButton>(suiForm1, cancelName, cancel);
    // With autoDefault off, neither button becomes the dialog's default when it gets focus.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    row->addWidget(m_ok);
    row->addWidget(m_cancel);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        const QString text = m_edit->text().trimmed();
        // An empty or all-space name keeps the dialog open and returns focus to the edit.
        if (text.isEmpty()) {
            ShowInfoMsg(nameEmptyText());
            m_edit->setFocus();
            return;
        }
        value = text;
        Close();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        value.clear();
        Close();
    });
}

void TNameDialog::FormShow()
{
    // Clearing value on every show means a reused dialog returns empty unless OK is pressed again.
    value.clear();
    TfrmRootDialog::FormShow();
}

TfrmRepNameInPut::TfrmRepNameInPut(QWidget* owner)
    : TNameDialog(owner, QStringLiteral("frmRepNameInPut"), "suiEdtName", "suibtSave", "suibtCancel",
                  tx("报表名称", "Name"), tx("确  定", "OK"), tx("取  消", "Cancel"))
{
    setWindowTitle(tx("报表名称输入", "Input"));
    // The named fields point at the same widgets the base class created, not at copies.
    suiEdtName = m_edit;
    suibtSave = m_ok;
    suibtCancel = m_cancel;
}

TfrmUpdateRptName::TfrmUpdateRptName(QWidget* owner)
    : TNameDialog(owner, QStringLiteral("frmUpdateRptName"), "suiEdit1", "suiButton2", "suiButton1",
                  tx("报表名称：", "New Name："), tx("确 定", "OK"), tx("取 消", "Cancel"))
{
    suiEdit1 = m_edit;
    suiButton2 = m_ok;
    suiButton1 = m_cancel;
}

// ---- TfrmReptModel ----------------------------------------------------------------

TfrmReptModel::TfrmReptModel(QWidget* owner) : TfrmRootDialog(owner, QStringLiteral("frmReptModel"))
{
    // The model picker is titled in Chinese, and SetEnglishLogName gives it an English name.
    setWindowTitle(QStringLiteral("选择模板"));
    SetEnglishLogName(QStringLiteral("Choose template"));
    resize(320, 300);
    dtsReptModel = new DataSet(this);
    dtsReptModel->setObjectName(QStringLiteral("dtsReptModel"));
    dbgReptModel = templateGrid(suiForm1, "dbgReptModel", dtsReptModel, QStringLiteral("报表名称"),
                                QStringLiteral("是否系统默认"));
    m_body->addWidget(dbgReptModel, 1);
    QHBoxLayout* row = buttonRow(m_body);
    suibtSave = Named<QPushButton>(suiForm1, "suibtSave", QStringLiteral("确  定"));
    suibtCancel = Named<QPushButton>(suiForm1, "suibtCancel", QStringLiteral("取  消"));
    suibtSave->setAutoDefault(false);
    suibtCancel->setAutoDefault(false);
    row->addWidget(suibtSave);
    row->addWidget(suibtCancel);
    connect(suibtSave, &QPushButton::clicked, this, [this] { suibtSaveClick(); });
    // A double click on a row has the same effect as OK.
    connect(dbgReptModel, &DBGrid::cellDoubleClicked, this, [this] { suibtSaveClick(); });
    connect(suibtCancel, &QPushButton::clicked, this, [this] { Close(); });
}

void TfrmReptModel::IniForm()
{
    TfrmRootDialog::IniForm();
    // strModuleModel must be set before exec, as suitbAddClick does. Clearing strReptNo means that
    // closing without OK yields no model.
    strReptNo.clear();
    openTemplateList(*dtsReptModel, strModuleModel);
}

void TfrmReptModel::suibtSaveClick()
{
    // OK on an empty or closed list still closes the dialog, leaving strReptNo empty.
    if (dtsReptModel->active() && !dtsReptModel->isEmpty())
        strReptNo = dtsReptModel->fieldByName(QStringLiteral("ReportNo")).asString();
    Close();
}
