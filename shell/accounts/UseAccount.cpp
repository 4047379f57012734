/*
 * A three-page modal wizard takes the operator from a database server, through the account sets
 * listed in its registry, to an operator login; a separate administrator login guards the deletion
 * of a set. Page 0 tests the server and opens a registry session. Page 1 lists the AccountInfo
 * rows and creates, deletes, hides or shows sets. Page 2 checks the operator against JBUser. A
 * chosen set is opened on its own connection with a pending context; only a successful login moves
 * that session into the shared connection and replaces Ctx, and a failure puts both back.
 */
#include "shell/accounts/UseAccount.h"
#include "core/windows/WindowCatalogue.h"
#include "core/accountsets/AccountTemplate.h"
#include "core/data/DataModule.h"
#include "core/accountsets/DbConnect.h"
#include "core/accountsets/DbOperations.h"
#include "core/data/Numbering.h"
#include "core/data/Rights.h"
#include "platform/ui/DefaultBox.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "shell/accounts/AccountSets.h"
#include "shell/accounts/CreateAccount.h"
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

HV_WINDOW(TfrmUseAccount, "frmUseAccount", WindowOpenMode::Modal, "", "");
// The operator login is built by a factory so that the catalogue opens it on the shared
// connection.
HV_WINDOW_MADE(TfrmOpertorLogin, "frmOpertorLogin", WindowOpenMode::Inner, "", "",
               [](QWidget* parent) -> QWidget* { return new TfrmOpertorLogin(parent, Db()); });

namespace {

// Room a grid cell leaves on each side of its text.
constexpr int kCellPadding = 6;

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// Puts the shared connection on p's database. On the same server and login
// the old session stays until the new one is open.
bool moveShared(const ConnectParams& p)
{
    Connection& db = Db();
    const ConnectParams& cur = db.params();
    // For example, the same host, port, user and password with a different database switch the
    // open session in place. Any other difference opens a new session with p.
    if (db.isOpen() && cur.host == p.host && cur.port == p.port && cur.user == p.user && cur.password == p.password)
        return db.switchDatabase(p.database);
    return db.open(p);
}

QString reasonText(const DbError& e) { return tx("原因：", "Reason:") + e.message(); }

} // namespace

// ---- TfrmUseAccount ----------------------------------------------------------

