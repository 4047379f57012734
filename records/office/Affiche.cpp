/*
 * A bulletin-board list window with its edit form. TfrmAfficheInfo lists FZAffiche rows through
 * the stored SQLFZAffiche statement and shows the current row read-only below the list. It lets
 * edit and delete through only for rows that office::MayChangeBulletin allows for the current
 * user. TfrmAfficheEdit binds subject and content to the edit data set, requires both when saving,
 * and in one edit mode stamps the date and the poster.
 */
#include "records/office/Affiche.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "records/office/OfficeRules.h"
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>

HV_WINDOW(TfrmAfficheInfo, "frmAfficheInfo", WindowOpenMode::MdiChild, "frmAfficheInfo", "NFZAffic");
HV_WINDOW(TfrmAfficheEdit, "frmAfficheEdit", WindowOpenMode::Inner, "", "");

TfrmAfficheEdit::TfrmAfficheEdit(QWidget* owner) : TfrmRootSet(owner, QStringLiteral("frmAfficheEdit"))
{
    setWindowTitle(tx("公告栏编辑", "Bulletin Board edit"));
    auto* form = new QFormLayout(pnlBody);
    suiedtAfficheSubject = FormRow(form, tx("公告主题", "Subject"), Named<QLineEdit>(pnlBody, "suiedtAfficheSubject"));
    suimemAfficheContent
        = FormRow(form, tx("公告内容", "Contents"), Named<QPlainTextEdit>(pnlBody, "suimemAfficheContent"));
    suimemAfficheContent->setMinimumSize(360, 160);
    // This form does not offer continuing after a save.
    suichkContinue->hide();
    DataLink::bind(suiedtAfficheSubject, *dtsBaseInfo, QStringLiteral("AfficheSubject"));
    DataLink::bind(suimemAfficheContent, *dtsBaseInfo, QStringLiteral("AfficheContent"));
}

void TfrmAfficheEdit::suibtSaveClick()
{
    SaveWithPattern(
        [this] {
            if (suiedtAfficheSubject->text().trimmed().isEmpty()) {
                ShowInfoMsg(tx("公告主题不能为空", "The them can not be empty!"));
                suiedtAfficheSubject->setFocus();
                return false;
            }
            if (suimemAfficheContent->toPlainText().trimmed().isEmpty()) {
                ShowInfoMsg(tx("公告内容不能为空", "The contents can not be empty!"));
                suimemAfficheContent->setFocus();
                return false;
            }
            // Date and poster are set only when intEdit is 1; in other modes the row keeps
            // whatever values it already has.
            if (intEdit == 1) {
                if (!dtsBaseInfo->isEditing())
                    dtsBaseInfo->edit();
                // The bulletin is dated by the server's clock, not the workstation's.
                dtsBaseInfo->setValue(QStringLiteral("AfficheDate"), GetServerTime());
                dtsBaseInfo->setValue(QStringLiteral("AfficheMan"), Ctx.CurUserName);
                dtsBaseInfo->setValue(QStringLiteral("AfficheManNo"), Ctx.CurUserNo);
            }
            return true;
        },
        tx("保存失败", "saving data has failed. The same code exists!"), suiedtAfficheSubject);
}

TfrmAfficheInfo::TfrmAfficheInfo(QWidget* parent) : TfrmRootBaseInfo(parent, QStringLiteral("frmAfficheInfo"))
{
    setWindowTitle(tx("公告栏", "Bulletin Board"));
    strMDataSQL = QStringLiteral("SQLFZAffiche");
    strMTableName = QStringLiteral("FZAffiche");
    strBTableKey = QStringLiteral("AfficheNo");
    // The desktop's hand-over opens the list on its bulletin, once.
    if (!Ctx.PassedQueryStr.isEmpty() && Ctx.PassedQueryTarget == QLatin1String("frmAfficheInfo")) {
        // The handed-over condition is appended as it stands. Clearing both values limits it to
        // this one opening, so later openings list every bulletin.
        strWhere += QStringLiteral(" And ") + Ctx.PassedQueryStr;
        Ctx.PassedQueryStr.clear();
        Ctx.PassedQueryTarget.clear();
    }
    // The chosen bulletin, below the list.
    auto* detail = Named<QWidget>(splBody, "pnlDetail");
    auto* form = new QFormLayout(detail);
    // Each line is read-only and bound to the list's data set, so it follows the selected row.
    auto line = [&](const char* name, const QString& caption, const char* field) {
        auto* e = FormRow(form, caption, Named<QLineEdit>(detail, name));
        e->setReadOnly(true);
        DataLink::bind(e, *dtsBaseData, QString::fromLatin1(field));
        return e;
    };
    suiedtAfficheDate = line("suiedtAfficheDate", tx("公告时间", "Posted"), "AfficheDate");
    suiedtAfficheMan = line("suiedtAfficheMan", tx("公告人", "Posted by"), "AfficheMan");
    suiedtSubject = line("suiedtSubject", tx("公告主题", "Subject"), "AfficheSubject");
    suimemContent = FormRow(form, tx("公告内容", "Contents"), Named<QPlainTextEdit>(detail, "suimemContent"));
    suimemContent->setReadOnly(true);
    DataLink::bind(suimemContent, *dtsBaseData, QStringLiteral("AfficheContent"));
    splBody->setOrientation(Qt::Vertical);
    splBody->addWidget(detail);
    // The edit form is created once here with this window as owner, and the base class opens it
    // for edits.
    setRootSetForm(new TfrmAfficheEdit(this));
}

bool TfrmAfficheInfo::mayChange(const QString& refusal)
{
    // With no row, or a row without AfficheNo, the refusal is silent: no message is shown.
    if (!dtsBaseData->active() || dtsBaseData->isEmpty() || dtsBaseData->value(QStringLiteral("AfficheNo")).isNull())
        return false;
    // The row's poster number is compared with the current user's number and code by
    // MayChangeBulletin; a failure shows the caller's refusal.
    if (office::MayChangeBulletin(dtsBaseData->value(QStringLiteral("AfficheManNo")).toString(), Ctx.CurUserNo,
                                  Ctx.CurUserCode))
        return true;
    ShowInfoMsg(refusal);
    return false;
}

void TfrmAfficheInfo::bEditExecute()
{
    // The base edit runs only after the check passes, so a refused user never enters the edit
    // form.
    if (mayChange(tx("只有公告人本人才可以修改！", "only the person who proclaimed can modify it!")))
        TfrmRootBaseInfo::bEditExecute();
}

void TfrmAfficheInfo::bDeleteOrderExecute()
{
    // Deletion follows the same check, with its own refusal text.
    if (mayChange(tx("只有公告人本人才可以删除！", "only the person who proclaimed can delete it!")))
        TfrmRootBaseInfo::bDeleteOrderExecute();
}
