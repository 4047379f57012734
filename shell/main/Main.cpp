#include "shell/main/Main.h"
#include <QMdiSubWindow>
#include <QScopeGuard>
#include "core/windows/WindowCatalogue.h"
#include "core/accountsets/AccountServices.h"
#include "core/data/DataModule.h"
#include "core/accountsets/DbConnect.h"
#include "core/accountsets/DbOperations.h"
#include "core/data/Numbering.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/windows/RootFamily.h"
#include "core/windows/Splash.h"
#include "platform/dataset/DataSet.h"
#include "platform/io/IniFile.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

HV_WINDOW(TfrmMain, "frmMain", WindowOpenMode::Inner, "", "");

TfrmMain* frmMain = nullptr;

namespace {

const int kPanelWidths[4] = {180, 200, 150, 50};

QString serverSection() { return tx("服务器配置", "SysSet"); }
QString serverKey() { return tx("服务器名", "servername"); }

// The download page of the database engine the program runs on.
const char* kEngineDownload = "https://www.postgresql.org/download/";

QString connectFailedQuestion()
{
    return QStringList{
        QStringLiteral("与服务器建立连接失败，是否需要下载PostgreSQL数据库..........."),
        QStringLiteral("       "),
        QStringLiteral(" 1、请确认您或您的服务器端是否已经安装PostgreSQL数据库服务器."),
        QStringLiteral(" 2、如果您没有安装PostgreSQL数据库请下载本公司提供的PostgreSQL"),
        QStringLiteral("     桌面数据库PostgreSQL(点击[是]按扭将自动下载PostgreSQL桌面数据库)."),
        QStringLiteral(" 3、下载并安装完PostgreSQL后请重启计算机再次登陆本系统。"),
    }
        .join(QLatin1Char('\n'));
}

QBrush clientBackground()
{
    QLinearGradient g(0, 0, 1, 1);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, QColor(0xdc, 0xe6, 0xf2));
    g.setColorAt(1, QColor(0x9d, 0xb9, 0xdc));
    return QBrush(g);
}

} // namespace

TfrmMain::TfrmMain(QWidget* parent) : TfrmRoot(parent, QStringLiteral("frmMain"))
{
    setWindowFlags(Qt::Window);
    setWindowTitle(tx("Korvu商务管理软件", "Korvu Management System"));
    // The root key handling (Enter, arrows, Esc) is for the child windows.
    m_keyPreview = false;

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    suiMainMenu1 = Named<QMenuBar>(this, "suiMainMenu1");
    lay->setMenuBar(suiMainMenu1);
    m_mdi = Named<QMdiArea>(this, "MDIClient");
    m_mdi->setBackground(clientBackground());
    m_mdi->setTabPosition(QTabWidget::South);
    m_mdi->setTabsClosable(true);
    lay->addWidget(m_mdi, 1);
    suiStatusBar1 = Named<QStatusBar>(this, "suiStatusBar1");
    suiStatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        statusPanels[i] = new QLabel(suiStatusBar1);
        statusPanels[i]->setObjectName(QStringLiteral("Panel%1").arg(i));
        // At least its own width, and as wide as its text: a long operator's
        // or set's name (the English captions are longer) shows whole.
        statusPanels[i]->setMinimumWidth(kPanelWidths[i]);
        suiStatusBar1->addWidget(statusPanels[i], i == 3 ? 1 : 0);
    }
    lay->addWidget(suiStatusBar1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    buildMenu();
    if (!frmMain) {
        frmMain = this;
        SetAppExceptionHandler([this](std::exception_ptr e) { ApplicationEvents1Exception(e); });
        WindowHost host;
        host.mainWindow = this;
        host.find = [this](const QString& name) -> QWidget* {
            for (QMdiSubWindow* s : m_mdi->subWindowList())
                if (s->widget() && s->widget()->objectName().compare(name, Qt::CaseInsensitive) == 0)
                    return s->widget();
            return nullptr;
        };
        host.showChild = [this](QWidget* child) { showMdiChild(child); };
        WindowCatalogue::setHost(host);
    }
}

