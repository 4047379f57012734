/*
 * Dialog that creates an account set and edits a set's options, on two pages whose tab bar is
 * hidden so that only code switches between them. The first page checks the names, creates the
 * database from the chosen template and registers it through CreateAccountSet, then offers the
 * options page. The options page reads one AccountInfo row into dtsAccountInfo. Check boxes and
 * number edits are bound to its fields, while the combo boxes and price radio groups are copied in
 * by openOptions and copied back by suibtOKClick. Registry work goes through m_registry, the
 * dialog's own connection, which FormShow opens on the registry of the given server or of the
 * shared connection.
 */
#include "shell/accounts/CreateAccount.h"
#include "core/windows/WindowCatalogue.h"
#include "core/accountsets/AccountTemplate.h"
#include "core/data/DataModule.h"
#include "core/windows/ProgressForm.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "shell/accounts/AccountSets.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

HV_WINDOW(TfrmCreateAccount, "frmCreateAccount", WindowOpenMode::Modal, "", "");

namespace {

// A radio group of four price types, values 0 to 3, with the multiplier
// edit beside the last item.
QGroupBox* priceGroup(QWidget* page, const char* name, const QString& caption, const QStringList& items,
                      QButtonGroup*& group, QLineEdit*& factor, const char* factorName)
{
    auto* box = Named<QGroupBox>(page, name, caption);
    auto* v = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    // Button ids equal list positions, so checkedId is the stored price type: the fourth item, for
    // example, is id 3 and is named suirgSGetPriceType_3.
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items[i], box);
        r->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
        group->addButton(r, i);
        // Every item but the last stacks vertically; the last shares a row with the factor edit,
        // which is created only there, so an empty list leaves factor untouched.
        if (i < items.size() - 1) {
            v->addWidget(r);
            continue;
        }
        auto* row = new QHBoxLayout;
        row->addWidget(r);
        factor = Named<QLineEdit>(box, factorName);
        factor->setMaximumWidth(80);
        row->addWidget(factor);
        row->addStretch(1);
        v->addLayout(row);
    }
    return box;
}

} // namespace

