#include "tests/support/WindowDriver.h"
#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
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

namespace {
void mouse(QAbstractItemView* view, int row, const QList<QEvent::Type>& events, Qt::KeyboardModifiers mods)
{
    // The first column shown (leading columns may be hidden).
    QModelIndex ix;
    for (int c = 0; c < view->model()->columnCount() && !ix.isValid(); ++c)
        if (QModelIndex at = view->model()->index(row, c); at.isValid() && !view->visualRect(at).isEmpty())
            ix = at;
    ASSERT_TRUE(ix.isValid()) << "no row " << row;
    view->scrollTo(ix);
    const QPoint p = view->visualRect(ix).center();
    QWidget* vp = view->viewport();
    for (QEvent::Type t : events) {
        QMouseEvent e(t, p, vp->mapToGlobal(p), Qt::LeftButton,
                      t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, mods);
        QApplication::sendEvent(vp, &e);
    }
}
} // namespace

void clickRow(QAbstractItemView* view, int row, Qt::KeyboardModifiers mods)
{
    mouse(view, row, {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}, mods);
}

void doubleClickRow(QAbstractItemView* view, int row)
{
    mouse(view, row,
          {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
           QEvent::MouseButtonRelease},
          Qt::NoModifier);
}

void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods)
{
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &release);
}

void typeText(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    Q_EMIT edit->textEdited(text);
}
