// Every registered window, in both builds, opened as the program opens it
// on a screen of 1280×800, held to the driver's layout check (layoutFaults):
// the visible area is, for a window of the main window's MDI area, the part
// of the area it covers in a main window of 1280×800; for a dialog or a free
// window, its own face on the screen (a window larger than the screen is a
// fault of its own).
#include "core/PubUtils.h"
#include "core/WindowCatalogue.h"
#include "platform/ui/Text.h"
#include "shell/main/Main.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QAbstractButton>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>

namespace {

const QSize kScreen(1280, 800);

class LayoutTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        Ctx.CurUserNo = "system";
        Ctx.CurUserCode = "system";
        Ctx.CurUserName = tx("系统管理员", "Administrator");
        Ctx.OrgDptNo = "01";
        prompts->defaultAnswer = prompt::Answer::Yes;
    }

    std::map<QString, QStringList> m_faults; // window key -> its faults
    std::map<QString, QString> m_unopened;   // window key -> why it could not be opened by itself
    QString m_wanted;                         // the dialog being opened from its owner

    // With HV_LAYOUT_SHOTS set to a folder, a picture of each window there
    // (run under xvfb-run with QT_QPA_PLATFORM=xcb to see it as a user does).
    static void shoot(QWidget* shown, const QString& key)
    {
        const QString folder = qEnvironmentVariable("HV_LAYOUT_SHOTS");
        if (!folder.isEmpty())
            shown->grab().save(QStringLiteral("%1/%2-%3.png").arg(folder, key, tx("CH", "EN")));
    }

    // A window of its own (a dialog, a free window) at the screen's corner.
    QStringList ownFaults(QWidget* w)
    {
        QStringList faults;
        if (w->width() > kScreen.width() || w->height() > kScreen.height())
            faults << QStringLiteral("is larger than the screen (%1×%2)").arg(w->width()).arg(w->height());
        faults << layoutFaults(w, w, QRect(QPoint(0, 0), w->size().boundedTo(kScreen)));
        shoot(w, w->objectName());
        return faults;
    }

    // The record dialogs a window keeps (a list's record, a category's
    // editor) open from its 新增 control: each is checked where it opens.
    void checkOwnedDialogs(QWidget* owner)
    {
        for (QWidget* d : owner->findChildren<QWidget*>()) {
            const QString key = d->objectName();
            if (!d->isWindow() || !WindowCatalogue::find(key) || m_faults.count(key))
                continue;
            QAction* add = owner->findChild<QAction*>(QStringLiteral("bAdd"));
            auto* addButton = owner->findChild<QAbstractButton*>(QStringLiteral("suibtAdd"));
            if (!(add && add->isEnabled()) && !(addButton && addButton->isVisible() && addButton->isEnabled()))
                continue;
            m_wanted = key;
            bool opened = false;
            onModal(
                key,
                [&](QWidget* m) {
                    opened = true;
                    m_faults[key] = ownFaults(m);
                    m->close();
                },
                50);
            if (add && add->isEnabled())
                trigger(add);
            else
                click(addButton);
            settle(30);
            m_wanted.clear();
            if (!opened)
                m_faults.erase(key);
        }
    }

    // Opens the window of info the way the program does and notes its faults.
    void check(TfrmMain& main, const WindowClassInfo& info)
    {
        const QString key = QString::fromLatin1(info.moduleNo);
        // A dialog the opening raised itself (a message, a chooser) is closed.
        QTimer dismiss;
        QPointer<QWidget> made;
        QObject::connect(&dismiss, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != made && modal->objectName() != m_wanted)
                modal->close();
        });
        dismiss.start(20);
        made = WindowCatalogue::create(key);
        if (!made) {
            m_unopened[key] = QStringLiteral("is not made");
            return;
        }
        const bool mdi = info.mode == WindowOpenMode::MdiChild || info.mode == WindowOpenMode::NewEachTime;
        if (mdi) {
            main.showMdiChild(made);
            settle(30);
            if (!made)
                return;
            m_faults[key] = layoutFaults(made);
            shoot(&main, key);
        } else {
            made->move(0, 0);
            made->show();
            settle(30);
            if (!made)
                return;
            m_faults[key] = ownFaults(made);
        }
        checkOwnedDialogs(made);
        if (made) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(made->parentWidget()))
                delete sub;
            else
                delete made.data();
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void checkEveryWindow(bool english)
    {
        Build::setEnglish(english);
        TfrmMain main;
        main.resize(kScreen);
        main.show();
        settle(30);
        const QString only = qEnvironmentVariable("HV_LAYOUT_ONLY");
        for (const WindowClassInfo& info : WindowCatalogue::all()) {
            const QString key = QString::fromLatin1(info.moduleNo);
            // A window of the other build only is not there to open.
            if (key == QLatin1String("frmMain") || m_faults.count(key) || (!only.isEmpty() && key != only)
                || !info.inBuild())
                continue;
            try {
                check(main, info);
            } catch (const std::exception& e) {
                m_unopened[key] = QString::fromUtf8(e.what()).section(QLatin1Char('\n'), 0, 0);
            }
        }
        QStringList all;
        for (const auto& [key, faults] : m_faults)
            for (const QString& f : faults)
                all << key + QStringLiteral(": ") + f;
        // A window that needs its opener's settings is checked where its
        // opener opens it; one that nothing opened is a fault of its own.
        for (const auto& [key, why] : m_unopened)
            if (!m_faults.count(key))
                all << key + QStringLiteral(": cannot be opened: ") + why;
        EXPECT_TRUE(all.isEmpty()) << all.size() << " faults:\n" << all.join(QLatin1Char('\n')).toStdString();
    }
};

} // namespace

TEST_F(LayoutTest, EveryWindowShowsItsNamedControlsWithoutOverlapChinese) { checkEveryWindow(false); }

TEST_F(LayoutTest, EveryWindowShowsItsNamedControlsWithoutOverlapEnglish) { checkEveryWindow(true); }