TfrmUseAccount::TfrmUseAccount(QWidget* parent)
    : TfrmRootSui(parent, QStringLiteral("frmUseAccount")),
      m_ownRegistry(std::make_unique<Connection>(QStringLiteral("registry"))), m_registry(m_ownRegistry.get())
{
    setWindowTitle(tx("系统配置", "System Configuration"));
    SetDialogFrame(this);
    pageControl = Named<QTabWidget>(suiForm1, "pageControl");
    // The tabs are hidden, so pages change only through the wizard's buttons, gotoPage and
    // suiAcNextClick.
    pageControl->tabBar()->hide();
    body()->addWidget(pageControl);

    // page 0: the server
    tbsConnect = Named<QWidget>(pageControl, "tbsConnect");
    {
        auto* v = new QVBoxLayout(tbsConnect);
        auto* form = new QFormLayout;
        suiSerName = FormRow(form, tx("服务器名称", "Server name"), Named<QLineEdit>(tbsConnect, "suiSerName", "."));
        suiSaName = FormRow(form, tx("登录名", "Login name"), Named<QLineEdit>(tbsConnect, "suiSaName", "sa"));
        suiSAPasssword = FormRow(form, tx("密码", "Password"), Named<QLineEdit>(tbsConnect, "suiSAPasssword"));
        // The local server and its login, given: another one typed replaces them.
        SelectsDefault(suiSerName);
        SelectsDefault(suiSaName);
        suiSAPasssword->setEchoMode(QLineEdit::Password);
        v->addLayout(form);
        auto* note = Named<QLabel>(tbsConnect, "lblServerNote",
                                   tx("本系统需要PostgreSQL数据库服务器，服务器名为“.”时使用本机自带的数据库。",
                                      "The system needs a PostgreSQL database server; the server \".\" is the "
                                      "database of this computer."));
        note->setWordWrap(true);
        v->addWidget(note);
        // The download link is the Chinese build's only.
        if (!Build::english()) {
            auto* link = Named<QLabel>(tbsConnect, "lblDownload",
                                       QStringLiteral("<a href=\"https://www.postgresql.org/download/\">下载PostgreSQL数据库</a>"));
            link->setOpenExternalLinks(true);
            v->addWidget(link);
        }
        v->addStretch(1);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        suibtTest = AccountButton(tbsConnect, "suibtTest", tx("测试连接", "Test"), row, [this] { suibtTestClick(); });
        suibtNext = AccountButton(tbsConnect, "suibtNext", tx("下一步", "Next"), row, [this] { suibtNextClick(); });
        suibtCancel = AccountButton(tbsConnect, "suibtCancel", tx("取消", "Cancel"), row, [this] { Close(); });
        v->addLayout(row);
    }
    pageControl->addTab(tbsConnect, tx("服务器", "Server"));

    // page 1: the account sets
    tbsSelectAccount = Named<QWidget>(pageControl, "tbsSelectAccount");
    dtsAccount = new DataSet(this);
    dtsAccount->setObjectName(QStringLiteral("dtsAccount"));
    {
        auto* v = new QVBoxLayout(tbsSelectAccount);
        dbgAccount = Named<DBGrid>(tbsSelectAccount, "dbgAccount");
        dbgAccount->setDataSet(dtsAccount);
        auto col = [](const char* field, const QString& title, int width) {
            DBGrid::Column c;
            c.fieldName = QString::fromLatin1(field);
            c.title = title;
            c.width = width;
            c.readOnly = true;
            return c;
        };
        dbgAccount->addColumn(col("AccountNo", tx("序号", "No."), 50));
        dbgAccount->addColumn(col("AccountName", tx("帐套名称", "Account name"), 130));
        dbgAccount->addColumn(col("DBName", tx("数据库名称", "Database name"), 120));
        dbgAccount->addColumn(col("POSFlag", tx("Pos帐套", "POS"), 60));
        dbgAccount->applyColumns();
        dbgAccount->setReadOnly(true);
        dbgAccount->setRowNumbers(false); // the set's number is the first column
        dbgAccount->setRowSelect(true);
        // A double click on a set acts as Next.
        connect(dbgAccount, &DBGrid::cellDoubleClicked, this, [this] { Guarded([this] { suiAcNextClick(); }); });
        v->addWidget(dbgAccount, 1);
        auto* row = new QHBoxLayout;
        suibtCreate = AccountButton(tbsSelectAccount, "suibtCreate", tx("创建帐套", "Create"), row,
                             [this] { suibtCreateClick(); });
        suibtDelete = AccountButton(tbsSelectAccount, "suibtDelete", tx("删除帐套", "Delete"), row,
                             [this] { suibtDeleteClick(); });
        row->addStretch(1);
        suiAcLast = AccountButton(tbsSelectAccount, "suiAcLast", tx("上一步", "Back"), row, [this] { gotoPage(0); });
        suiAcNext = AccountButton(tbsSelectAccount, "suiAcNext", tx("下一步", "Next"), row, [this] { suiAcNextClick(); });
        suiAcCancel = AccountButton(tbsSelectAccount, "suiAcCancel", tx("取消", "Cancel"), row, [this] { Close(); });
        v->addLayout(row);
    }
    pageControl->addTab(tbsSelectAccount, tx("帐套", "Account books"));

    // page 2: the operator
    tbsLogin = Named<QWidget>(pageControl, "tbsLogin");
    {
        auto* v = new QVBoxLayout(tbsLogin);
        auto* form = new QFormLayout;
        suicmbName = FormRow(form, tx("用户帐号", "User"), Named<QComboBox>(tbsLogin, "suicmbName"));
        suicmbName->setEditable(false);
        suidbPassWord = FormRow(form, tx("密   码", "Password"), Named<QLineEdit>(tbsLogin, "suidbPassWord"));
        suidbPassWord->setEchoMode(QLineEdit::Password);
        v->addLayout(form);
        v->addWidget(Named<QLabel>(tbsLogin, "lblHint",
                                   tx("提示：系统管理员初始密码默认为空",
                                      "Hint: the administrator's initial password is empty")));
        v->addStretch(1);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        suibtLogin = AccountButton(tbsLogin, "suibtLogin", tx("确定", "OK"), row, [this] { suibtLoginClick(); });
        suiLgLast = AccountButton(tbsLogin, "suiLgLast", tx("上一步", "Back"), row, [this] { suiLgLastClick(); });
        suiLgCancel = AccountButton(tbsLogin, "suiLgCancel", tx("取消", "Cancel"), row, [this] { Close(); });
        v->addLayout(row);
        // Tab from the password goes straight to the OK button.
        setTabOrder(suidbPassWord, suibtLogin);
    }
    pageControl->addTab(tbsLogin, tx("登录", "Login"));
    resize(460, 320);
}

