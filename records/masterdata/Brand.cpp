/*
 * Builds the brand record dialog and the brand list on JBBrand. The dialog binds nine line edits,
 * a memo and a stop checkbox to fields of dtsBaseInfo. Saving checks the code and the name, then
 * SaveWithPattern takes over the write and the duplicate-code message. The list hands the dialog
 * to its base through setRootSetForm.
 */
#include "records/masterdata/Brand.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

HV_WINDOW(TfrmBrandInfo, "frmBrandInfo", WindowOpenMode::MdiChild, "frmBrandInfo", "N30");
HV_WINDOW(TfrmBrandEdit, "frmBrandEdit", WindowOpenMode::Inner, "", "");

TfrmBrandEdit::TfrmBrandEdit(QWidget* owner) : TfrmRootSet(owner, QStringLiteral("frmBrandEdit"))
{
    setWindowTitle(QStringLiteral("品牌资料编辑"));
    SetEnglishLogName(QStringLiteral("Brand Edit"));
    auto* form = new QFormLayout(pnlBody);
    // The lambda captures form by reference; it is only called inside the constructor, while form
    // is alive.
    auto edit = [&](const char* name, const QString& caption) {
        return FormRow(form, caption, Named<QLineEdit>(pnlBody, name));
    };
    suiedtBrandCode = edit("suiedtBrandCode", tx("品牌编号", "Brand code"));
    suiedtBrandName = edit("suiedtBrandName", tx("品牌名称", "Brand name"));
    suiedtProduceArea = edit("suiedtProduceArea", tx("产地", "Place of production"));
    suiedtProducerName = edit("suiedtProducerName", tx("生产商", "Producer"));
    suiedtLegName = edit("suiedtLegName", tx("法人代表", "Legal representative"));
    suiedtTelephone = edit("suiedtTelephone", tx("电话", "Telephone"));
    suiedtFax = edit("suiedtFax", tx("传真", "Fax"));
    suiedtEmail = edit("suiedtEmail", QStringLiteral("Email"));
    suiedtUrl = edit("suiedtUrl", tx("网址", "Url"));
    suimemMemo = FormRow(form, tx("备注", "Memo"), Named<QPlainTextEdit>(pnlBody, "suimemMemo"));
    suimemMemo->setFixedHeight(60);
    suichkStopFlag = Named<QCheckBox>(pnlBody, "suichkStopFlag", tx("停用", "Not used"));
    form->addRow(QString(), suichkStopFlag);
    suichkContinue->setText(tx("保留当前数据继续录入", "Go on adding"));
    // Each edit is paired with its field name. The pair order differs from the form order (LegName
    // comes after Fax), which does not affect binding.
    for (auto [edit, field] : {std::pair{suiedtBrandCode, "BrandCode"}, {suiedtBrandName, "BrandName"},
                               {suiedtProduceArea, "ProduceArea"}, {suiedtProducerName, "ProducerName"},
                               {suiedtTelephone, "Telephone"}, {suiedtFax, "Fax"}, {suiedtLegName, "LegName"},
                               {suiedtEmail, "Email"}, {suiedtUrl, "Url"}})
        DataLink::bind(edit, *dtsBaseInfo, QString::fromLatin1(field));
    DataLink::bind(suimemMemo, *dtsBaseInfo, QStringLiteral("Memo"));
    DataLink::bind(suichkStopFlag, *dtsBaseInfo, QStringLiteral("StopFlag"));
}

void TfrmBrandEdit::suibtSaveClick()
{
    SaveWithPattern(
        [this] {
            // The trimmed text is checked, so a code of spaces alone counts as empty.
            if (suiedtBrandCode->text().trimmed().isEmpty()) {
                ShowInfoMsg(tx("品牌编号不能为空", "The code of brand can not be empty!"));
                suiedtBrandCode->setFocus();
                return false;
            }
            if (suiedtBrandName->text().trimmed().isEmpty()) {
                ShowInfoMsg(tx("品牌名称不能为空", "The name of brand can not be empty!"));
                suiedtBrandName->setFocus();
                return false;
            }
            return true;
        },
        tx("保存失败，已存在相同编号", "saving data has failed. The same code exists!"), suiedtBrandCode);
    // After a save with intEdit 1, go-on-adding checked and the dialog still visible, focus
    // returns to the code so the next brand can be typed.
    if (isVisible() && suichkContinue->isChecked() && intEdit == 1)
        suiedtBrandCode->setFocus();
}

TfrmBrandInfo::TfrmBrandInfo(QWidget* parent) : TfrmRootBaseInfo(parent, QStringLiteral("frmBrandInfo"))
{
    setWindowTitle(tx("品牌资料", "Brand"));
    strMDataSQL = QStringLiteral("SQLBrand");
    strMTableName = QStringLiteral("JBBrand");
    setRootSetForm(new TfrmBrandEdit(this));
}
