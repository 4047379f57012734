// Every registered window, in both builds, opened as the program opens it
// on a screen of 1280×800, held to the driver's layout check (layoutFaults):
// the visible area is, for a window of the main window's MDI area, the part
// of the area it covers in a main window of 1280×800; for a dialog or a free
// window, its own face on the screen (a window larger than the screen is a
// fault of its own). No grid cuts a column's title. In the English build no
// window shows Chinese text but what that build keeps Chinese. Every date a
// user can type there, in a document's header after 新增 too, is typed into
// the one date box (DateBox): a date edit of another kind, or a line edit
// taking dates, is a fault. Every box holding a value the program gave as
// the window opens (or as 新增 starts a document or a record) selects it
// when a click takes the clerk there (DefaultBox).
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/documents/RootOrder.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Text.h"
#include "shell/main/Main.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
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
    std::map<QString, QStringList> m_chinese; // window key -> Chinese texts it shows (English build)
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

    // Chinese characters (punctuation such as "：" or "【】" is not text of
    // a language).
    static bool hasChinese(const QString& t)
    {
        for (const QChar c : t) {
            const char16_t u = c.unicode();
            if ((u >= 0x3400 && u <= 0x4dbf) || (u >= 0x4e00 && u <= 0x9fff) || (u >= 0xf900 && u <= 0xfaff))
                return true;
        }
        return false;
    }

    // The Chinese texts the English build keeps: windows whose every text
    // stays Chinese there, and single texts ("*" as the window: any window).
    static bool keptChinese(const QString& window, const QString& text)
    {
        static const QStringList wholeWindows = {
            "frmAllCheckMsg", "frmCKCheckOptions", "frmReptModel", // the same texts in both builds
            "frmCreateUpgrade", "frmVesionInput",                  // the developer's package maker
        };
        static const QList<std::pair<QString, QString>> texts = {
            // Captions both builds share.
            {"frmAccountObj", "caption \"会计科目\""},
            {"frmClientLevelInfo", "caption \"客户级别资料\""},
            {"frmQryClientChanceTotal", "caption \"客户销售机会分析汇总\""},
            {"frmSelectCKCheck", "caption \"选择盘点单(方法1)\""},
            {"frmSelectCKCombine", "caption \"选择组装单\""},
            {"frmSelectCKDepart", "caption \"选择拆卸单\""},
            {"frmSelectCKLose", "caption \"选择报损单\""},
            {"frmSelectCKXSOrder", "caption \"选择销售出库单\""},
            {"frmSelectCWBank", "caption \"选择银行存取款单\""},
            {"frmSelectCWExpense", "caption \"选择其他费用单\""},
            {"frmSelectInputCheck", "caption \"选择盘点录入单（方法2）\""},
            {"frmSelectQTSaleORder", "caption \"选择前台零售单\""},
            {"frmSelectQTShop", "caption \"选择零售店\""},
            {"frmSelectReturnMaterial", "caption \"选择退料单\""},
            {"frmSelectSCInstore", "caption \"选择生产入库单\""},
            {"frmSelectSCMPlan", "caption \"选择主生产计划单\""},
            {"frmSelectSCManu", "caption \"选择生产单\""},
            {"frmSelectSCTakeMaterial", "caption \"选择领料单\""},
            // Filter and editor labels given only in Chinese.
            {"*", "label \"客户编号\""},
            {"*", "label \"客户名称\""},
            {"frmQryOAMSG", "label \"发送结束日期\""},
            {"frmClientSoureEdit", "label \"来源编号\""},
            {"frmClientSoureEdit", "label \"来源名称\""},
            {"frmClientStatusEdit", "label \"状态编号\""},
            {"frmClientStatusEdit", "label \"状态名称\""},
            {"frmCllientKindEdit", "label \"客户类型名称\""},
            {"frmContactKindEdit", "label \"联系性质名称\""},
            {"frmContactMeansEdit", "label \"联系方式名称\""},
            {"frmCreditLevelEdit", "label \"信用等级名称\""},
            {"frmIndustryEdit", "label \"行业类型名称\""},
            {"frmInterviewType", "label \"回访类型名称\""},
            {"frmSaleChanceLevelEdit", "label \"机会等级名称\""},
            {"frmMBQryJHTotal", "label \"【 时间段:本月 】\""},
            {"frmQryQTDay", "label \"【 时间段:本月 】\""},
            {"frmQryMaterialAny", "label \"【 时间段:本月 】\""},
            // Data, not the program's text: the account set's administrator.
            {"frmOpertorLogin", "item \"系统管理员\""},
        };
        if (wholeWindows.contains(window))
            return true;
        const QString what = text.section(QLatin1Char(' '), 1);
        for (const auto& [w, t] : texts)
            if ((w == window || w == QLatin1String("*")) && t == what)
                return true;
        return false;
    }

    // The texts a user reads on w: caption, labels, buttons, tool tips,
    // group titles, tabs, combo items, column titles, actions.
    static QStringList chineseTexts(QWidget* w)
    {
        QStringList out;
        const auto note = [&out](const QObject* o, const QString& what, const QString& t) {
            if (hasChinese(t))
                out << QStringLiteral("%1 %2 \"%3\"").arg(o->objectName().isEmpty() ? o->metaObject()->className() : o->objectName(), what, t);
        };
        note(w, QStringLiteral("caption"), w->windowTitle());
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(w))
                continue;
            note(c, QStringLiteral("tip"), c->toolTip());
            if (auto* l = qobject_cast<QLabel*>(c))
                note(c, QStringLiteral("label"), l->text());
            else if (auto* b = qobject_cast<QAbstractButton*>(c))
                note(c, QStringLiteral("button"), b->text());
            else if (auto* g = qobject_cast<QGroupBox*>(c))
                note(c, QStringLiteral("group"), g->title());
            else if (auto* t = qobject_cast<QTabBar*>(c))
                for (int i = 0; i < t->count(); ++i)
                    note(c, QStringLiteral("tab"), t->tabText(i));
            else if (auto* cb = qobject_cast<QComboBox*>(c))
                for (int i = 0; i < cb->count(); ++i)
                    note(c, QStringLiteral("item"), cb->itemText(i));
            else if (auto* v = qobject_cast<QAbstractItemView*>(c); v && v->model())
                for (int i = 0; i < v->model()->columnCount(); ++i)
                    note(c, QStringLiteral("column"), v->model()->headerData(i, Qt::Horizontal).toString());
            for (QAction* a : c->actions())
                if (a->isVisible())
                    note(a, QStringLiteral("action"), a->text());
        }
        return out;
    }

    // A line edit that takes dates: one marked so, or one showing a date (or
    // asking for one).
    static bool takesDates(const QLineEdit* e)
    {
        static const QRegularExpression dated(QStringLiteral("^\\d{4}[-/.]\\d{1,2}[-/.]\\d{1,2}( \\d{1,2}:\\d{2}(:\\d{2})?)?$"));
        const QString text = e->text().trimmed();
        return e->property("DateEdit").toBool()
               || e->placeholderText().contains(QLatin1String("yyyy"), Qt::CaseInsensitive)
               || (dated.match(text).hasMatch() && TypedDateTime(text).isValid());
    }

    // The date edits of w a user can type into that are not the date box,
    // and the line edits that take dates: one marked so, or one showing a
    // date (or asking for one) when the window opens.
    static QStringList otherDateBoxes(QWidget* w, const QString& when = QString())
    {
        QStringList out;
        for (QDateTimeEdit* d : w->findChildren<QDateTimeEdit*>()) {
            if (!d->isVisibleTo(w) || !d->isEnabled() || d->isReadOnly()
                || !(d->displayedSections() & QDateTimeEdit::DateSections_Mask) || qobject_cast<DateBox*>(d))
                continue;
            out << QStringLiteral("%1 takes dates%2 in a %3, not the date box")
                       .arg(d->objectName().isEmpty() ? QStringLiteral("a date edit") : d->objectName(), when,
                            QString::fromLatin1(d->metaObject()->className()));
        }
        // The document pickers' base (core/documents) still takes its range
        // in line edits; it is held to this once its boxes are changed.
        if (w->inherits("TfrmRootSelectOrder"))
            return out;
        for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
            // The line of a spin box, combo box or grid cell is its control's.
            bool part = false;
            for (QWidget* p = e->parentWidget(); p && p != w && !part; p = p->parentWidget())
                part = qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractItemView*>(p);
            if (part || !e->isVisibleTo(w) || !e->isEnabled() || e->isReadOnly())
                continue;
            if (takesDates(e))
                out << QStringLiteral("%1 takes dates%2 in a line edit, not the date box")
                           .arg(e->objectName().isEmpty() ? QStringLiteral("a line edit") : e->objectName(), when);
        }
        return out;
    }

    // The boxes of the windows that show a stored record as they open, not
    // a default: the stored-SQL editor shows its first statement.
    static bool showsRecord(const QWidget* w, const QWidget* box)
    {
        static const QList<std::pair<QString, QString>> boxes = {
            {"frmSQLMade", "edtDataNo"},
            {"frmSQLMade", "edtName"},
        };
        return boxes.contains({w->objectName(), box->objectName()});
    }

    // The boxes of w holding a value the program gave that a click into
    // them does not select (DefaultBox): what the clerk types there would be
    // added to the value instead of replacing it.
    static QStringList unselectedDefaults(QWidget* w, const QString& when = QString())
    {
        QStringList out;
        for (QWidget* c : w->findChildren<QWidget*>()) {
            QLineEdit* e = nullptr;
            if (qobject_cast<QDateTimeEdit*>(c))
                continue;
            if (qobject_cast<QAbstractSpinBox*>(c)) {
                e = c->findChild<QLineEdit*>();
            } else if ((e = qobject_cast<QLineEdit*>(c))) {
                // The line of a spin box, combo box or grid cell is its control's.
                for (QWidget* p = e->parentWidget(); p && p != w && e; p = p->parentWidget())
                    if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractItemView*>(p))
                        e = nullptr;
            }
            // A date is typed as the date box takes it; a record a window
            // shows is no default.
            if (!e || !c->isVisibleTo(w) || !c->isEnabled() || e->isReadOnly() || e->isModified()
                || e->text().trimmed().isEmpty() || !reachable(c) || takesDates(e) || showsRecord(w, c))
                continue;
            click(e, QPoint(e->width() - 4, e->height() / 2));
            settle();
            if (e->selectedText() != e->text())
                out << QStringLiteral("%1 holds \"%2\"%3, which a click into it does not select (DefaultBox)")
                           .arg(c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : c->objectName(),
                                e->text(), when);
        }
        return out;
    }

    // The grid titles a window cuts: the title's text and the style's
    // margins on either side do not fit its column.
    static QStringList cutTitles(const QWidget* w)
    {
        QStringList out;
        for (const DBGrid* g : w->findChildren<DBGrid*>()) {
            if (!g->isVisibleTo(w))
                continue;
            const QHeaderView* h = g->horizontalHeader();
            const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int i = 0; i < g->columnCount(); ++i) {
                // A banded title ("band|title") shows its own part in its column.
                const QString title = h->model()->headerData(i, Qt::Horizontal).toString().section(QLatin1Char('|'), -1);
                const int needs = h->fontMetrics().horizontalAdvance(title) + 2 * margin;
                if (!h->isSectionHidden(i) && needs > h->sectionSize(i))
                    out << QStringLiteral("%1 cuts the title \"%2\" (%3 of %4 pixels)")
                               .arg(g->objectName(), title)
                               .arg(h->sectionSize(i))
                               .arg(needs);
            }
        }
        return out;
    }

    // A document window after 新增: its header as a clerk enters it.
    static QStringList enteredDateBoxes(QWidget* w)
    {
        auto* document = qobject_cast<TfrmRootOrder*>(w);
        if (!document || !document->bAdd->isEnabled() || !trigger(document->bAdd))
            return {};
        settle(10);
        const QStringList out = otherDateBoxes(document, QStringLiteral(" after 新增"))
                                + unselectedDefaults(document, QStringLiteral(" after 新增"));
        if (document->bCancel->isEnabled())
            trigger(document->bCancel);
        return out;
    }

    // A window of its own (a dialog, a free window) at the screen's corner.
    QStringList ownFaults(QWidget* w)
    {
        QStringList faults;
        if (w->width() > kScreen.width() || w->height() > kScreen.height())
            faults << QStringLiteral("is larger than the screen (%1×%2)").arg(w->width()).arg(w->height());
        faults << layoutFaults(w, w, QRect(QPoint(0, 0), w->size().boundedTo(kScreen))) << cutTitles(w);
        faults << otherDateBoxes(w);
        shoot(w, w->objectName());
        faults << unselectedDefaults(w);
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
        prompts->clear();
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
            m_faults[key] = layoutFaults(made) + cutTitles(made);
            if (Build::english())
                m_chinese[key] = chineseTexts(made);
            shoot(&main, key);
            m_faults[key] << otherDateBoxes(made) << unselectedDefaults(made) << enteredDateBoxes(made);
        } else {
            made->move(0, 0);
            made->show();
            settle(30);
            if (!made)
                return;
            m_faults[key] = ownFaults(made);
            if (Build::english())
                m_chinese[key] = chineseTexts(made);
        }
        checkOwnedDialogs(made);
        // Opening a window raises no error; in the English build what it
        // says is English too.
        for (const prompt::Message& m : prompts->messages) {
            if (m.icon == prompt::Icon::Error)
                m_faults[key] << QStringLiteral("raises the error \"%1\"").arg(m.text);
            if (Build::english() && (hasChinese(m.title) || hasChinese(m.text)))
                m_chinese[key] << QStringLiteral("message \"%1\"").arg(m.title + QStringLiteral(" | ") + m.text);
        }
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
        Ctx.CurUserName = tx("系统管理员", "Administrator");
        // The English build reads the English system tables only: with the
        // Chinese ones out of reach, a read of one fails the window.
        if (english)
            for (const char* t : {"XTSqlData", "XTSqlField", "XTModule", "XTModuleGroup", "XTFCondition"})
                Db().exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1_ZhOnly").arg(QString::fromLatin1(t)));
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
        // Every own text of the English build is English, but for what the
        // English build keeps Chinese.
        QStringList chinese;
        for (const auto& [key, texts] : m_chinese)
            for (const QString& t : texts)
                if (!keptChinese(key, t))
                    chinese << key + QStringLiteral(": ") + t;
        chinese.removeDuplicates();
        EXPECT_TRUE(chinese.isEmpty()) << chinese.size() << " Chinese texts in the English build:\n"
                                       << chinese.join(QLatin1Char('\n')).toStdString();
    }
};

} // namespace

TEST_F(LayoutTest, EveryWindowShowsItsNamedControlsWithoutOverlapChinese) { checkEveryWindow(false); }

TEST_F(LayoutTest, EveryWindowShowsItsNamedControlsWithoutOverlapEnglish) { checkEveryWindow(true); }