TfrmUseAccount::~TfrmUseAccount() = default;

// Resets the login and switch flags and any pending set. It also keeps the hosted name so
// FormClose can restore it when no login happens.
void TfrmUseAccount::FormShow()
{
    Loginflag = false;
    SelectAccountFlag = false;
    m_set.reset();
    m_hostedBefore = Ctx.HostedDBName;
    suicmbName->setEnabled(true);
    const int pos = dbgAccount->findColumn(QStringLiteral("POSFlag"));
    // The POS column is always hidden and the widths are reset on each show, undoing any widening
    // that FitAccountNames did on an earlier show.
    dbgAccount->column(pos).visible = false;
    dbgAccount->column(dbgAccount->findColumn(QStringLiteral("DBName"))).width = 120;
    dbgAccount->column(dbgAccount->findColumn(QStringLiteral("AccountName"))).width = 130;
    dbgAccount->applyColumns();
    // The registry is reached on the server of the shared connection until
    // the server page names another one; at the start the shared connection
    // is on it and serves.
    const bool shared = DMFM && Db().isOpen() && Db().databaseName() == QLatin1String("msdb");
    // For example, with the shared connection on msdb and the own registry closed, the shared one
    // is used. Otherwise the own connection is used, opened from the shared connection's server
    // when that one is open.
    m_registry = shared && !m_ownRegistry->isOpen() ? &Db() : m_ownRegistry.get();
    if (!m_registry->isOpen() && DMFM && Db().isOpen())
        OpenRegistry(*m_registry, Db());
    TfrmRootSui::FormShow();
    CentreOnScreen(this);
}

void TfrmUseAccount::FormClose()
{
    TfrmRootSui::FormClose();
    if (!Loginflag) // a server named on page 0 and left without a login is not the program's
        Ctx.HostedDBName = m_hostedBefore;
    // A chosen set whose session was never adopted is released here.
    m_set.reset();
}

void TfrmUseAccount::IniForm()
{
    TfrmRootSui::IniForm();
    switch (pageControl->currentIndex()) {
    case 1: IniAccountPage(); break;
    case 2: IniOperator(); break;
    default: break;
    }
}

// Leaving page 2 drops the chosen set's session, so setConnection returns the shared connection
// again until a new set is chosen.
void TfrmUseAccount::gotoPage(int page)
{
    pageControl->setCurrentIndex(page);
    if (page != 2)
        m_set.reset();
    IniForm();
}

// Page 2 queries the chosen set while one is pending, else the shared connection.
Connection& TfrmUseAccount::setConnection() { return m_set ? *m_set : Db(); }

// ---- page 0 ------------------------------------------------------------------