void TfrmMain::showMdiChild(QWidget* child)
{
    QMdiSubWindow* sub = nullptr;
    for (QMdiSubWindow* s : m_mdi->subWindowList())
        if (s->widget() == child)
            sub = s;
    if (!sub) {
        sub = m_mdi->addSubWindow(child);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // After the area has named the window's tab by its new title.
        connect(sub, &QWidget::windowTitleChanged, this, [this] { showTabTitles(); });
    }
    // The child is marked shown before its frame, so it gets one show event:
    // showing it again after the frame would show a window that closed
    // itself while it was being shown (a refused right) a second time.
    QPointer<QMdiSubWindow> frame(sub);
    // What the area activates while it places the window (the first tab,
    // in the tabbed view) was never in front for the user.
    m_placing = true;
    {
        const auto placed = qScopeGuard([this] { m_placing = false; });
        child->show();
        if (sub->isMinimized())
            sub->showNormal();
        sub->show();
    }
    // A window that closed itself while being shown has left the area, though
    // its frame's own show may have left the frame marked visible.
    if (frame && frame->isVisible() && m_mdi->subWindowList().contains(frame.data())) {
        // Placed where the area had room: never reaching out of sight.
        FitMdiChild(frame);
        m_mdi->setActiveSubWindow(frame);
        noteFront(frame);
    } else {
        if (frame)
            frame->hide();
        // Refused, or refusing to open: the window in front before it.
        activateFront();
    }
}

TfrmMain::~TfrmMain()
{
    // Children closing during the destruction must not reach this window.
    m_mdi->disconnect(this);
    if (frmMain == this) {
        frmMain = nullptr;
        SetAppExceptionHandler(nullptr);
        WindowCatalogue::clearHost(this);
    }
}

QList<QWidget*> TfrmMain::popups() const
{
    QList<QWidget*> out;
    for (QWidget* w : findChildren<QWidget*>(QStringLiteral("frmOARec"), Qt::FindDirectChildrenOnly))
        out << w;
    return out;
}

bool TfrmMain::tabbedMdiActive() const { return m_mdi->viewMode() == QMdiArea::TabbedView; }

void TfrmMain::setTabbedMdi(bool active)
{
    m_mdi->setViewMode(active ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    tabbedModeChanged();
}

// ---- start-up ----------------------------------------------------------------

TfrmMain::UseAccountResult TfrmMain::RunUseAccount(int page)
{
    const std::unique_ptr<QWidget> dlg = WindowCatalogue::execOnPage(QStringLiteral("frmUseAccount"), "pageControl", page, this);
    return {dlg->property("Loginflag").toBool(), dlg->property("SelectAccountFlag").toBool()};
}

bool TfrmMain::IniMain()
{
    // Written where the user may write; read from the shipped copy until then.
    Ctx.ConfigIniFile = WritableFile(QStringLiteral("ConfigServer.ini"));
    IniFile ini(Ctx.ConfigIniFile);
    const QString server = ini.readString(serverSection(), serverKey());
    const QString user = ini.readString(serverSection(), tx("管理员名", "adm"));
    QString password;
    DecodeStr(ini.readString(serverSection(), tx("管理员密码", "admpsw")), password);
    Ctx.CurServerName = server;
    QString win;
    GetWinVersion(win);
    Ctx.IsWinXP = win == QLatin1String("Windows Xp");

    auto* splash = new TfrmSplash();
    splash->startAnimation();
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    bool connected = false;
    try {
        connected = ConnectDataBase(Db(), server, user, password, QStringLiteral("MSDB"));
    } catch (const ServiceError&) {
        connected = false; // the hosted name could not be resolved: as a failed connection
    }
    int page;
    if (connected) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < splashDelayMs) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(20);
        }
        splash->stopAnimation();
        delete splash;
        AccountServices::get().createDemoAccount();
        page = 1;
    } else {
        if (Build::english()) {
            ShowInfoMsg(QStringLiteral("Cannot connect with the appointed server ! Please ensure that the info is right."));
        } else if (prompt::yesNo(QStringLiteral("提示"), connectFailedQuestion(), prompt::Icon::Question)) {
            QDesktopServices::openUrl(QUrl(QString::fromLatin1(kEngineDownload)));
        }
        splash->stopAnimation();
        delete splash;
        page = 0;
    }
    if (!RunUseAccount(page).login)
        return false;

    // An unreadable "Upgrade.dat", a set without version or a major upgrade
    // without a new set raise: start-up ends with that message alone.
    switch (AccountServices::get().updateOldAccount()) {
    case 0:
        ShowInfoMsg(tx("系统升级失败，请重新登陆！", "Upgrading the account book failed! "));
        return false;
    case 2:
        ShowInfoMsg(tx("系统升级完毕,系统将退出，请重新登陆！", "Exit the system after upgrade, and then enter again!"));
        return false;
    default:
        return true;
    }
}

// ---- showing -------------------------------------------------------------------

void TfrmMain::FormShow()
{
    if (m_shown) // the set-up runs on the first showing only
        return;
    m_shown = true;
    Guarded([this] {
        TfrmRoot::FormShow();
        EnsureLayByGoods();
        OpenNavigationAndDesk();
        if (Ctx.USeOA)
            Timer1->start();
    });
}

