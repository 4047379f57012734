#include "tests/support/WindowDriver.h"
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