void TfrmUseAccount::suibtTestClick()
{
    // This is only a test: nothing is saved and no connection is kept. Every field is trimmed
    // here, and a ServiceError counts as a failure.
    bool ok = false;
    try {
        ok = TestConnection(suiSerName->text().trimmed(), suiSaName->text().trimmed(),
                            suiSAPasssword->text().trimmed(), QString());
    } catch (const ServiceError&) {
        ok = false;
    }
    if (ok)
        ShowInfoMsg(tx("连接成功，你可以进行下一步操作", "Connect success, You can carry out next step!"));
    else
        ShowErrorMsg(tx("连接失败！请确认输入是否正确",
                        "Cannot connect with the appointed server ! Please ensure that the info is right."));
}

void TfrmUseAccount::suibtNextClick()
{
    // The password is trimmed for the test and the connection alike.
    const ServerSettings s{suiSerName->text(), suiSaName->text(), suiSAPasssword->text().trimmed()};
    bool ok = false;
    try {
        ok = TestConnection(s.server, s.user, s.password, QString());
    } catch (const ServiceError&) {
        ok = false;
    }
    if (!ok) {
        ShowErrorMsg(tx("连接失败！请确认输入是否正确",
                        "Cannot connect with the appointed server ! Please ensure that the info is right."));
        return;
    }
    // The settings are written once the test passes and before the registry is opened, so a failed
    // registry open leaves them saved anyway.
    WriteServerSettings(s);
    try {
        // The own registry takes over from the shared one, because page 0 may name another server.
        m_registry = m_ownRegistry.get();
        ok = ConnectDataBase(*m_registry, s.server, s.user, s.password, QStringLiteral("MSDB"));
    } catch (const ServiceError&) {
        ok = false;
    }
    // A hosted name resolves to its own database; the registry is msdb.
    if (ok && m_registry->databaseName() != QLatin1String("msdb"))
        ok = OpenRegistry(*m_registry, *m_registry);
    if (!ok) {
        ShowErrorMsg(tx("与服务器建立连接失败,请重试", "Cannot connect with the appointed server ! Please try again"));
        return;
    }
    // A demo set is created on the registry's server before the list is read.
    CreateDemoAccount(*m_registry);
    gotoPage(1);
}

// ---- page 1 ------------------------------------------------------------------

void TfrmUseAccount::IniAccountPage()
{
    // A hosted name limits the list to that one database and hides Create and Delete.
    const bool hosted = !Ctx.HostedDBName.isEmpty();
    suibtCreate->setVisible(!hosted);
    suibtDelete->setVisible(!hosted);
    try {
        // If the registry cannot be prepared, the page is left with the list closed and an error
        // shown.
        AccountTemplate::ensureRegistry(*m_registry);
    } catch (const DbError& e) {
        dtsAccount->close();
        prompt::show(prompt::Icon::Error, QString(),
                     tx("执行SQL脚本文件错误！原因：", "The SQL sentence has solecism! Reason: ") + e.message());
        return;
    }
    try {
        // Only rows with VersionFlag 3 that are not hidden are listed; a null HideFlag counts as
        // shown.
        QString sql = QStringLiteral("SELECT * FROM AccountInfo WHERE VersionFlag = 3 AND coalesce(HideFlag, 0) = 0");
        QVariantList params;
        if (hosted) {
            sql += QStringLiteral(" AND DBName = ?");
            params << Ctx.HostedDBName;
        }
        // The list is read on the registry connection, not on any set's own session.
        dtsAccount->open(sql + QStringLiteral(" ORDER BY AccountNo"), params, m_registry);
    } catch (const DbError& e) {
        dtsAccount->close();
        ShowErrorMsg(reasonText(e));
        return;
    }
    FitAccountNames();
    if (!dtsAccount->isEmpty()) {
        // The set just created, else the one open, else the one this
        // workstation last logged in to.
        for (const QString& db : {m_created, Ctx.CurDBName, LastAccountDb()})
            if (!db.isEmpty() && dtsAccount->locate(QStringLiteral("DBName"), QVariant(db), true))
                break;
        dbgAccount->setFocus();
        // The selection follows the located record, clamped at row 0, and lands in the name
        // column.
        dbgAccount->setCurrentIndex(dbgAccount->model()->index(qMax(0, dtsAccount->recNo()), 1));
    }
}