void TfrmMain::IniForm()
{
    TfrmRoot::IniForm();
    // The developer menu starts hidden; after start only F2 changes it.
    if (QMenu* design = qobject_cast<QMenu*>(menuItem(QStringLiteral("NDesign"))))
        design->menuAction()->setVisible(false);
    VersionPrc();
    IniFile ini(Ctx.ConfigIniFile);
    Ctx.CurServerName = ini.readString(serverSection(), serverKey());
    fillStatusPanels(true, true, true);
    QString version, edition;
    GetVersionName(3, edition);
    GetCurrVersion(Db(), version);
    statusPanels[3]->setText(tx("版本：", "Edition:  ") + edition + QStringLiteral(" V") + version);
    QString flag = ini.readString(QStringLiteral("MainForm"), QStringLiteral("MainShowFlag"));
    if (flag.isEmpty())
        flag = QStringLiteral("True");
    setTabbedMdi(flag == QLatin1String("True"));
}

void TfrmMain::fillStatusPanels(bool server, bool account, bool user)
{
    if (server)
        statusPanels[0]->setText(tx("服务器名：", "Server Name:") + Ctx.CurServerName);
    if (account)
        statusPanels[1]->setText(tx("帐套名：", "Account-book Name:") + Ctx.CurAccountName);
    if (user)
        statusPanels[2]->setText(tx("当前用户：", "Operator:") + Ctx.CurUserName);
}

void TfrmMain::VersionPrc()
{
    // Only the items of the account set's options; the rest stay as built.
    auto setVisible = [this](const char* name, bool on) {
        QObject* o = menuItem(QString::fromLatin1(name));
        if (auto* m = qobject_cast<QMenu*>(o))
            m->menuAction()->setVisible(on);
        else if (auto* a = qobject_cast<QAction*>(o))
            a->setVisible(on);
    };
    setVisible("NFZOA", Ctx.USeOA);
    setVisible("NQT", Ctx.PosFlag);
    setVisible("NReportQT", Ctx.PosFlag);
    ShowOwnCommands();
}

void TfrmMain::EnsureLayByGoods()
{
    // By name: a "LayBy" row with another code still counts.
    if (Db().select(QStringLiteral("SELECT 1 FROM JBGoods WHERE GoodsName = 'LayBy'")).next())
        return;
    QString key;
    GetNewTableNo(QStringLiteral("JBGoods"), QStringLiteral("GoodsNo"), 6, key);
    Db().exec(QStringLiteral("INSERT INTO JBGoods(GoodsNo, GoodsCode, GoodsName, BarCode, SalesType, StopFlag, "
                             "DiscountFlag, CombineFlag, StoreFlag, NewFlag, DownLogNo) "
                             "VALUES (?, 'LayBy001', 'LayBy', 'LayBy001', 0, 0, 0, 0, 1, 0, CAST(? AS integer))"),
              {key, GetTableMaxValue(QStringLiteral("JBGoods"), QStringLiteral("DownLogNo")) + 1});
}

// ---- office-message poll -------------------------------------------------------

void TfrmMain::Timer1Timer()
{
    // Only on its own set: a restore or an upgrade may have the one
    // connection elsewhere for a while.
    if (m_pollRunning || !Db().isOpen() || Db().databaseName() != Ctx.CurDBName.toLower())
        return;
    m_pollRunning = true;
    try {
        DataSet ds;
        ds.open(QStringLiteral("SELECT a.*, b.UserName AS SenDName FROM FZOAInfo a "
                               "LEFT JOIN JBUser b ON a.SendOperaterID = b.UserNo "
                               "WHERE coalesce(a.Flag, 0) = 0 AND a.ReceiveOperaterID = CAST(? AS citext) "
                               "ORDER BY a.OAInfoId"),
                {Ctx.CurUserNo});
        for (ds.first(); !ds.eof(); ds.next()) {
            QWidget* w = WindowCatalogue::create(QStringLiteral("frmOARec"), this);
            QMetaObject::invokeMethod(w, "ShowReceived",
                                      Q_ARG(QString, ds.fieldByName(QStringLiteral("SenDName")).asString()),
                                      Q_ARG(QDateTime, ds.fieldByName(QStringLiteral("SendTime")).value().toDateTime()),
                                      Q_ARG(QString, ds.fieldByName(QStringLiteral("SendSubject")).asString()),
                                      Q_ARG(QString, ds.fieldByName(QStringLiteral("SendMsg")).asString()));
            // Delivered at the server's clock, as it was sent.
            Db().exec(QStringLiteral("UPDATE FZOAInfo SET Flag = 1, ReceiveTime = LOCALTIMESTAMP WHERE OAInfoId = ?"),
                      {ds.fieldByName(QStringLiteral("OAInfoId")).value()});
        }
    } catch (...) {
        // silently; the poll stays off. A lost session still reaches the
        // reconnect.
        m_pollOff = true;
        Timer1->stop();
        m_pollRunning = false;
        PassOnSessionLoss();
    }
    m_pollRunning = false;
}

