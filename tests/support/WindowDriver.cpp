#include "tests/support/WindowDriver.h"
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>

void whenModal(std::function<void(QWidget*)> action)
{
    QTimer::singleShot(0, [action] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        action(w);
    });
}

void onModal(const QString& name, std::function<void(QWidget*)> fn, int tries)
{
    QTimer::singleShot(10, [=] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->objectName() == name)
            fn(w);
        else if (tries > 0)
            onModal(name, fn, tries - 1);
        else
            ADD_FAILURE() << "no modal window " << name.toStdString();
    });
}

void trigger(const QWidget* w, const QString& actionName)
{
    if (QAction* a = child<QAction>(w, actionName))
        a->trigger();
}

void doubleClick(QTableView* view, int row)
{
    const QPoint p = view->visualRect(view->model()->index(row, 0)).center();
    QWidget* vp = view->viewport();
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, p, vp->mapToGlobal(p), Qt::LeftButton,
                      t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
}

void click(QWidget* w, const QPoint& pos, Qt::KeyboardModifiers mods)
{
    QMouseEvent press(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton, mods);
    QApplication::sendEvent(w, &release);
}

void clickTitle(QHeaderView* h, int section, Qt::KeyboardModifiers mods)
{
    click(h->viewport(), QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2), mods);
}