void TfrmUseAccount::FitAccountNames()
{
    // Names are chosen by what they say: a longer one than the column's
    // 130 pixels hold is shown whole, not cut.
    DBGrid::Column& column = dbgAccount->column(dbgAccount->findColumn(QStringLiteral("AccountName")));
    const QFontMetrics metrics(dbgAccount->font());
    const int field = dtsAccount->fieldIndex(QStringLiteral("AccountName"));
    int width = 130;
    for (int row = 0; row < dtsAccount->recordCount(); ++row)
        width = qMax(width, metrics.horizontalAdvance(dtsAccount->valueAt(row, field).toString()) + 2 * kCellPadding);
    // The columns are reapplied only when the width actually changed.
    if (width != column.width) {
        column.width = width;
        dbgAccount->applyColumns();
    }
}

void TfrmUseAccount::suiAcNextClick()
{
    if (!dtsAccount->active() || dtsAccount->isEmpty())
        return;
    // The set is opened with the saved server settings, which are the ones page 0 wrote when its
    // Next succeeded.
    const ServerSettings s = ReadServerSettings();
    // The choice is kept aside: the program moves to the set only when an
    // operator has logged in to it.
    WorkingContext pending = Ctx;
    GetAccountSet(*dtsAccount, pending);
    pending.CurServerName = s.server;
    auto conn = std::make_unique<Connection>(QStringLiteral("chosen"));
    bool ok = false;
    try {
        ok = ConnectDataBase(*conn, s.server, s.user, s.password, pending.CurDBName);
    } catch (const ServiceError&) {
        ok = false;
    }
    // A set that cannot be reached keeps the wizard on page 1 and shows no message.
    if (!ok)
        return;
    // The hosted name is taken again from Ctx after GetAccountSet has filled pending.
    pending.HostedDBName = Ctx.HostedDBName;
    m_pending = pending;
    // The new session replaces any earlier chosen one, which the unique_ptr then destroys.
    m_set = std::move(conn);
    pageControl->setCurrentIndex(2);
    IniOperator();
}

void TfrmUseAccount::suibtCreateClick()
{
    {
        // The dialog gets the registry only when it is open. The new set's database name is kept
        // afterwards so the reread list selects it.
        TfrmCreateAccount dlg(this, m_registry->isOpen() ? m_registry : nullptr);
        dlg.PageControl1->setCurrentIndex(0);
        dlg.exec();
        m_created = dlg.DBName;
    }
    IniAccountPage();
}

void TfrmUseAccount::DeleteMSDBRecord(int AccountNo)
{
    m_registry->exec(QStringLiteral("DELETE FROM AccountInfo WHERE AccountNo = ?"), {AccountNo});
}

