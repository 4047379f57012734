/*
 * The top-level window listing XTUserLog in a read-only grid. FormShow opens the unfiltered list.
 * btnQueryClick turns the date and text boxes into a Maintenance::LogCondition and keeps its WHERE
 * and values in m_where and m_params; openList appends these to strSQL on every reopen.
 * btnClearClick deletes exactly the rows the list currently holds and reopens it with the same
 * filter.
 */
#include "shell/system/SystemLog.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "shell/system/Maintenance.h"
#include <QLineEdit>
#include <QPushButton>

HV_WINDOW(TfrmSystemLog, "frmSystemLog", WindowOpenMode::TopLevel, "frmSystemLog", "NXTLog");

TfrmSystemLog::TfrmSystemLog(QWidget* parent) : TfrmRootSui(parent, QStringLiteral("frmSystemLog"))
{
    setWindowTitle(tx("系统日志", "System Log"));
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(tx("开始日期", "Begin date"), suiForm1));
    dtpBegin = Named<DateBox>(suiForm1, "dtpBegin");
    dates->addWidget(dtpBegin);
    dates->addWidget(new QLabel(tx("结束日期", "End date"), suiForm1));
    dtpEnd = Named<DateBox>(suiForm1, "dtpEnd");
    dates->addWidget(dtpEnd);
    dates->addStretch();
    body()->addLayout(dates);
    auto* texts = new QHBoxLayout;
    auto edit = [&](const char* name, const QString& caption) {
        texts->addWidget(new QLabel(caption, suiForm1));
        auto* e = Named<QLineEdit>(suiForm1, name);
        texts->addWidget(e);
        return e;
    };
    edtComputer = edit("edtComputer", tx("计算机名", "Computer"));
    edtContent = edit("edtContent", tx("操作描述", "Operation"));
    edtUser = edit("edtUser", tx("用 户 名", "User"));
    btnQuery = AddButton(suiForm1, "btnQuery", tx("查 询", "Query"), texts);
    btnClear = AddButton(suiForm1, "btnClear", tx("清除日志", "Clear Log"), texts);
    body()->addLayout(texts);

    dtsLog = new DataSet(this);
    dtsLog->setObjectName(QStringLiteral("dtsLog"));
    dbgLog = Named<DBGrid>(suiForm1, "dbgLog");
    dbgLog->setDataSet(dtsLog);
    // Each entry names a dataset field, its two captions and a width in pixels; every column is
    // read-only.
    const struct {
        const char* field;
        const char* zh;
        const char* en;
        int width;
    } columns[] = {{"ActionDate", "发生时间", "Time", 135},
                   {"Computer", "计算机名", "Computer", 115},
                   {"UserNo", "用户登陆名", "User", 110},
                   {"ActionContent", "操作过程描述", "Operation", 500}};
    for (const auto& c : columns) {
        DBGrid::Column col;
        col.fieldName = QString::fromLatin1(c.field);
        col.title = tx(QString::fromUtf8(c.zh), QString::fromUtf8(c.en));
        col.width = c.width;
        col.readOnly = true;
        dbgLog->addColumn(col);
    }
    dbgLog->setReadOnly(true);
    dbgLog->setRowSelect(true);
    // Title sorting sets the dataset's sort, which openList carries across reopens.
    dbgLog->setTitleSort(true);
    body()->addWidget(dbgLog, 1);

    connect(btnQuery, &QPushButton::clicked, this, [this] { Guarded([this] { btnQueryClick(); }); });
    connect(btnClear, &QPushButton::clicked, this, [this] { Guarded([this] { btnClearClick(); }); });
    resize(900, 520);
}

void TfrmSystemLog::FormShow()
{
    TfrmRootSui::FormShow();
    strSQL = Maintenance::LogSql();
    // Each showing starts unfiltered, so a filter from an earlier showing is dropped.
    m_where.clear();
    m_params.clear();
    openList();
}

void TfrmSystemLog::openList()
{
    // The current sort is saved before the open and put back after it, so a query or a clearing
    // keeps the order chosen by a column title. ORDER BY LogId is only the base order.
    const QString sort = dtsLog->sort();
    dtsLog->open(strSQL + m_where + QStringLiteral(" ORDER BY LogId"), m_params);
    if (!sort.isEmpty())
        dtsLog->setSort(sort);
}

void TfrmSystemLog::btnQueryClick()
{
    // Both dates are required; the text boxes may stay empty, and an empty box does not filter.
    if (dtpBegin->isBlank() || dtpEnd->isBlank()) {
        ShowInfoMsg(tx("请选择开始日期和结束日期", "Plear choose the beginning date!"));
        return;
    }
    Maintenance::LogFilter f;
    f.begin = dtpBegin->date();
    f.end = dtpEnd->date();
    f.computer = edtComputer->text();
    f.content = edtContent->text();
    f.user = edtUser->text();
    const Maintenance::Condition c = Maintenance::LogCondition(f);
    // These are kept so that openList after a clearing reruns this same filter.
    m_where = c.where;
    m_params = c.params;
    openList();
}

void TfrmSystemLog::btnClearClick()
{
    if (!Maintenance::AdministratorOnly())
        return;
    if (!prompt::yesNo(tx("提示", "Hint"), tx("确实要清除日志吗？", "Are you sure to clear the log?")))
        return;
    // The ids come from the dataset's rows, so only what the current filter shows is deleted. An
    // empty list deletes nothing and logs 0.
    QList<int> ids;
    const int id = dtsLog->fieldIndex(QStringLiteral("LogId"));
    for (int row = 0; row < dtsLog->recordCount(); ++row)
        ids << dtsLog->valueAt(row, id).toInt();
    const int n = Maintenance::ClearLog(Db(), ids);
    // The count logged is the one ClearLog returns after the deletion.
    WriteLog(Ctx.CurUserName, tx("清除日志%1条", "Cleared %1 log lines").arg(n));
    openList();
}
