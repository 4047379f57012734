#include "platform/ui/FormKit.h"
#include "platform/ui/Text.h"
#include <QAbstractButton>
#include <QAction>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption, QLayout* layout)
{
    auto* b = Named<QPushButton>(parent, name, caption);
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

QToolButton* AddToolButton(QToolBar* bar, const char* name, QAction* action, const QString& caption)
{
    auto* b = Named<QToolButton>(bar, name);
    if (action) {
        if (!caption.isEmpty())
            action->setIconText(caption);
        // The tip says what the button says, in the build's words: the
        // action's own text is its name ("bAdd").
        if (!action->property("tipFollowsCaption").toBool()) {
            action->setProperty("tipFollowsCaption", true);
            const auto follow = [action] {
                const QString tip = PlainCaption(action->iconText());
                if (action->toolTip() != tip)
                    action->setToolTip(tip);
            };
            follow();
            QObject::connect(action, &QAction::changed, action, follow);
        }
        b->setDefaultAction(action);
    } else {
        b->setText(caption);
    }
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->addWidget(b);
    return b;
}

void BindButton(QAbstractButton* button, QAction* action)
{
    // Lets tools that walk the window (tests, layout checks) find the button of an action.
    button->setProperty("boundAction", QVariant::fromValue<QObject*>(action));
    button->setEnabled(action->isEnabled());
    QObject::connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    QObject::connect(button, &QAbstractButton::clicked, action, [action] {
        if (action->isEnabled())
            action->trigger();
    });
}

QProgressBar* MakeBusyIndicator(QWidget* parent, const char* name)
{
    auto* bar = Named<QProgressBar>(parent, name);
    bar->setTextVisible(false);
    bar->setMaximumHeight(14);
    SetBusy(bar, false);
    return bar;
}

void SetBusy(QProgressBar* bar, bool active)
{
    if (active)
        bar->setRange(0, 0);
    else
        bar->setRange(0, 1);
}

void SetDialogFrame(QWidget* w)
{
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowCloseButtonHint);
}

void CentreOnScreen(QWidget* w)
{
    // Pending layout changes (a thicker frame, a page set up) first, so the
    // size is the one shown.
    if (QLayout* l = w->layout())
        l->activate();
    if (QScreen* s = w->screen()) {
        // move() places the frame, title bar included.
        QRect frame(QPoint(), w->frameGeometry().size());
        frame.moveCenter(s->availableGeometry().center());
        w->move(frame.topLeft());
    }
}