void TfrmUseAccount::suibtDeleteClick()
{
    if (!dtsAccount->active() || dtsAccount->isEmpty())
        return;
    if (!prompt::yesNo(tx("提示", "Hint"),
                       tx("警告：删除后该帐套的数据将全部丢失\n\r      确实要删除该帐套吗？",
                          "Alarm: Are you sure to delete the Account-book?")))
        return;
    // The number and name are read before the login dialog runs, while the current row is still
    // the chosen one.
    const int accountNo = dtsAccount->fieldByName(QStringLiteral("AccountNo")).asInteger();
    const QString dbName = dtsAccount->fieldByName(QStringLiteral("DBName")).asString();
    const QString failed = tx("删除帐套失败！可能有人正在使用该帐套",
                              "Deleting the account book has failed. The reason: Maybe there is someone using the "
                              "account book.");
    // An administrator of the set to be deleted confirms on its own session;
    // the shared connection stays where it is.
    {
        Connection target(QStringLiteral("delete"));
        ConnectParams p = m_registry->params();
        p.database = dbName;
        // A name that fails IsValidDbName is neither opened nor dropped, and the user sees the
        // same failure message.
        if (!IsValidDbName(dbName) || !target.open(p)) {
            ShowErrorMsg(failed);
            return;
        }
        // TfrmOpertorLogin accepts only a sole administrator of that set. A cancel or a failed
        // check ends the delete with nothing changed.
        TfrmOpertorLogin login(this, target);
        login.exec();
        if (!login.Loginflag)
            return;
    }
    // The target session was closed at the end of its block above, so the set being dropped is no
    // longer held by this wizard.
    try {
        // The row goes only with its database: a database in use is not
        // dropped, and the delete is then rolled back.
        Transaction tr(*m_registry);
        DeleteMSDBRecord(accountNo);
        DropDataBase(*m_registry, dbName);
        tr.commit();
    } catch (const DbError&) {
        ShowErrorMsg(failed);
    }
    // The list is reread whether the delete went through or not.
    IniAccountPage();
}

// Sets HideFlag to 1 on the current set, so the list query leaves it out from then on.
void TfrmUseAccount::HideCurrentAccount()
{
    if (!dtsAccount->active() || dtsAccount->isEmpty())
        return;
    const QString name = dtsAccount->fieldByName(QStringLiteral("AccountName")).asString();
    if (!prompt::yesNo(tx("提示", "Hint"),
                       tx("您真的要设置〖%1〗为隐藏状态吗？", "Are you sure to set the〖%1〗s hiding state ?").arg(name)))
        return;
    m_registry->exec(QStringLiteral("UPDATE AccountInfo SET HideFlag = 1 WHERE AccountNo = ?"),
                     {dtsAccount->fieldByName(QStringLiteral("AccountNo")).asInteger()});
    IniAccountPage();
}

// Clears HideFlag on every AccountInfo row, then rereads the list.
void TfrmUseAccount::ShowAllAccounts()
{
    if (!dtsAccount->active())
        return;
    if (!prompt::yesNo(tx("提示", "Hint"), tx("您真的要设置所有帐套为可见状态吗？",
                                              "Are you sure to set the account book as seeable state?")))
        return;
    m_registry->exec(QStringLiteral("UPDATE AccountInfo SET HideFlag = 0"));
    dtsAccount->setFiltered(false);
    IniAccountPage();
}

// Enter on the list acts as Next, and Enter on the password acts as OK, both before the root's own
// keys. Ctrl+Shift+Alt+Y hides the current set and Ctrl+Shift+Alt+X shows them all, but only on
// page 1 with a list open.
bool TfrmUseAccount::FormKeyDown(QKeyEvent* e)
{
    QWidget* focus = QApplication::focusWidget();
    if (isEnter(e) && focus == dbgAccount) {
        suiAcNext->setFocus();
        Guarded([this] { suiAcNextClick(); });
        return true;
    }
    if (isEnter(e) && focus == suidbPassWord) {
        suibtLogin->setFocus();
        Guarded([this] { suibtLoginClick(); });
        return true;
    }
    if (TfrmRootSui::FormKeyDown(e))
        return true;
    const auto three = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
    // The keypad modifier is masked off, so the remaining modifiers must be exactly Ctrl, Shift
    // and Alt.
    if (pageControl->currentIndex() != 1 || !dtsAccount->active()
        || (e->modifiers() & ~Qt::KeypadModifier) != three)
        return false;
    if (e->key() == Qt::Key_Y) {
        Guarded([this] { HideCurrentAccount(); });
        return true;
    }
    if (e->key() == Qt::Key_X) {
        Guarded([this] { ShowAllAccounts(); });
        return true;
    }
    return false;
}

// ---- page 2 ------------------------------------------------------------------