TfrmCreateAccount::TfrmCreateAccount(QWidget* parent, Connection* server)
    : TfrmRootDialog(parent, QStringLiteral("frmCreateAccount")), m_server(server),
      m_registry(std::make_unique<Connection>(QStringLiteral("registry")))
{
    // m_registry starts as a separate named connection and stays closed until FormShow opens it.
    setWindowTitle(tx("帐套选项", "Account-book options"));
    PageControl1 = Named<QTabWidget>(suiForm1, "PageControl1");
    PageControl1->tabBar()->hide();
    body()->addWidget(PageControl1);

    // page 0: a new set
    auto* create = Named<QWidget>(PageControl1, "tbsCreate");
    {
        auto* v = new QVBoxLayout(create);
        auto* form = new QFormLayout;
        suiedtAccountName =
            FormRow(form, tx("帐套名称", "Account name"), Named<QLineEdit>(create, "suiedtAccountName"));
        suiedtDBName = FormRow(form, tx("数据库名", "Database name"), Named<QLineEdit>(create, "suiedtDBName"));
        v->addLayout(form);
        auto* kinds = new QHBoxLayout;
        suichkEmpty = Named<QRadioButton>(create, "suichkEmpty", tx("正式数据", "Formal data"));
        suichkDemo = Named<QRadioButton>(create, "suichkDemo", tx("演示数据", "Demo data"));
        // Formal data is the default kind; suibtNextClick reads only suichkEmpty to pick the
        // template.
        suichkEmpty->setChecked(true);
        kinds->addWidget(suichkEmpty);
        kinds->addWidget(suichkDemo);
        kinds->addStretch(1);
        v->addLayout(kinds);
        v->addStretch(1);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        suibtNext = AccountButton(create, "suibtNext", tx("下一步", "Next"), row, [this] { suibtNextClick(); });
        suibtCancel = AccountButton(create, "suibtCancel", tx("取消", "Cancel"), row, [this] { Close(); });
        v->addLayout(row);
    }
    PageControl1->addTab(create, tx("创建帐套", "Create"));

    // page 1: the options of a set
    dtsAccountInfo = new DataSet(this);
    dtsAccountInfo->setObjectName(QStringLiteral("dtsAccountInfo"));
    auto* options = Named<QWidget>(PageControl1, "tbsOptions");
    {
        auto* v = new QVBoxLayout(options);
        // Check boxes go straight to their dtsAccountInfo field through DataLink, so posting the
        // row carries their state without further copying.
        auto check = [&](const char* name, const QString& caption, const char* field) {
            auto* c = Named<QCheckBox>(options, name, caption);
            DataLink::bind(c, *dtsAccountInfo, QString::fromLatin1(field), 1, 0);
            return c;
        };
        auto* checks = new QGridLayout;
        suichkMinusStorage = check("suichkMinusStorage", tx("允许负库存", "Allow negative stock"), "MinusStorage");
        suichkUnderCostSale =
            check("suichkUnderCostSale", tx("允许低于成本销售", "Allow sales below cost"), "UnderCostSale");
        suichkPrintPrivew = check("suichkPrintPrivew", tx("打印单前需预览", "Preview before printing"), "PrintPrivew");
        suichkUseOA = check("suichkUseOA", tx("启用OA信息管理", "Use office messages"), "USeOA");
        checks->addWidget(suichkMinusStorage, 0, 0);
        checks->addWidget(suichkUnderCostSale, 0, 1);
        checks->addWidget(suichkPrintPrivew, 1, 0);
        checks->addWidget(suichkUseOA, 1, 1);
        v->addLayout(checks);

        auto* numbering = new QHBoxLayout;
        numbering->addWidget(new QLabel(tx("取单号方式", "Numbering"), options));
        suicmbGetBillType = Named<QComboBox>(options, "suicmbGetBillType");
        suicmbGetBillType->addItems({tx("日期+流水型", "Date + counter"), tx("流水线型", "Running counter")});
        numbering->addWidget(suicmbGetBillType);
        lblOrderNoLength = Named<QLabel>(options, "lblOrderNoLength", tx("流水号长度", "Counter length"));
        suiedtOrderNoLength = Named<QLineEdit>(options, "suiedtOrderNoLength");
        suiedtOrderNoLength->setMaximumWidth(60);
        DataLink::bind(suiedtOrderNoLength, *dtsAccountInfo, QStringLiteral("OrderNoLength"));
        numbering->addWidget(lblOrderNoLength);
        numbering->addWidget(suiedtOrderNoLength);
        numbering->addStretch(1);
        v->addLayout(numbering);
        // The counter-length label and edit show only for running-counter numbering (index 1);
        // openOptions sets the same visibility when it loads a row.
        connect(suicmbGetBillType, &QComboBox::currentIndexChanged, this, [this](int i) {
            lblOrderNoLength->setVisible(i == 1);
            suiedtOrderNoLength->setVisible(i == 1);
        });

        auto* prices = new QHBoxLayout;
        // The sales group carries CPriceY and the purchase group CPriceX; both edits are bound to
        // their fields, while the chosen radio button is not bound.
        suirgSGetPriceType = priceGroup(options, "suirgSGetPriceType", tx("销售取价方式", "Sales price"),
                                        {tx("销售参考价", "Reference price"), tx("客户最近销售价", "Client's last price"),
                                         tx("客户级别价格", "Client's level price"), tx("成本价乘", "Cost price x")},
                                        grpSGetPriceType, suiedtCPriceY, "suiedtCPriceY");
        suirgBuyPriceType = priceGroup(options, "suirgBuyPriceType", tx("进货取价方式", "Purchase price"),
                                       {tx("进货参考价", "Reference price"), tx("供应商最近进价", "Supplier's last price"),
                                        tx("供应商级别价格", "Supplier's level price"), tx("成本价乘", "Cost price x")},
                                       grpBuyPriceType, suiedtCPriceX, "suiedtCPriceX");
        DataLink::bind(suiedtCPriceY, *dtsAccountInfo, QStringLiteral("CPriceY"));
        DataLink::bind(suiedtCPriceX, *dtsAccountInfo, QStringLiteral("CPriceX"));
        prices->addWidget(suirgSGetPriceType);
        prices->addWidget(suirgBuyPriceType);
        v->addLayout(prices);

        // Kept on the page but not shown.
        suicmbStorageCountType = Named<QComboBox>(options, "suicmbStorageCountType");
        // This hidden combo still gets its loaded index written back on OK, so a stored value of 0
        // to 3 is saved unchanged.
        suicmbStorageCountType->addItems({tx("加权平均", "Weighted average"), tx("先进先出", "FIFO"),
                                          tx("后进先出", "LIFO"), tx("最后进价", "Last purchase price")});
        suichkBirthAlarm = check("suichkBirthAlarm", tx("客户生日提醒", "Client birthday reminder"), "BirthAlarm");
        suiedtAlarmBeforeDay = Named<QLineEdit>(options, "suiedtAlarmBeforeDay");
        DataLink::bind(suiedtAlarmBeforeDay, *dtsAccountInfo, QStringLiteral("AlarmBeforeDay"));
        // The POS flag is bound like the other boxes but stays hidden, here and again in FormShow.
        suichkPosFlag = Named<QCheckBox>(options, "suichkPosFlag", tx("该帐套为pos帐套", "POS account book"));
        DataLink::bind(suichkPosFlag, *dtsAccountInfo, QStringLiteral("PosFlag"), 1, 0);
        for (QWidget* w : {static_cast<QWidget*>(suicmbStorageCountType), static_cast<QWidget*>(suichkBirthAlarm),
                           static_cast<QWidget*>(suiedtAlarmBeforeDay), static_cast<QWidget*>(suichkPosFlag)})
            w->hide();

        v->addStretch(1);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        suibtOK = AccountButton(options, "suibtOK", tx("确定", "OK"), row, [this] { suibtOKClick(); });
        suibtOptCancel = AccountButton(options, "suibtOptCancel", tx("取消", "Cancel"), row, [this] { Close(); });
        v->addLayout(row);
    }
    PageControl1->addTab(options, tx("帐套选项", "Options"));
}

