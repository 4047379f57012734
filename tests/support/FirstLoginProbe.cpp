// The first start of a program installed where its user may not write: run
// by the read-only install test as another user, with the install folder
// (--folder), the build (--english) and no account set yet. The main
// window's start-up runs as the program's does; the account-set dialog is
// answered as a user does (the default set, the administrator, the empty
// password); the main window shows and is closed. Ends with failures as a
// test program does.
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "platform/io/IniFile.h"
#include "platform/ui/Text.h"
#include "shell/accounts/Upgrade.h"
#include "shell/accounts/UseAccount.h"
#include "shell/main/Main.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowDriver.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
QString g_folder;

QString listing(const QString& folder)
{
    QStringList all;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        all << QDir(folder).relativeFilePath(it.next());
    all.sort();
    return all.join(QLatin1Char('\n'));
}
} // namespace

TEST(FirstLogin, RunsAndKeepsItsFilesInTheUsersFolder)
{
    SetProgramFolder(g_folder);
    const QString before = listing(g_folder);
    ASSERT_FALSE(QFileInfo(g_folder).isWritable()) << "the install folder is writable for this user";
    ScriptedPrompts prompts;
    TfrmMain main;
    main.splashDelayMs = 0;
    onModal("frmUseAccount", [&](QWidget* m) {
        auto* use = static_cast<TfrmUseAccount*>(m);
        ASSERT_EQ(use->pageControl->currentIndex(), 1);
        ASSERT_TRUE(click(use->suiAcNext));
        ASSERT_EQ(use->pageControl->currentIndex(), 2) << prompts.texts().join('|').toStdString();
        choose(use->suicmbName, tx("系统管理员", "Administrator"));
        typeText(use->suidbPassWord, QString());
        click(use->suibtLogin);
    });
    ASSERT_TRUE(main.IniMain()) << prompts.texts().join('|').toStdString();
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.texts().join('|').toStdString();
    main.setGeometry(0, 0, 1280, 800);
    main.show();
    settle(100);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.texts().join('|').toStdString();

    // What it wrote is in the user's folder; the install is as it was.
    const QString own = WritableFolder();
    EXPECT_TRUE(own.startsWith(UserDataFolder() + QLatin1Char('/'))) << own.toStdString();
    EXPECT_EQ(UpgradeFileName(), own + QStringLiteral("/Upgrade.dat"));
    EXPECT_TRUE(QFileInfo(UpgradeFileName()).isFile());
    EXPECT_EQ(Ctx.ConfigIniFile, own + QStringLiteral("/ConfigServer.ini"));
    // The user's copy of the settings: the shipped server, the set he chose.
    IniFile ini(Ctx.ConfigIniFile);
    EXPECT_FALSE(ini.readString(tx("服务器配置", "SysSet"), tx("服务器名", "servername")).isEmpty());
    EXPECT_EQ(ini.readString(tx("服务器配置", "SysSet"), tx("上次帐套", "LastAccount")).toLower(), "vexo3");

    prompts.answer(prompt::Answer::Yes); // 确实要退出系统吗？
    closeBox(&main);
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(listing(g_folder), before);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bool english = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--folder" && i + 1 < argc)
            g_folder = QString::fromLocal8Bit(argv[++i]);
        else if (QByteArray(argv[i]) == "--english")
            english = true;
    }
    Build::setEnglish(english);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    failUnansweredModals();
    new TDMFM(&app);
    return RUN_ALL_TESTS();
}
