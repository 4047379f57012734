#include "tests/shell/main/menu_support.h"
#include "core/WindowCatalogue.h"
#include <QMdiSubWindow>
#include <QMenu>

namespace {

template <const char* Name>
class Probe : public TfrmRootMDI {
public:
    explicit Probe(QWidget* parent) : TfrmRootMDI(parent, QString::fromLatin1(Name))
    {
        setWindowTitle(QString::fromLatin1(Name));
    }
};

constexpr char kReport[] = "frmProbeReport";
constexpr char kTake[] = "frmProbeTake";
constexpr char kExpense[] = "frmProbeExpense";
constexpr char kShop[] = "frmProbeShop";
using TfrmProbeReport = Probe<kReport>;
using TfrmProbeTake = Probe<kTake>;
using TfrmProbeExpense = Probe<kExpense>;
using TfrmProbeShop = Probe<kShop>;

QWidget* makeDialog(QWidget* parent, const char* name) { return new TfrmProbeDialog(parent, name); }

} // namespace

HV_WINDOW(TfrmProbeOrder, "frmProbeOrder", WindowOpenMode::MdiChild, "", "NSCMRP");
HV_WINDOW(TfrmProbeReport, "frmProbeReport", WindowOpenMode::MdiChild, "", "N286");
HV_WINDOW(TfrmProbeTake, "frmProbeTake", WindowOpenMode::MdiChild, "", "N23 N294");
HV_WINDOW(TfrmProbeExpense, "frmProbeExpense", WindowOpenMode::MdiChild, "", "N14 N295");
HV_WINDOW(TfrmProbeShop, "frmProbeShop", WindowOpenMode::MdiChild, "", "");
HV_WINDOW_MADE(TfrmProbeDialog, "frmProbeLog", WindowOpenMode::Modal, "", "N9",
               [](QWidget* p) { return makeDialog(p, "frmProbeLog"); });
HV_WINDOW_MADE(TfrmProbeDialog, "frmProbeOA", WindowOpenMode::Modal, "", "NSCMpalnChange",
               [](QWidget* p) { return makeDialog(p, "frmProbeOA"); });

const ProbeClaim kProbeClaims[] = {
    {"NSCMRP", "frmProbeOrder"}, {"N286", "frmProbeReport"},     {"N23 N294", "frmProbeTake"},
    {"N14 N295", "frmProbeExpense"},
    {"N9", "frmProbeLog"}, {"NSCMpalnChange", "frmProbeOA"},
    {nullptr, nullptr}};

TfrmProbeOrder::TfrmProbeOrder(QWidget* parent) : TfrmRootMDI(parent, QStringLiteral("frmProbeOrder"))
{
    setWindowTitle(QStringLiteral("采购订单"));
}

bool TfrmProbeOrder::FormCloseQuery()
{
    if (unsaved && !prompt::yesNo(QStringLiteral("提示"), QStringLiteral("单据尚未保存，确实要关闭吗？")))
        return false;
    return TfrmRootMDI::FormCloseQuery();
}

TfrmProbeDialog::TfrmProbeDialog(QWidget* parent, const char* name) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(name));
    lastOwner = parent;
    ++made;
    QTimer::singleShot(0, this, [this] { done(QDialog::Accepted); });
}

UrlCatcher::UrlCatcher()
{
    for (const char* scheme : {"https", "http", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

UrlCatcher::~UrlCatcher()
{
    for (const char* scheme : {"https", "http", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void MenuTest::SetUp()
{
    MainTest::SetUp();
    Ctx.CurUserNo = "001";
    Ctx.CurUserCode = "system";
    Ctx.CurUserName = "系统管理员";
    Ctx.CurAccountName = "测试帐套";
}

QStringList MenuTest::layout(QWidget* menu)
{
    QStringList out;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            out << (a->isVisible() ? "-" : "(-)");
        else
            out << (a->menu() ? a->menu()->objectName() : a->objectName());
    }
    return out;
}

QStringList MenuTest::children(TfrmMain& main)
{
    QStringList out;
    for (QMdiSubWindow* s : main.mdiArea()->subWindowList())
        if (s->widget())
            out << s->widget()->objectName();
    return out;
}