TfrmCreateAccount::~TfrmCreateAccount() = default;

void TfrmCreateAccount::FormShow()
{
    // The registry is opened once per dialog: on m_server when one was given, otherwise on the
    // shared connection if the data module exists; with neither open it stays closed.
    if (!m_registry->isOpen()) {
        const Connection* base = m_server ? m_server : (DMFM ? &Db() : nullptr);
        if (base && base->isOpen())
            OpenRegistry(*m_registry, *base);
    }
    TfrmRootDialog::FormShow();
    AccountName.clear();
    DBName.clear();
    suichkPosFlag->hide();
    // With a set open only an administrator may create sets or change
    // options; before the first login anybody may.
    if (Ctx.CurDBName.isEmpty())
        return;
    bool admin = false;
    // A failed rights query counts as not being an administrator.
    try {
        admin = IsSysUser(Ctx.CurUserCode);
    } catch (const DbError&) {
        admin = false;
    }
    if (!admin) {
        ShowInfoMsg(tx("对不起，只有系统管理员才有该权限！", "Sorry, only the administrator may do this!"));
        // PostClose ends the already shown dialog after the message.
        PostClose();
    }
}

void TfrmCreateAccount::IniForm()
{
    TfrmRootDialog::IniForm();
    // When the dialog opens straight on the options page, it loads the row of the set now in use
    // by its AccountNo; on the creation page nothing is loaded.
    if (PageControl1->currentIndex() == 1)
        openOptions("AccountNo", Ctx.CurAccountNo);
}

