/*
 * Record dialogs for shops (QTShop) and counters (QTShopTem). Each table has a list window that
 * hands an edit dialog to TfrmRootBaseInfo and a picker that holds an edit dialog of its own. Each
 * edit dialog saves through SaveWithPattern with a check of its required columns and a message for
 * a duplicate code. The shop dialog can add a warehouse on the spot through AddThroughDialog; it
 * then reloads the warehouse lookup and puts the highest StoreNo into the shop's row.
 */
#include "records/frontdesk/ShopInfo.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "records/frontdesk/FrontDeskForms.h"
#include "records/frontdesk/FrontDeskRules.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

HV_WINDOW(TfrmShopInfo, "frmShopInfo", WindowOpenMode::MdiChild, "frmShopInfo", "NQTShop");
HV_WINDOW(TfrmShopInfoEdit, "frmShopInfoEdit", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSelectQTShop, "frmSelectQTShop", WindowOpenMode::Modal, "frmShopInfo", "");
HV_WINDOW(TfrmShopTemInfo, "frmShopTemInfo", WindowOpenMode::MdiChild, "frmShopTemInfo", "NQTShopTem");
HV_WINDOW(TfrmShopTemEdit, "frmShopTemEdit", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSelectShopTem, "frmSelectShopTem", WindowOpenMode::Modal, "frmShopTemInfo", "");

// Opens Dialog as an empty add dialog on Table, keyed by Key. Its base SQL is the query named by
// DataNo with the condition 1=2, so no stored row loads; the key is cleared and intEdit is set to
// 1, the mode in which these dialogs' IniForm appends a new row. It does nothing if Dialog is not
// a TfrmRootSet.
void AddThroughDialog(QWidget* Owner, const char* Dialog, const char* Table, const char* Key, const char* DataNo)
{
    std::unique_ptr<QWidget> made(WindowCatalogue::createRequired(QString::fromLatin1(Dialog), Owner));
    auto* dialog = qobject_cast<TfrmRootSet*>(made.get());
    if (!dialog)
        return;
    QString sql;
    GetDataSQL(QString::fromLatin1(DataNo), sql);
    dialog->strTableName = QString::fromLatin1(Table);
    dialog->strTableKey = QString::fromLatin1(Key);
    dialog->strKeyValue.clear();
    dialog->strBaseSQL = FormatSQL(sql, QStringLiteral("1=2"));
    dialog->intEdit = 1;
    dialog->exec();
}

// ---- shop ---------------------------------------------------------------------------------

TfrmShopInfoEdit::TfrmShopInfoEdit(QWidget* owner) : TfrmRootSet(owner, QStringLiteral("frmShopInfoEdit"))
{
    setWindowTitle(tx("零售店资料编辑", "Shop Info edit"));
    BoundForm form(pnlBody, *dtsBaseInfo);
    suidbShopCode = form.edit("suidbShopCode", "ShopCode", tx("店代码", "Shop code"));
    suidbShopNAme = form.edit("suidbShopNAme", "ShopNAme", tx("店名称", "Shop name"));
    suidbStore = form.lookup("suidbStore", "StoreNo", tx("店仓库", "Shop warehouse"));
    btStoreName = form.button("btStoreName", tx("新增", "New"));
    suidbMemo = form.edit("suidbMemo", "Memo", tx("备  注", "Memo"));
    NotCopiedFields = {QStringLiteral("DownLogNo")};
    connect(btStoreName, &QPushButton::clicked, this, [this] { Guarded([this] { btStoreNameClick(); }); });
}

// Refills the warehouse lookup ordered by StoreNo; called on opening, by AddData and after a
// warehouse is added.
void TfrmShopInfoEdit::loadStores()
{
    FillLookup(suidbStore, QStringLiteral("SELECT * FROM JBStore ORDER BY StoreNo"), QStringLiteral("StoreNo"),
               QStringLiteral("StoreName"));
}

