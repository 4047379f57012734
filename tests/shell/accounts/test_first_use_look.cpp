// What a new user sees first, checked offscreen: where the dialogs open,
// their title bars, the message boxes and the account-set list.
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "platform/grid/DBGrid.h"
#include "shell/accounts/CreateAccount.h"
#include "shell/accounts/UseAccount.h"
#include "tests/shell/accounts/LoginFixture.h"
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

namespace {

// The window's centre lies on the centre of the screen's working area.
void expectCentred(const QWidget& w)
{
    const QRect screen = w.screen()->availableGeometry();
    const QPoint off = w.frameGeometry().center() - screen.center();
    EXPECT_LE(off.manhattanLength(), 2) << w.objectName().toStdString() << " is off by " << off.x() << "," << off.y();
}

// Caption and close button only: a dialog gives the window manager its
// buttons itself, without maximise and minimise.
void expectDialogTitleBar(const QWidget& w)
{
    const Qt::WindowFlags f = w.windowFlags();
    EXPECT_TRUE(f.testFlag(Qt::CustomizeWindowHint)) << w.objectName().toStdString();
    EXPECT_TRUE(f.testFlag(Qt::WindowCloseButtonHint)) << w.objectName().toStdString();
    EXPECT_FALSE(f.testFlag(Qt::WindowMaximizeButtonHint)) << w.objectName().toStdString();
    EXPECT_FALSE(f.testFlag(Qt::WindowMinimizeButtonHint)) << w.objectName().toStdString();
}

} // namespace

TEST_F(LoginTest, FirstUseLook)
{
    // The account-set dialog on its list, and the dialogs it opens.
    TfrmUseAccount use;
    openOnPage(use, use.pageControl, 1);
    expectCentred(use);
    expectDialogTitleBar(use);
    // "序号" once: the set's number column, no corner title beside it.
    int serialTitles = use.dbgAccount->cornerTitle() == "序号" ? 1 : 0;
    for (int i = 0; i < use.dbgAccount->columnCount(); ++i)
        if (use.dbgAccount->column(i).visible && use.dbgAccount->column(i).title == "序号")
            ++serialTitles;
    EXPECT_EQ(serialTitles, 1);
    use.Close();

    TfrmCreateAccount create;
    openOnPage(create, create.PageControl1, 0);
    expectCentred(create);
    expectDialogTitleBar(create);
    create.Close();

    TfrmOpertorLogin confirm(nullptr, Db());
    confirm.show();
    expectCentred(confirm);
    expectDialogTitleBar(confirm);
    confirm.Close();

    // Message boxes: the icon of their kind, the default button, centred,
    // and wide enough for a caption longer than their text.
    struct Box {
        std::function<void()> raise;
        QMessageBox::Icon icon;
        QString defaultButton;
    } boxes[] = {
        {[] { ShowErrorMsg("用户名错误！"); }, QMessageBox::Critical, "确定"},
        {[] { ShowWarnMsg("注意"); }, QMessageBox::Warning, "确定"},
        {[] { ShowInfoMsg("保存成功"); }, QMessageBox::Information, "确定"},
        {[] { AskYesNo("确认要删除吗？"); }, QMessageBox::Question, "是(&Y)"},
        {[] { prompt::yesNo("询问", "基本资料未保存,是否要退出吗？", prompt::Icon::Question, prompt::Answer::No); },
         QMessageBox::Question, "否(&N)"},
        {[] { prompt::show(prompt::Icon::Information, "系统升级完毕,系统将退出，请重新登陆！", "好"); },
         QMessageBox::Information, "确定"},
    };
    for (const Box& b : boxes) {
        prompts->clear();
        b.raise();
        ASSERT_EQ(prompts->messages.size(), 1);
        const prompt::Message& m = prompts->messages[0];
        SCOPED_TRACE(m.text.toStdString());
        std::unique_ptr<QMessageBox> box = prompt::makeBox(m, nullptr);
        box->show();
        EXPECT_EQ(box->icon(), b.icon);
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->defaultButton()->text(), b.defaultButton);
        QFont bold = box->font();
        bold.setBold(true);
        // room for the caption beside the title bar's icon and three buttons
        EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance(m.title) + 3 * 24 + 16) << box->width();
        EXPECT_FALSE(box->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        expectCentred(*box);
        box->close();
    }
}