void TfrmCreateAccount::openOptions(const char* keyField, const QVariant& value)
{
    try {
        // keyField is pasted into the SQL text and is one of the dialog's own column names; the
        // value is bound.
        dtsAccountInfo->open(
            QStringLiteral("SELECT * FROM AccountInfo WHERE %1 = ?").arg(QLatin1String(keyField)), {value},
            m_registry.get());
    } catch (const DbError& e) {
        // On a query error the dataset is closed and the widgets keep what they showed, so OK then
        // only closes the dialog.
        dtsAccountInfo->close();
        ShowErrorMsg(tx("原因：", "Reason:") + e.message());
        return;
    }
    auto index = [this](const char* field) {
        return dtsAccountInfo->isEmpty() ? 0 : dtsAccountInfo->fieldByName(QLatin1String(field)).asInteger();
    };
    suicmbStorageCountType->setCurrentIndex(index("StorageCountType"));
    suicmbGetBillType->setCurrentIndex(index("GetBillType"));
    const bool serial = suicmbGetBillType->currentIndex() == 1;
    lblOrderNoLength->setVisible(serial);
    suiedtOrderNoLength->setVisible(serial);
    // button returns null for an id outside 0 to 3, so a stored SGetPriceType of 5, for example,
    // leaves the radio group as it was.
    if (QAbstractButton* b = grpSGetPriceType->button(index("SGetPriceType")))
        b->setChecked(true);
    if (QAbstractButton* b = grpBuyPriceType->button(index("BuyPriceType")))
        b->setChecked(true);
}

void TfrmCreateAccount::suibtOKClick()
{
    // Without a loaded row (the query failed, never ran, or matched nothing), OK only closes.
    if (!dtsAccountInfo->active() || dtsAccountInfo->isEmpty()) {
        Close();
        return;
    }
    DataSet& ds = *dtsAccountInfo;
    ds.edit();
    ds.setValue(QStringLiteral("StorageCountType"), suicmbStorageCountType->currentIndex());
    ds.setValue(QStringLiteral("GetBillType"), suicmbGetBillType->currentIndex());
    // checkedId is -1 while no button is checked; the field then keeps its stored value.
    if (grpSGetPriceType->checkedId() >= 0)
        ds.setValue(QStringLiteral("SGetPriceType"), grpSGetPriceType->checkedId());
    if (grpBuyPriceType->checkedId() >= 0)
        ds.setValue(QStringLiteral("BuyPriceType"), grpBuyPriceType->checkedId());
    try {
        // post commits the edits, bound widgets included, into the dataset; updateBatch then sends
        // the row to AccountInfo on the registry connection, keyed by AccountNo.
        ds.post();
        ds.updateBatch(QStringLiteral("AccountInfo"), {QStringLiteral("AccountNo")}, m_registry.get());
    } catch (const DbError& e) {
        ShowErrorMsg(tx("原因：", "Reason:") + e.message());
        return;
    } catch (const DataSetError& e) {
        // A dataset error is shown and, like a database error, keeps the dialog open.
        ShowErrorMsg(e.message());
        return;
    }
    // The working context follows only when these are the open set's
    // options; a set just created is not open until somebody logs in to it.
    const bool current = !Ctx.CurDBName.isEmpty()
        && ds.fieldByName(QStringLiteral("AccountNo")).asInteger() == Ctx.CurAccountNo
        && ds.fieldByName(QStringLiteral("DBName")).asString().compare(Ctx.CurDBName, Qt::CaseInsensitive) == 0;
    // withUseOA false leaves Ctx.USeOA as it was.
    if (current)
        GetAccountSet(ds, Ctx, false);
    Close();
}

// ---- creation ------------------------------------------------------------------

