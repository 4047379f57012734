// An install made by root and run by a clerk: the program's folder, and all
// below it, is closed to its user. The first start runs as a process of its
// own (tests/support/FirstLoginProbe) under another user: when the test runs
// as root, the probe is dropped to "nobody" with setpriv, since root may
// write anywhere; under any other user the folder's modes close it already.
// The start logs in on a new registry, makes its files in the user's own
// folder and leaves the install as it was.
#include "core/accountsets/DbConnect.h"
#include "platform/db/OtherDb.h"
#include "platform/io/IniFile.h"
#include "platform/ui/Text.h"
#include "tests/support/TestServer.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

// Copies the build folder's files as an installer lays them out; the file
// "Upgrade.dat" is made at the first start, so the install has none.
void copyInstall(const QString& from, const QString& to)
{
    QDir().mkpath(to + QStringLiteral("/Temp"));
    for (const char* top : {"Data", "Help", "Image", "PDAPrint", "account.mis"}) {
        const QString path = from + QLatin1Char('/') + QLatin1String(top);
        if (QFileInfo(path).isFile()) {
            QFile::copy(path, to + QLatin1Char('/') + QLatin1String(top));
            continue;
        }
        QDirIterator it(path, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(file, target);
        }
    }
}

// Every folder 0555 and every file 0444 (closed), or back to writable.
void setModes(const QString& root, bool closed)
{
    const auto dirMode = closed ? QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
            QFile::ReadOther | QFile::ExeOther
                                : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const auto fileMode = closed ? QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
                                 : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    QStringList dirs{root};
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (QFileInfo(p).isDir())
            dirs << p;
        else
            QFile::setPermissions(p, fileMode);
    }
    for (const QString& d : dirs)
        QFile::setPermissions(d, dirMode);
}

class ReadOnlyInstall : public ::testing::TestWithParam<bool> {
protected:
    void TearDown() override { Build::setEnglish(false); }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Builds, ReadOnlyInstall, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& b) { return b.param ? "English" : "Chinese"; });

TEST_P(ReadOnlyInstall, TheFirstLoginRunsAndWritesOnlyInTheUsersFolder)
{
    const bool english = GetParam();
    Build::setEnglish(english);
    const bool root = ::geteuid() == 0;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (root && setpriv.isEmpty())
        GTEST_SKIP() << "running as root without setpriv: no other user to run the program as";

    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    QString dist = testserver::distFolder();
    if (english)
        dist.replace(dist.size() - 2, 2, QStringLiteral("EN"));
    const QString install = base.filePath(QStringLiteral("install"));
    copyInstall(dist, install);
    ASSERT_TRUE(QFileInfo::exists(install + QStringLiteral("/Data/Norb.sql")));
    ASSERT_FALSE(QFileInfo::exists(install + QStringLiteral("/Upgrade.dat")));

    // The server the installer configured: the test server over TCP, with a
    // login of its own.
    testserver::onAdmin([](Connection& admin) {
        admin.execScript(QStringLiteral("DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'hvclerk') "
                                        "THEN CREATE ROLE hvclerk LOGIN SUPERUSER PASSWORD 'Clerk 1;x=Y'; END IF; END$$"));
    });
    QString scrambled;
    EncodeStr(QStringLiteral("Clerk 1;x=Y"), scrambled);
    {
        IniFile ini(install + QStringLiteral("/ConfigServer.ini"));
        const QString section = tx("服务器配置", "SysSet");
        ini.writeString(section, tx("服务器名", "servername"), QStringLiteral("127.0.0.1:%1").arg(testserver::tcpPort()));
        ini.writeString(section, tx("管理员名", "adm"), QStringLiteral("hvclerk"));
        ini.writeString(section, tx("管理员密码", "admpsw"), scrambled);
    }
    // No account set yet.
    for (const QString& db : {QStringLiteral("msdb"), QStringLiteral("vexo3")})
        testserver::dropDatabase(db);
    setModes(install, true);

    // The user's home, his own.
    const QString home = base.filePath(QStringLiteral("home"));
    QDir().mkpath(home + QStringLiteral("/run"));
    QFile::setPermissions(home + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (root) {
        for (const QString& p : {home, home + QStringLiteral("/run")})
            ASSERT_EQ(::chown(p.toLocal8Bit().constData(), kNobody, kNobody), 0);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QStringList args{QStringLiteral("--folder"), install};
    if (english)
        args << QStringLiteral("--english");
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    if (root)
        probe.start(setpriv, QStringList{QStringLiteral("--reuid=%1").arg(kNobody), QStringLiteral("--regid=%1").arg(kNobody),
                                         QStringLiteral("--clear-groups"), QStringLiteral(HV_FIRST_LOGIN_PROBE)}
                                 + args);
    else
        probe.start(QStringLiteral(HV_FIRST_LOGIN_PROBE), args);
    ASSERT_TRUE(probe.waitForFinished(300000));
    const QString out = QString::fromLocal8Bit(probe.readAll());
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(probe.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
    // Its files in the user's folder of this build.
    const QString own = home + QStringLiteral("/.local/share/halvanta/") + (english ? "EN" : "CH");
    EXPECT_TRUE(QFileInfo(own + QStringLiteral("/Upgrade.dat")).isFile());
    EXPECT_TRUE(QFileInfo(own + QStringLiteral("/ConfigServer.ini")).isFile());

    setModes(install, false);
    for (const QString& db : {QStringLiteral("msdb"), QStringLiteral("vexo3")})
        testserver::dropDatabase(db);
}