void TfrmUseAccount::IniOperator()
{
    suicmbName->clear();
    try {
        // Every operator is listed, stopped ones included, from the chosen set while one is
        // pending.
        DbResult q = setConnection().select(QStringLiteral("SELECT UserName FROM JBUser ORDER BY UserNo"));
        while (q.next())
            suicmbName->addItem(q.value(0).toString());
    } catch (const DbError&) {
        // no operator table on this session: an empty list
    }
    if (suicmbName->count() > 0)
        suicmbName->setCurrentIndex(0);
    suidbPassWord->clear();
    suidbPassWord->setFocus();
}

// Uses two queries. The first checks the name alone among active operators, so a wrong name and a
// wrong password give different messages, and a stopped operator reads as a wrong name. The second
// adds the password through PasswordMatchSql and takes the lowest UserNo.
bool TfrmUseAccount::CheckOPerator(const QString& Name, const QString& Password)
{
    Connection& conn = setConnection();
    const QString base = QStringLiteral("SELECT UserNo, UserCode, UserName FROM JBUser WHERE StopFlag = 0 AND UserName = ?");
    DbResult q;
    try {
        if (!conn.select(base + QStringLiteral(" LIMIT 1"), {Name}).next()) {
            ShowErrorMsg(tx("用户名错误！", "The User Name imported is wrong!"));
            return false;
        }
        q = conn.select(base + QStringLiteral(" AND ") + PasswordMatchSql() + QStringLiteral(" ORDER BY UserNo LIMIT 1"),
                        {Name, Password});
    } catch (const DbError& e) {
        // Only an invalid-text error is shown here and ends the check; any other DbError passes to
        // the caller.
        if (!e.invalidText())
            throw;
        ShowErrorMsg(e.message());
        return false;
    }
    if (!q.next()) {
        ShowErrorMsg(tx("密码错误！", "The password imported is wrong!"));
        // Ready for the next try.
        suidbPassWord->clear();
        suidbPassWord->setFocus();
        return false;
    }
    strUseNo = q.value(0).toString();
    strUseCode = q.value(1).toString();
    strUseName = q.value(2).toString();
    return true;
}

// Completes a login. When a set was chosen, the shared connection adopts its session, Ctx becomes
// the pending context and the organ code is set up; then the operator and his rights filter are
// stored. On a DbError, Ctx goes back to its earlier value and the shared connection returns to
// its old database, or is closed if it was closed before.
bool TfrmUseAccount::commitLogin()
{
    const WorkingContext before = Ctx;
    const bool switching = m_set != nullptr;
    const ConnectParams oldParams = Db().params();
    const bool wasOpen = Db().isOpen();
    try {
        if (switching) {
            Db().adopt(*m_set); // the session on the chosen set becomes the shared one
            Ctx = m_pending;
            InitOrganCode();
        }
        QString where;
        GetClientRightWhere(strUseNo, strUseCode, false, where);
        Ctx.CurUserNo = strUseNo;
        Ctx.CurUserCode = strUseCode;
        Ctx.CurUserName = strUseName;
        Ctx.ClientRightWhere = where;
    } catch (const DbError& e) {
        Ctx = before;
        if (switching) {
            if (wasOpen)
                moveShared(oldParams);
            else
                Db().close();
        }
        ShowErrorMsg(reasonText(e));
        return false;
    }
    if (switching) {
        // SelectAccountFlag records that the set changed. m_set is emptied because its session now
        // lives in the shared connection.
        SelectAccountFlag = true;
        m_set.reset();
    }
    Loginflag = true;
    return true;
}

void TfrmUseAccount::suibtLoginClick()
{
    // Cleared so that a failed check leaves no earlier operator behind.
    strUseNo.clear();
    strUseCode.clear();
    strUseName.clear();
    if (!CheckOPerator(suicmbName->currentText().trimmed(), suidbPassWord->text().trimmed()))
        return;
    if (!commitLogin())
        return;
    // Remembered so the next list selects this set first.
    SetLastAccountDb(Ctx.CurDBName);
    // The login log line is written only when the context has an OrgDptNo.
    if (!Ctx.OrgDptNo.isEmpty())
        WriteLog(Ctx.CurUserName, tx("登陆系统", "Log on system"));
    Close();
}

