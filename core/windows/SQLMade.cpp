/*
 * Edits stored query definitions: a master list filtered by category and search text, the selected
 * entry's fields bound to edit boxes, and a detail grid of its columns. Each move in the master
 * reopens the detail for that DataNo. When the query text was typed and focus leaves the memo, the
 * user may rebuild the detail from the columns the server describes. Save copies the designer's
 * detail values to the user columns and applies master, then detail, in one transaction; delete
 * removes detail, then master rows for the key. Only system users may open it.
 */
#include "core/windows/SQLMade.h"
#include "core/windows/WindowCatalogue.h"
#include "core/data/DataModule.h"
#include "core/data/DataSetUtils.h"
#include "core/windows/SetColumns.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>

HV_WINDOW(TfrmSQLMade, "frmSQLMade", WindowOpenMode::Modal, "frmSQLMade", "SQL1");

// The editor's messages read the same in both builds.

namespace {

// The server folds unquoted names to lower case; the designer's spelling
// in the text reads better as a caption.
QString spelledAsWritten(const QString& name, const QString& text)
{
    // A name with any upper case is returned as it came. Otherwise the first case-insensitive
    // whole-word match in text gives the spelling: "custname" in "select CustName from t" gives
    // "CustName". The lookarounds exclude word characters and $, so "mycustname" or "custname2" do
    // not match.
    if (name != name.toLower())
        return name;
    const QRegularExpression re(QStringLiteral("(?<![\\w$])%1(?![\\w$])").arg(QRegularExpression::escape(name)),
                                QRegularExpression::CaseInsensitiveOption
                                    | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(0) : name;
}

QStringList categories()
{
    // The same four captions fill the filter combo and the entry's type combo; DataType is stored
    // and filtered as this text.
    return {tx("单据", "Bill"), tx("基本资料", "Basic Data"), tx("报表", "Report"), tx("资料选择", "Choose Data")};
}

DBGrid::Column column(const char* field, const QString& title, int width, bool check = false)
{
    DBGrid::Column c;
    c.fieldName = QString::fromLatin1(field);
    c.title = title;
    c.width = width;
    if (check)
        c.kind = DBGrid::ColumnKind::CheckBox;
    return c;
}

} // namespace

bool DescribeColumns(const QString& sql, QStringList& names)
{
    names.clear();
    // Terminating semicolons are no statement of their own.
    QString text = sql;
    // Only trailing space and semicolons go: "select 1;; " becomes "select 1".
    while (!text.isEmpty() && (text.back().isSpace() || text.back() == QLatin1Char(';')))
        text.chop(1);
    // Blank text fails with names empty.
    if (text.trimmed().isEmpty())
        return false;
    Connection& db = Db();
    try {
        // Never committed. The server parses and describes one statement
        // (it refuses several in one prepare) and runs nothing; as a derived
        // table only a query is accepted, not a data-modifying statement.
        Transaction t(db);
        // Read only, so even a statement the server accepted could write nothing.
        db.exec(QStringLiteral("SET TRANSACTION READ ONLY"));
        // A locked table must not freeze the window.
        db.exec(QStringLiteral("SET LOCAL lock_timeout = '3s'"));
        db.exec(QStringLiteral("SET LOCAL statement_timeout = '5s'"));
        // Wrapped as a derived table aliased hv_described; each described column name is respelled
        // from the text.
        for (const QString& name : db.describe(QStringLiteral("SELECT * FROM (\n") + text + QStringLiteral("\n) hv_described")))
            names << spelledAsWritten(name, text);
    } catch (const DbError&) {
        names.clear();
        return false;
    }
    return true;
}

TfrmSQLMade::TfrmSQLMade(QWidget* owner) : TfrmRoot(owner, QStringLiteral("frmSQLMade"))
{
    // A designer's tool, not a module: no number, no rights, no log.
    strModuleNo.clear();
    strMDataSQL.clear();
    setWindowTitle(tx("SQL语句编辑器", "SQL Editor"));
    resize(980, 640);
    dtsMaster = new DataSet(this);
    dtsMaster->setObjectName(QStringLiteral("dtsMaster"));
    dtsDetail = new DataSet(this);
    dtsDetail->setObjectName(QStringLiteral("dtsDetail"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    suiForm1 = Named<QFrame>(this, "suiForm1");
    suiForm1->setFrameShape(QFrame::Box);
    outer->addWidget(suiForm1);
    auto* body = new QVBoxLayout(suiForm1);

    auto* top = new QHBoxLayout;
    cmbType = Named<QComboBox>(suiForm1, "cmbType");
    cmbType->addItems(categories());
    edtFind = Named<QLineEdit>(suiForm1, "edtFind");
    btnFind = Named<QPushButton>(suiForm1, "btnFind", tx("查询", "Query"));
    top->addWidget(new QLabel(tx("类型", "Type"), suiForm1));
    top->addWidget(cmbType);
    top->addWidget(new QLabel(tx("标志或名称", "Key or name"), suiForm1));
    top->addWidget(edtFind, 1);
    top->addWidget(btnFind);
    body->addLayout(top);

    auto* split = new QSplitter(suiForm1);
    body->addWidget(split, 1);
    dbgList = Named<DBGrid>(split, "dbgList");
    dbgList->setDataSet(dtsMaster);
    dbgList->addColumn(column("Name", tx("名称", "Name"), 200));
    dbgList->applyColumns();
    dbgList->setReadOnly(true);
    dbgList->setRowSelect(true);

    auto* right = new QWidget(split);
    auto* rightLay = new QVBoxLayout(right);
    rightLay->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    edtDataNo = FormRow(form, tx("标志", "Key"), Named<QLineEdit>(right, "edtDataNo"));
    edtName = FormRow(form, tx("名称", "Name"), Named<QLineEdit>(right, "edtName"));
    cmbDataType = FormRow(form, tx("类型", "Type"), Named<QComboBox>(right, "cmbDataType"));
    cmbDataType->addItems(categories());
    chkClientUseFlag = Named<QCheckBox>(right, "chkClientUseFlag", tx("允许用户设置列", "Users may set the columns"));
    form->addRow(QString(), chkClientUseFlag);
    rightLay->addLayout(form);
    memDataSql = Named<QPlainTextEdit>(right, "memDataSql");
    rightLay->addWidget(memDataSql, 1);
    dbgDetail = Named<DBGrid>(right, "dbgDetail");
    dbgDetail->setDataSet(dtsDetail);
    for (const DBGrid::Column& c : {column("SerialNo", tx("序号", "No."), 40),
                                    column("SqFieldName", tx("字段名", "Field"), 120),
                                    column("SqCFieldName", tx("中文名", "Caption"), 120),
                                    column("FieldWidth", tx("宽度", "Width"), 50),
                                    column("ReadFlag", tx("只读", "Read Only"), 40, true),
                                    column("VisibleFlag", tx("可见", "Visible"), 40, true),
                                    column("FixFlag", tx("固定", "Fixed"), 40, true),
                                    column("KeyFlag", tx("主键", "Key"), 40, true)})
        dbgDetail->addColumn(c);
    dbgDetail->applyColumns();
    rightLay->addWidget(dbgDetail, 1);
    split->setStretchFactor(1, 1);

    auto* buttons = new QHBoxLayout;
    btnAdd = Named<QPushButton>(suiForm1, "btnAdd", tx("新  增", "Add"));
    btnDelete = Named<QPushButton>(suiForm1, "btnDelete", tx("删  除", "Delete"));
    btnDeleteLine = Named<QPushButton>(suiForm1, "btnDeleteLine", tx("删除行", "Delete Row"));
    btnSave = Named<QPushButton>(suiForm1, "btnSave", tx("保 存", "Save"));
    btnCancel = Named<QPushButton>(suiForm1, "btnCancel", tx("取 消", "Cancel"));
    buttons->addStretch(1);
    for (QPushButton* b : {btnAdd, btnDelete, btnDeleteLine, btnSave, btnCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    body->addLayout(buttons);

    DataLink::bind(edtDataNo, *dtsMaster, QStringLiteral("DataNo"));
    DataLink::bind(edtName, *dtsMaster, QStringLiteral("Name"));
    DataLink::bind(cmbDataType, *dtsMaster, QStringLiteral("DataType"));
    DataLink::bind(chkClientUseFlag, *dtsMaster, QStringLiteral("ClientUseFlag"));
    DataLink::bind(memDataSql, *dtsMaster, QStringLiteral("DataSql"));
    // Every move in the master reopens the detail, so the grid always shows the current entry's
    // columns.
    dtsMaster->afterScroll = [this](DataSet&) { openDetail(); };
    connect(memDataSql, &QPlainTextEdit::textChanged, this, [this] {
        // Only typing with the memo focused counts; text the binding loads while scrolling does
        // not set blnChange.
        if (memDataSql->hasFocus())
            blnChange = true;
    });

    // A category change reloads the master.
    connect(cmbType, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { OpenMaster(); }); });
    connect(btnFind, &QPushButton::clicked, this, [this] { GuardedAction([this] { btnFindClick(); }); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { GuardedAction([this] { btnAddClick(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { GuardedAction([this] { btnDeleteClick(); }); });
    connect(btnDeleteLine, &QPushButton::clicked, this, [this] { GuardedAction([this] { btnDeleteLineClick(); }); });
    connect(btnSave, &QPushButton::clicked, this, [this] { GuardedAction([this] { btnSaveClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

void TfrmSQLMade::FormShow()
{
    // In place of the root's: no rights, no IniForm, no log lines.
    if (!SysUserOnly()) {
        OpNoViewRight = true;
        PostClose();
        if (!isModal())
            Close();
        return;
    }
    OpenMaster();
}

void TfrmSQLMade::OpenMaster()
{
    // byBuild picks the table; entries are filtered by the category's text.
    dtsMaster->open(QStringLiteral("SELECT * FROM %1 WHERE DataType = ? ORDER BY DataNo").arg(byBuild("XTSqlData")),
                    {cmbType->currentText().trimmed()});
}

void TfrmSQLMade::openDetail()
{
    // With an empty master the detail still opens, keyed on an empty string, so the grid keeps its
    // columns.
    const QVariant key = dtsMaster->isEmpty() ? QVariant(QString()) : dtsMaster->value(QStringLiteral("DataNo"));
    dtsDetail->open(QStringLiteral("SELECT * FROM %1 WHERE DataNo = ? ORDER BY SerialNo").arg(byBuild("XTSqlField")),
                    {key.toString()});
}

void TfrmSQLMade::btnFindClick()
{
    // "ord" becomes "%ord%", matching DataNo or Name containing it; empty text becomes "%%" and
    // lists the whole category.
    const QString text = QLatin1Char('%') + edtFind->text().trimmed() + QLatin1Char('%');
    dtsDetail->close();
    dtsMaster->close();
    dtsMaster->open(QStringLiteral("SELECT * FROM %1 WHERE DataType = ? AND (DataNo LIKE ? OR Name LIKE ?) "
                                   "ORDER BY DataNo")
                        .arg(byBuild("XTSqlData")),
                    {cmbType->currentText().trimmed(), text, text});
}

void TfrmSQLMade::btnAddClick()
{
    // Focus moves to the key box before the new row is appended.
    edtDataNo->setFocus();
    dtsMaster->append();
}

// The root's filter on the application sees the memo's focus changes too.
bool TfrmSQLMade::eventFilter(QObject* obj, QEvent* e)
{
    // Only the memo's focus events are handled here.
    if (obj == memDataSql && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        // Switching to another program or opening the memo's menu is not leaving it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Entering resets the flag, so only typing during this visit counts.
            if (e->type() == QEvent::FocusIn)
                blnChange = false;
            else
                Guarded([this] { memDataSqlExit(); });
        }
    }
    // Every event still goes on to the root's filter.
    return TfrmRoot::eventFilter(obj, e);
}

void TfrmSQLMade::memDataSqlExit()
{
    if (!blnChange)
        return;
    blnChange = false;
    prompt::Message m{prompt::Icon::Question, tx("提示", "Hint"), QStringLiteral("是否自动生成明细？"),
                      prompt::Buttons::YesNo};
    // Any answer other than No derives the columns.
    if (prompt::ask(m) != prompt::Answer::No)
        DeriveColumns();
}

void TfrmSQLMade::DeriveColumns()
{
    QStringList names;
    if (!DescribeColumns(memDataSql->toPlainText(), names)) {
        prompt::show(prompt::Icon::Error, tx("提示", "Hint"), QStringLiteral("SQL语句有语法错!"));
        return;
    }
    // The detail is opened if needed so rows can be appended.
    if (!dtsDetail->active())
        openDetail();
    // Existing rows are cleared; ControlsDisabled keeps bound controls from updating during the
    // appends.
    ClearDataSet(*dtsDetail);
    ControlsDisabled off(*dtsDetail);
    // Names {"Id","Name"} give rows 1 Id and 2 Name, each captioned with its name, width 0,
    // visible 1, read-only, fixed and key 0.
    for (int i = 0; i < names.size(); ++i) {
        dtsDetail->append();
        dtsDetail->setValue(QStringLiteral("SerialNo"), i + 1);
        dtsDetail->setValue(QStringLiteral("SqFieldName"), names[i]);
        dtsDetail->setValue(QStringLiteral("SqCFieldName"), names[i]);
        dtsDetail->setValue(QStringLiteral("FieldWidth"), 0);
        dtsDetail->setValue(QStringLiteral("ReadFlag"), 0);
        dtsDetail->setValue(QStringLiteral("VisibleFlag"), 1);
        dtsDetail->setValue(QStringLiteral("FixFlag"), 0);
        dtsDetail->setValue(QStringLiteral("KeyFlag"), 0);
        dtsDetail->post();
    }
    // Back to the first row once all are posted.
    dtsDetail->first();
}

void TfrmSQLMade::btnDeleteLineClick()
{
    if (dtsDetail->active() && !dtsDetail->isEmpty())
        dtsDetail->remove();
}

void TfrmSQLMade::btnSaveClick()
{
    // The grid's in-cell edit is committed first so it is saved.
    dbgDetail->commitEdit();
    Connection& db = Db();
    try {
        Transaction t(db);
        // Posts a pending master edit before the rows are tied to its key.
        dtsMaster->checkBrowseMode();
        if (dtsDetail->active()) {
            // Saving here resets the users' values of the key to the designer's.
            const QVariant key = dtsMaster->isEmpty() ? QVariant() : dtsMaster->value(QStringLiteral("DataNo"));
            ControlsDisabled off(*dtsDetail);
            // Example: a row with caption "Qty", width 60 and visible 1 gets user caption "Qty",
            // user width 60 and user visible 1, plus the master's DataNo.
            for (dtsDetail->first(); !dtsDetail->eof(); dtsDetail->next()) {
                dtsDetail->edit();
                dtsDetail->setValue(QStringLiteral("DataNo"), key);
                dtsDetail->setValue(QStringLiteral("CClientName"), dtsDetail->value(QStringLiteral("SqCFieldName")));
                dtsDetail->setValue(QStringLiteral("ClientWidth"), dtsDetail->value(QStringLiteral("FieldWidth")));
                dtsDetail->setValue(QStringLiteral("ClientVisibleFlag"), dtsDetail->value(QStringLiteral("VisibleFlag")));
                dtsDetail->post();
            }
        }
        // Master before detail, keyed by DataNo and by DataNo with SerialNo.
        dtsMaster->applyUpdates(db, byBuild("XTSqlData"), {QStringLiteral("DataNo")});
        if (dtsDetail->active())
            dtsDetail->applyUpdates(db, byBuild("XTSqlField"), {QStringLiteral("DataNo"), QStringLiteral("SerialNo")});
        t.commit();
    } catch (const std::exception& e) { // DbError, or a row another workstation changed
        // A lost session goes on; other errors show a message and leave the change logs unmerged,
        // so a retry sends them again.
        RethrowIfSessionLost(e);
        prompt::show(prompt::Icon::Error, QString(), QStringLiteral("保存数据失败！"));
        return;
    }
    // Change logs are merged only after the commit.
    dtsMaster->mergeChangeLog();
    if (dtsDetail->active())
        dtsDetail->mergeChangeLog();
}

void TfrmSQLMade::btnDeleteClick()
{
    if (!dtsMaster->active() || dtsMaster->isEmpty())
        return;
    if (!AskYesNo(QStringLiteral("确实要删除吗？")))
        return;
    // A pending edit of the key is dropped first.
    dtsMaster->cancel();
    // Cancelling may remove an appended unsaved row and leave the master empty.
    if (dtsMaster->isEmpty())
        return;
    const QString key = dtsMaster->value(QStringLiteral("DataNo")).toString();
    Connection& db = Db();
    try {
        Transaction t(db);
        // Detail rows are deleted before their master row, in one transaction.
        db.exec(QStringLiteral("DELETE FROM %1 WHERE DataNo = ?").arg(byBuild("XTSqlField")), {key});
        db.exec(QStringLiteral("DELETE FROM %1 WHERE DataNo = ?").arg(byBuild("XTSqlData")), {key});
        t.commit();
    } catch (const DbError& e) {
        RethrowIfSessionLost(e);
        prompt::show(prompt::Icon::Error, QString(), QStringLiteral("删除数据失败！"));
        return;
    }
    // Requery reloads the list without the deleted entry.
    dtsMaster->requery();
}

void TfrmSQLMade::btnCancelClick()
{
    // Unsaved changes of both sets are discarded before closing.
    dtsMaster->cancelUpdates();
    dtsDetail->cancelUpdates();
    Close();
}

bool TfrmSQLMade::FormKeyDown(QKeyEvent* e)
{
    // Enter in the search box runs the search instead of reaching the root's key handling.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && QApplication::focusWidget() == edtFind) {
        Guarded([this] { btnFindClick(); });
        return true;
    }
    return TfrmRoot::FormKeyDown(e);
}