void TfrmMain::SuspendPoll(bool suspend)
{
    if (suspend)
        Timer1->stop();
    else if (Ctx.USeOA && !m_pollOff && isVisible())
        Timer1->start();
}

// ---- menu commands ---------------------------------------------------------------

// Open windows would keep the old rights and data: they close first, and a
// refused close cancels the switch.
void TfrmMain::NXTChangeUeserClick()
{
    if (!CloseAllChildren())
        return;
    // The operator may go back a page and log in to another set.
    const UseAccountResult r = RunUseAccount(2);
    if (r.login || r.selected) {
        fillStatusPanels(r.selected, r.selected, true);
        SetUpAfterSwitch();
    }
}

void TfrmMain::NXTChangeAccountClick()
{
    if (!CloseAllChildren())
        return;
    if (RunUseAccount(1).selected) {
        fillStatusPanels(true, true, true);
        SetUpAfterSwitch();
    }
}

// ---- closing -----------------------------------------------------------------------

bool TfrmMain::FormCloseQuery()
{
    if (!TfrmRoot::FormCloseQuery())
        return false;
    if (!prompt::yesNo(tx("提示", "Hint"), tx("确实要退出系统吗？", "Are you sure to exit the system?"))) {
        // and it stays off
        m_pollOff = true;
        Timer1->stop();
        return false;
    }
    return MayEndWork();
}

bool TfrmMain::MayEndWork()
{
    // Every window is asked before any closes: the dialogs open over the
    // work area, innermost first, then each window of the work area. One No
    // keeps the program and every window open as they were.
    const QList<QPointer<QWidget>> dialogs = openDialogs();
    {
        CloseAgreement agreement;
        for (QWidget* d : dialogs)
            if (!agreement.ask(d))
                return false;
        for (QMdiSubWindow* s : m_mdi->subWindowList())
            if (!agreement.ask(s->widget()))
                return false;
        agreement.keep();
    }
    // The dialogs' own loops end before the program's.
    for (const QPointer<QWidget>& d : dialogs)
        if (d && !d->close() && d && d->isVisible())
            return false;
    return true;
}

QList<QPointer<QWidget>> TfrmMain::openDialogs() const
{
    // The one in front, the ones it was opened over, then any other.
    QList<QPointer<QWidget>> out;
    for (QWidget* m = QApplication::activeModalWidget(); m && m != this && !out.contains(m);
         m = m->parentWidget() ? m->parentWidget()->window() : nullptr) {
        if (!m->isModal() && m->windowModality() == Qt::NonModal)
            break;
        out << m;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && w->windowModality() != Qt::NonModal && !out.contains(w))
            out << w;
    return out;
}

void TfrmMain::FormClose()
{
    TfrmRoot::FormClose();
    WriteLog(Ctx.CurUserName, tx("退出系统", "exit system"));
}

void TfrmMain::keyPressEvent(QKeyEvent* e)
{
    // Esc does not close the main window.
    if (e->key() == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    TfrmRoot::keyPressEvent(e);
}

// ---- application-wide error handler ----------------------------------------------

void TfrmMain::ApplicationEvents1Exception(std::exception_ptr e)
{
    if (m_inHandler || m_terminated)
        return;
    m_inHandler = true;
    bool lost = false;
    try {
        std::rethrow_exception(e);
    } catch (const DbError& err) {
        lost = err.connectionLost();
    } catch (...) {
        // not a database error: consumed without a word
    }
    bool failed = false;
    if (lost && !CheckAccountDataBase(Db())) {
        Connection& conn = Db();
        ConnectParams p = conn.params();
        p.connectTimeout = 15;
        conn.close();
        if (conn.open(p)) {
            if (conn.databaseName() != Ctx.CurDBName.toLower())
                UseDataBase(conn, Ctx.CurDBName);
        } else {
            failed = true;
        }
    }
    m_inHandler = false;
    if (failed) {
        prompt::show(prompt::Icon::Error, tx("提示", "Hint"),
                     tx("无法连接到服务器！ 系统将退出。", "Can not connected the server,system exit。"));
        terminateProgram();
    }
}

void TfrmMain::terminateProgram()
{
    m_terminated = true;
    Timer1->stop();
    Q_EMIT terminating(); // the program entry ends the message loop
}