void TfrmShopInfoEdit::IniForm()
{
    TfrmRootSet::IniForm();
    // In add mode (1) an empty row is appended for the new shop.
    if (intEdit == 1)
        dtsBaseInfo->append();
    loadStores();
}

void TfrmShopInfoEdit::AddData()
{
    TfrmRootSet::AddData();
    loadStores();
}

void TfrmShopInfoEdit::btStoreNameClick()
{
    // In mode 3 the button does nothing.
    if (intEdit == 3)
        return;
    AddThroughDialog(this, "frmStoreEdit", "JBStore", "StoreNo", "SQLStore");
    loadStores();
    // The highest StoreNo is written into the shop's row as the warehouse just added. With no
    // warehouse, or no shop row, nothing is written, and the lookup's link is refreshed so the
    // combo shows the new value.
    const QVariant last = Db().scalar(QStringLiteral("SELECT StoreNo FROM JBStore ORDER BY StoreNo DESC LIMIT 1"));
    if (last.isValid() && !dtsBaseInfo->isEmpty()) {
        SetColumn(*dtsBaseInfo, QStringLiteral("StoreNo"), last);
        if (DataLink* link = DataLink::of(suidbStore))
            link->refresh();
    }
}

void TfrmShopInfoEdit::suibtSaveClick()
{
    SaveWithPattern(
        [this] {
            // Only ShopCode goes through FirstMissing. ShopName and StoreNo are checked afterwards
            // by trimmed text, in the order code, length, name and then warehouse.
            const std::vector<RequiredField> required{
                {"ShopCode", tx("店代码不能为空", "The code can not be empty!")},
            };
            QWidget* focus = nullptr;
            QString message;
            if (FirstMissing(*dtsBaseInfo, required)) {
                message = required[0].message;
                focus = suidbShopCode;
            } else if (!Build::english() && ColumnText(*dtsBaseInfo, QStringLiteral("ShopCode")).size() > 8) {
                message = QStringLiteral("店代码长度不能大于8");
                focus = suidbShopCode;
            } else if (ColumnText(*dtsBaseInfo, QStringLiteral("ShopName")).isEmpty()) {
                message = tx("店名称不能为空", "The name can not be empty!");
                focus = suidbShopNAme;
            } else if (ColumnText(*dtsBaseInfo, QStringLiteral("StoreNo")).isEmpty()) {
                message = tx("店仓库不能为空", "The Shop warehouse can not be empty!");
                focus = suidbStore;
            }
            // No failure set focus, so the save may go on; otherwise the first failure's message
            // is shown and its field gets the focus.
            if (!focus)
                return true;
            ShowInfoMsg(message);
            focus->setFocus();
            return false;
        },
        tx("保存失败，已存在相同编号", "saving data has failed. The same code exists!"), suidbShopCode);
}

TfrmShopInfo::TfrmShopInfo(QWidget* parent) : TfrmRootBaseInfo(parent, QStringLiteral("frmShopInfo"))
{
    setWindowTitle(tx("零售店资料", "Shop info"));
    strMDataSQL = QStringLiteral("SQLShopInfo");
    strMTableName = QStringLiteral("QTShop");
    strBTableKey = QStringLiteral("ShopNo");
    // The list window edits its rows through this dialog.
    setRootSetForm(new TfrmShopInfoEdit(this));
}

TfrmSelectQTShop::TfrmSelectQTShop(QWidget* owner) : TfrmSelect(owner, QStringLiteral("frmSelectQTShop"))
{
    setWindowTitle(QStringLiteral("选择零售店"));
    SetEnglishLogName(QStringLiteral("Choose shop"));
    strMDataSQL = QStringLiteral("SQLSelectQTShop");
    strMTableName = QStringLiteral("QTShop");
    strRightModuleNo = QStringLiteral("frmShopInfo");
    strTableKey = QStringLiteral("ShopNo");
    strCodeFieldName = QStringLiteral("ShopCode");
    strNameFieldName = QStringLiteral("ShopNAme");
    // The picker gets its own edit dialog, separate from the list window's.
    frmSRootSet = new TfrmShopInfoEdit(this);
}