bool TfrmCreateAccount::CheckAccount(const QString& Name, const QString& DbName)
{
    auto refuse = [](QLineEdit* field, const QString& text) {
        ShowInfoMsg(text);
        field->setFocus();
        return false;
    };
    // Checks stop at the first refusal, in this order: empty names, a database name starting with
    // Demo (case-sensitive, so demo_a passes), a leading digit, the IsValidDbName rule, then
    // either name already in the registry.
    if (Name.isEmpty())
        return refuse(suiedtAccountName, tx("帐套名不能为空", "The account-book name can not be empty !"));
    if (DbName.isEmpty())
        return refuse(suiedtDBName, tx("数据名不能为空", "The database name can not be empty !"));
    if (DbName.startsWith(QLatin1String("Demo")))
        return refuse(suiedtDBName, tx("数据库名前四位不能为Demo", "the name of  database name can not include Demo"));
    // DbName is known to be non-empty here, so DbName[0] is valid; this refusal also selects the
    // text before focusing.
    if (DbName[0] >= QLatin1Char('0') && DbName[0] <= QLatin1Char('9')) {
        prompt::show(prompt::Icon::Information, tx("提示", "Hint"),
                     tx("数据库名的第一个字符不能为数字!  ",
                        "The first letter of the accout name and database name should be letter!  "));
        suiedtDBName->selectAll();
        suiedtDBName->setFocus();
        return false;
    }
    if (!IsValidDbName(DbName))
        return refuse(suiedtDBName, tx("数据库名只能由字母、数字和下划线组成，最长63个字符！",
                                       "The database name may hold only letters, digits and underscores, at most 63 "
                                       "characters!"));
    try {
        if (AccountRegistered(*m_registry, "AccountName", Name))
            return refuse(suiedtAccountName,
                          tx("已存在相同的帐套名", "The same name of account book or database name  exist!"));
        if (AccountRegistered(*m_registry, "DBName", DbName))
            return refuse(suiedtDBName,
                          tx("已存在相同的数据名", "The same name of account book or Database Name Name exist!"));
    } catch (const DbError& e) {
        // Any other database error leaves CheckAccount and reaches the button guard of the caller.
        if (!e.invalidText()) // the database name is plain by now: the account name holds it
            throw;
        return refuse(suiedtAccountName, e.message());
    }
    return true;
}

bool TfrmCreateAccount::insetToAccount(const QString& AccountName, const QString& DBName, const QString& SqlPath,
                                       bool demoBooks)
{
    // Registers on m_registry's server; a demo set gets its POS and office-message flags set.
    return UpdateAccountInp(*m_registry, AccountName, DBName, SqlPath, demoBooks);
}

void TfrmCreateAccount::suibtNextClick()
{
    // Surrounding spaces are trimmed before checking, so the trimmed names are the ones stored.
    const QString name = suiedtAccountName->text().trimmed();
    const QString db = suiedtDBName->text().trimmed();
    if (!CheckAccount(name, db))
        return;
    const bool empty = suichkEmpty->isChecked();
    // The template file in the program folder is checked before anything is created: Norb.sql for
    // the formal kind, yszt.sql for the demo kind.
    const QString file = ProgramFolder() + (empty ? QStringLiteral("/Data/Norb.sql") : QStringLiteral("/Data/yszt.sql"));
    if (!QFile::exists(file)) {
        ShowErrorMsg(tx("NORB.dat文件不存在", "NORB.dat file not Exist"));
        return;
    }
    bool created = false;
    {
        // The progress form lives only in this block, so it is gone before the success prompt.
        TfrmProgressForm progress(this);
        progress.show();
        progress.ProgressStep(20);
        // The data path comes from the registry's server, which may differ from the shared
        // connection's.
        const QString path = ServerDataPath(*m_registry);
        try {
            // ProgressStep is called with 20 before creation, with 20 inside the registration
            // callback (once the database and any demo books exist), and with 50 after.
            created = CreateAccountSet(*m_registry, db, empty ? AccountTemplate::Empty : AccountTemplate::Demo, [&] {
                progress.ProgressStep(20);
                return insetToAccount(name, db, path, !empty);
            });
            progress.ProgressStep(50);
        } catch (const DbError& e) {
            // CreateAccountSet has already tried to drop any database it made past the creation
            // step, so only the message remains.
            prompt::show(prompt::Icon::Error, QString(),
                         tx("创建帐套失败！原因：", "Setting up the account book has failed!The reason:") + e.message());
            return;
        }
    }
    // created is false when the registration returned false; the new database has then been
    // dropped.
    if (!created)
        return;
    AccountName = name;
    DBName = db;
    // Declining the options closes the dialog; the new set stays registered as inserted.
    if (!prompt::yesNo(tx("提示", "Hint"),
                       tx("创建帐套成功！\n\r是否设置该帐套参数选项目？",
                          "Congratulations! Saving the account book has succeeded.\n\rDo you set the Account-book "
                          "parameters?"))) {
        Close();
        return;
    }
    // Accepting switches to the options page and loads the new row by its database name, since its
    // AccountNo was assigned inside the insert.
    PageControl1->setCurrentIndex(1);
    openOptions("DBName", db);
}
