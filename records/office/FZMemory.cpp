/*
 * Edits and lists the current operator's memos. TfrmFZMemoryEdit binds two date-and-time boxes,
 * the contents and the done flag to the dataset dtsBaseInfo. IniForm (when intEdit is 1) and
 * AddData stamp a new row with the operator and the server time through ownNewRecord. The save
 * refuses a memo without an execution time. TfrmFZMemory sets the table, key and statement name,
 * restricts its list to the operator's own memos and uses the edit form as its record form.
 */
#include "records/office/FZMemory.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "records/office/OfficeRules.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QPlainTextEdit>

HV_WINDOW(TfrmFZMemory, "frmFZMemory", WindowOpenMode::MdiChild, "frmFZMemory", "NFZMemory");
HV_WINDOW(TfrmFZMemoryEdit, "frmFZMemoryEdit", WindowOpenMode::Inner, "", "");

TfrmFZMemoryEdit::TfrmFZMemoryEdit(QWidget* owner) : TfrmRootSet(owner, QStringLiteral("frmFZMemoryEdit"))
{
    setWindowTitle(tx("备忘录编辑", "Personal Memorandum edit"));
    auto* form = new QFormLayout(pnlBody);
    // A date and its time of day in one box.
    auto stamp = [&](const char* name, const QString& caption, const char* field) {
        auto* e = FormRow(form, caption, Named<DateBox>(pnlBody, name));
        e->setWithTime(true);
        DataLink::bind(e, *dtsBaseInfo, QString::fromLatin1(field));
        return e;
    };
    dtpMemoryDate = stamp("dtpMemoryDate", tx("记录时间", "Written"), "MemoryDate");
    // When it was written, a memo always says.
    dtpMemoryDate->setBlankAllowed(false);
    dtpExcutDate = stamp("dtpExcutDate", tx("执行时间", "Execution time"), "ExcutDate");
    suimemMemoryContent
        = FormRow(form, tx("备忘内容", "Contents"), Named<QPlainTextEdit>(pnlBody, "suimemMemoryContent"));
    suimemMemoryContent->setMinimumSize(360, 140);
    DataLink::bind(suimemMemoryContent, *dtsBaseInfo, QStringLiteral("MemoryContent"));
    suichkExcuteFlag = Named<QCheckBox>(pnlBody, "suichkExcuteFlag", tx("已执行", "Finishied"));
    form->addRow(QString(), suichkExcuteFlag);
    DataLink::bind(suichkExcuteFlag, *dtsBaseInfo, QStringLiteral("ExcuteFlag"));
}

void TfrmFZMemoryEdit::ownNewRecord()
{
    // A new memo is the operator's, written now by the server's clock.
    if (!dtsBaseInfo->isEditing())
        dtsBaseInfo->isEmpty() ? dtsBaseInfo->append() : dtsBaseInfo->edit();
    dtsBaseInfo->setValue(QStringLiteral("Operator"), Ctx.CurUserName);
    dtsBaseInfo->setValue(QStringLiteral("OperatorNo"), Ctx.CurUserNo);
    const QDateTime now = GetServerTime();
    // The time is rebuilt from hour, minute and second, which drops the milliseconds: 14:05:09.734
    // is stored as 14:05:09.
    dtsBaseInfo->setValue(QStringLiteral("MemoryDate"), QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())));
    // A new memo starts as not yet done.
    dtsBaseInfo->setValue(QStringLiteral("ExcuteFlag"), 0);
}

void TfrmFZMemoryEdit::IniForm()
{
    TfrmRootSet::IniForm();
    if (intEdit == 1)
        ownNewRecord();
}

void TfrmFZMemoryEdit::AddData()
{
    TfrmRootSet::AddData();
    // A new memo starts without a due time, so the save check below makes the operator choose one.
    dtsBaseInfo->setValue(QStringLiteral("ExcutDate"), QVariant());
    ownNewRecord();
}

void TfrmFZMemoryEdit::suibtSaveClick()
{
    SaveWithPattern(
        [this] {
            // An empty dataset counts as missing the execution time, so nothing is saved in that
            // case either.
            if (dtsBaseInfo->isEmpty() || dtsBaseInfo->value(QStringLiteral("ExcutDate")).isNull()) {
                ShowInfoMsg(tx("请输入执行时间！", "Please input the execution time!"));
                dtpExcutDate->setFocus();
                return false;
            }
            return true;
        },
        tx("保存失败", "saving data has failed. The same code exists!"), suimemMemoryContent);
}

TfrmFZMemory::TfrmFZMemory(QWidget* parent) : TfrmRootBaseInfo(parent, QStringLiteral("frmFZMemory"))
{
    setWindowTitle(tx("备忘录", "Personal Memorandum"));
    strMDataSQL = QStringLiteral("SQLFZMemory");
    strMTableName = QStringLiteral("FZMemory");
    strBTableKey = QStringLiteral("FZMemoryNo");
    // Only the operator's own memos, by his key.
    strWhere = office::MemoCondition(Ctx.CurUserNo);
    // A condition handed over for this window only is added to the memo condition and then
    // cleared, so it applies to this one opening and no later window picks it up.
    if (!Ctx.PassedQueryStr.isEmpty() && Ctx.PassedQueryTarget == QLatin1String("frmFZMemory")) {
        strWhere += QStringLiteral(" And ") + Ctx.PassedQueryStr;
        Ctx.PassedQueryStr.clear();
        Ctx.PassedQueryTarget.clear();
    }
    setRootSetForm(new TfrmFZMemoryEdit(this));
}