// ---- counter ---------------------------------------------------------------------------------

TfrmShopTemEdit::TfrmShopTemEdit(QWidget* owner) : TfrmRootSet(owner, QStringLiteral("frmShopTemEdit"))
{
    setWindowTitle(tx("柜组资料编辑", "Shelves  data edit"));
    BoundForm form(pnlBody, *dtsBaseInfo);
    suidbShopTemCode = form.edit("suidbShopTemCode", "ShopTemCode", tx("柜组代码", "Shelves code"));
    suidbShopTemNAme = form.edit("suidbShopTemNAme", "ShopTemName", tx("柜组名称", "Shelves name"));
    suidbShop = form.lookup("suidbShop", "ShopNo", tx("所属零售店", "Shop"));
    NotCopiedFields = {QStringLiteral("DownLogNo")};
}

void TfrmShopTemEdit::IniForm()
{
    TfrmRootSet::IniForm();
    if (intEdit == 1)
        dtsBaseInfo->append();
    FillLookup(suidbShop, QStringLiteral("SELECT * FROM QTShop ORDER BY ShopNo"), QStringLiteral("ShopNo"),
               QStringLiteral("ShopName"));
}

void TfrmShopTemEdit::suibtSaveClick()
{
    SaveWithPattern(
        [this] {
            // The order of this list decides which message a row missing several columns gets, and
            // the focus below follows it.
            const std::vector<RequiredField> required{
                {"ShopTemCode", tx("柜组代码不能为空", "The code can not be empty!")},
                {"ShopTemName", tx("柜组名称不能为空", "The name can not be empty!")},
                {"ShopNo", tx("所属店不能为空", "The shop can not be empty!")},
            };
            const RequiredField* missing = FirstMissing(*dtsBaseInfo, required);
            if (!missing)
                return true;
            ShowInfoMsg(missing->message);
            // The match is by address within required, so the order of its entries and the order
            // of these widgets must stay in step.
            QWidget* focus = missing == &required[0]   ? static_cast<QWidget*>(suidbShopTemCode)
                             : missing == &required[1] ? static_cast<QWidget*>(suidbShopTemNAme)
                                                       : static_cast<QWidget*>(suidbShop);
            focus->setFocus();
            return false;
        },
        tx("保存失败，已存在相同编号", "Saving the data has failed , The same code and bar code and name exists ."),
        suidbShopTemCode);
}

TfrmShopTemInfo::TfrmShopTemInfo(QWidget* parent) : TfrmRootBaseInfo(parent, QStringLiteral("frmShopTemInfo"))
{
    setWindowTitle(tx("柜组资料", "Shelves  data"));
    strMDataSQL = QStringLiteral("SQLShopTemInfo");
    strMTableName = QStringLiteral("QTShopTem");
    strBTableKey = QStringLiteral("ShopTemNo");
    setRootSetForm(new TfrmShopTemEdit(this));
}

TfrmSelectShopTem::TfrmSelectShopTem(QWidget* owner) : TfrmSelect(owner, QStringLiteral("frmSelectShopTem"))
{
    setWindowTitle(tx("选择柜组", "Choose shelves"));
    strMDataSQL = QStringLiteral("SQLSelectShopTem");
    strMTableName = QStringLiteral("QTShopTem");
    strRightModuleNo = QStringLiteral("frmShopTemInfo");
    strTableKey = QStringLiteral("ShopTemNo");
    strCodeFieldName = QStringLiteral("ShopTemCode");
    strNameFieldName = QStringLiteral("ShopTemName");
    frmSRootSet = new TfrmShopTemEdit(this);
}
