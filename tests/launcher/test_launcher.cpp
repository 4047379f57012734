// The launcher as a user meets it: each button starts its build from the
// launcher's folder and the launcher closes; a build that is missing or
// cannot run is named and the launcher stays; the close box starts nothing.
#include "launcher/Chose.h"
#include "tests/support/WindowDriver.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class LauncherTest : public ::testing::Test {
protected:
    // A stand-in build that writes its name and working directory into
    // started.txt in the launcher's folder.
    void standIn(const QString& lang, bool executable = true)
    {
        ASSERT_TRUE(QDir(home.path()).mkpath(lang));
        QFile f(home.filePath(lang + "/Halvanta"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho \"%1 $(pwd)\" >> '%2'\n")
                    .arg(lang, home.filePath("started.txt"))
                    .toUtf8());
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }

    // What the stand-ins wrote, waiting a little for a detached start.
    QString started(int waitMs = 3000)
    {
        QFile f(home.filePath("started.txt"));
        QElapsedTimer t;
        t.start();
        while (!f.exists() && t.elapsed() < waitMs)
            QTest::qWait(20);
        QTest::qWait(50);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

    TfrmChose* shown()
    {
        w = std::make_unique<TfrmChose>(home.path());
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w.get();
    }

    QTemporaryDir home;
    std::unique_ptr<TfrmChose> w;
};

} // namespace

TEST_F(LauncherTest, TheWindowOffersBothLanguages)
{
    TfrmChose* c = shown();
    EXPECT_EQ(c->windowTitle(), "选择语言版本");
    EXPECT_EQ(c->suiButton1->text(), "English");
    EXPECT_EQ(c->suiButton2->text(), "中文");
    EXPECT_TRUE(reachable(c->suiButton1));
    EXPECT_TRUE(reachable(c->suiButton2));
    screenShot(c, "lingate");
}

TEST_F(LauncherTest, EachButtonStartsItsBuildAndTheLauncherCloses)
{
    standIn("EN");
    standIn("CH");
    const struct {
        const char* button;
        const char* lang;
    } cases[] = {{"suiButton1", "EN"}, {"suiButton2", "CH"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QFile::remove(home.filePath("started.txt"));
        TfrmChose* l = shown();
        clickButton(l, c.button);
        EXPECT_EQ(started().section(' ', 0, 0), c.lang);
        EXPECT_FALSE(l->isVisible());
    }
}

TEST_F(LauncherTest, AMissingOrUnrunnableBuildIsNamedAndTheLauncherStays)
{
    standIn("CH", false); // there, but not executable; EN missing
    const struct {
        const char* button;
        const char* why;
        const char* path;
    } cases[] = {{"suiButton1", "找不到程序", "EN/Halvanta"}, {"suiButton2", "程序不能执行", "CH/Halvanta"}};
    TfrmChose* l = shown();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QString text;
        whenModal([&text](QWidget* m) {
            auto* box = qobject_cast<QMessageBox*>(m);
            ASSERT_NE(box, nullptr);
            text = box->text();
            click(box->button(QMessageBox::Ok));
        });
        clickButton(l, c.button);
        finishModalWaits();
        EXPECT_TRUE(text.contains(c.why)) << text.toStdString();
        EXPECT_TRUE(text.contains(home.filePath(c.path))) << text.toStdString();
        EXPECT_TRUE(l->isVisible());
    }
    EXPECT_TRUE(started(200).isEmpty());
}

TEST_F(LauncherTest, TheCloseBoxStartsNothing)
{
    standIn("EN");
    standIn("CH");
    TfrmChose* l = shown();
    closeBox(l);
    EXPECT_FALSE(l->isVisible());
    EXPECT_TRUE(started(300).isEmpty());
}

TEST_F(LauncherTest, TheBuildsAreFoundBesideTheLauncherNotInTheWorkingDirectory)
{
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    TfrmChose fromElsewhere; // the real launcher's own folder
    QDir::setCurrent(before);
    EXPECT_EQ(fromElsewhere.buildPath("EN"), QCoreApplication::applicationDirPath() + "/EN/Halvanta");
    EXPECT_EQ(fromElsewhere.buildPath("CH"), QCoreApplication::applicationDirPath() + "/CH/Halvanta");
}
