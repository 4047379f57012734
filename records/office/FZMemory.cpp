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
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

HV_WINDOW(TfrmFZMemory, "frmFZMemory", WindowOpenMode::MdiChild, "frmFZMemory", "NFZMemory");
HV_WINDOW(TfrmFZMemoryEdit, "frmFZMemoryEdit", WindowOpenMode::Inner, "", "");

TfrmFZMemoryEdit::TfrmFZMemoryEdit(QWidget* owner) : TfrmRootSet(owner, QStringLiteral("frmFZMemoryEdit"))
{
    setWindowTitle(tx("备忘录编辑", "Personal Memorandum edit"));
    auto* form = new QFormLayout(pnlBody);
    auto stamp = [&](const char* name, const QString& caption, const char* field) {
        auto* e = FormRow(form, caption, Named<QDateTimeEdit>(pnlBody, name));
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        e->setCalendarPopup(true);
        DataLink::bind(e, *dtsBaseInfo, QString::fromLatin1(field));
        return e;
    };
    dtpMemoryDate = stamp("dtpMemoryDate", tx("记录时间", "Written"), "MemoryDate");
    suiedtExcutDate = FormRow(form, tx("执行时间", "Execution time"), Named<QLineEdit>(pnlBody, "suiedtExcutDate"));
    suiedtExcutDate->setPlaceholderText(QStringLiteral("yyyy-mm-dd hh:mm:ss"));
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
    dtsBaseInfo->setValue(QStringLiteral("MemoryDate"), QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())));
    dtsBaseInfo->setValue(QStringLiteral("ExcuteFlag"), 0);
}

void TfrmFZMemoryEdit::IniForm()
{
    TfrmRootSet::IniForm();
    const QVariant due = dtsBaseInfo->isEmpty() ? QVariant() : dtsBaseInfo->value(QStringLiteral("ExcutDate"));
    suiedtExcutDate->setText(due.isNull() ? QString() : due.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    suiedtExcutDate->setReadOnly(intEdit == 3);
    if (intEdit == 1)
        ownNewRecord();
}

void TfrmFZMemoryEdit::AddData()
{
    TfrmRootSet::AddData();
    suiedtExcutDate->clear();
    ownNewRecord();
}

QDateTime TfrmFZMemoryEdit::ParseDueTime(const QString& Text)
{
    const QString t = Text.trimmed();
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

void TfrmFZMemoryEdit::suibtSaveClick()
{
    SaveWithPattern(
        [this] {
            const QDateTime due = ParseDueTime(suiedtExcutDate->text());
            if (!due.isValid()) {
                ShowInfoMsg(tx("请输入执行时间！", "Please input the execution time!"));
                suiedtExcutDate->setFocus();
                return false;
            }
            if (!dtsBaseInfo->isEditing())
                dtsBaseInfo->isEmpty() ? dtsBaseInfo->append() : dtsBaseInfo->edit();
            dtsBaseInfo->setValue(QStringLiteral("ExcutDate"), due);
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
    if (!Ctx.PassedQueryStr.isEmpty() && Ctx.PassedQueryTarget == QLatin1String("frmFZMemory")) {
        strWhere += QStringLiteral(" And ") + Ctx.PassedQueryStr;
        Ctx.PassedQueryStr.clear();
        Ctx.PassedQueryTarget.clear();
    }
    setRootSetForm(new TfrmFZMemoryEdit(this));
}