void TfrmUseAccount::suiLgLastClick() { gotoPage(1); }

// ---- TfrmOpertorLogin ----------------------------------------------------------

TfrmOpertorLogin::TfrmOpertorLogin(QWidget* parent, Connection& conn)
    : TfrmRootDialog(parent, QStringLiteral("frmOpertorLogin")), m_conn(conn)
{
    setWindowTitle(tx("用户登陆", "User Login"));
    auto* form = new QFormLayout;
    suicmbName = FormRow(form, tx("用户名", "User"), Named<QComboBox>(suiForm1, "suicmbName"));
    // The name can be typed as well as picked from the administrators listed.
    suicmbName->setEditable(true);
    suicmbPassword = FormRow(form, tx("密码", "Password"), Named<QLineEdit>(suiForm1, "suicmbPassword"));
    suicmbPassword->setEchoMode(QLineEdit::Password);
    body()->addLayout(form);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    suibtOk = AccountButton(suiForm1, "suibtOk", tx("确定", "OK"), row, [this] {
        // Loginflag is set only when the check passes; callers read it after exec.
        if (CheckOPerator(suicmbName->currentText().trimmed(), suicmbPassword->text().trimmed())) {
            Loginflag = true;
            Close();
        }
    });
    suibtCancel = AccountButton(suiForm1, "suibtCancel", tx("取消", "Cancel"), row, [this] { Close(); });
    body()->addLayout(row);
}

void TfrmOpertorLogin::FormShow()
{
    Loginflag = false;
    // Not the root's showing: its log lines would go to the shared
    // connection, which is not on the set this dialog checks.
    CentreOnScreen(this);
    suicmbName->clear();
    try {
        // Only administrators are offered. A set that cannot be queried gives an empty list.
        DbResult q = m_conn.select(QStringLiteral("SELECT UserName FROM JBUser WHERE SystemFlag = 1 ORDER BY UserNo"));
        while (q.next())
            suicmbName->addItem(q.value(0).toString());
    } catch (const DbError&) {
    }
    if (suicmbName->count() > 0)
        suicmbName->setCurrentIndex(0);
}

bool TfrmOpertorLogin::CheckOPerator(const QString& Name, const QString& Password)
{
    DbResult q;
    try {
        // Only a name that exactly one operator holds, and he an administrator.
        const QVariant sys = m_conn.scalar(
            QStringLiteral("SELECT count(*) = 1 AND min(SystemFlag) = 1 FROM JBUser WHERE UserName = ?"), {Name});
        // For example, two rows with that name give false even if both are administrators, and no
        // row gives false because the count is 0.
        if (!sys.toBool()) {
            ShowInfoMsg(tx("只有系统管理员才可以进行该操作！", "Olny administrator can do it!"));
            return false;
        }
        // The password is checked separately from the administrator test, so a stopped
        // administrator with the right password gets the stopped message rather than a password
        // error.
        q = m_conn.select(QStringLiteral("SELECT StopFlag FROM JBUser WHERE UserName = ? AND ") + PasswordMatchSql(),
                          {Name, Password});
    } catch (const DbError& e) {
        if (!e.invalidText())
            throw;
        ShowErrorMsg(e.message());
        return false;
    }
    if (!q.next()) {
        ShowErrorMsg(tx("密码错误！", "The password imported is wrong!"));
        suicmbPassword->clear();
        suicmbPassword->setFocus();
        return false;
    }
    if (q.value(0).toInt() == 1) {
        ShowErrorMsg(tx("该用户帐号已停止！请与系统管理员联系", "The user account is stopped! Please contact the administrator"));
        return false;
    }
    return true;
}
