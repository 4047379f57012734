#pragma once
// Driving real windows offscreen: modal windows are reached from a queued
// call once their loop runs, controls by their object names.
#include <QAction>
#include <QApplication>
#include <QString>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// Runs action on the modal window as soon as its loop has started.
void whenModal(std::function<void(QWidget*)> action);
// Runs fn on the modal window named name once it is up; polls, since the
// window may open only after the steps before it.
void onModal(const QString& name, std::function<void(QWidget*)> fn, int tries = 300);

// The named child of w; fails the test when it is missing.
template <class T>
T* child(const QWidget* w, const QString& name)
{
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << "no " << name.toStdString() << " in " << w->objectName().toStdString();
    return c;
}

// Mouse clicks as the mouse sends them: at pos of w, on a grid's title
// (Ctrl adds a sort column), a double click on the first column of row.
class QHeaderView;
class QTableView;
void click(QWidget* w, const QPoint& pos, Qt::KeyboardModifiers mods = Qt::NoModifier);
void clickTitle(QHeaderView* h, int section, Qt::KeyboardModifiers mods = Qt::NoModifier);
void doubleClick(QTableView* view, int row);

// Triggers the named action of w (a missing action fails the test).
void trigger(const QWidget* w, const QString& actionName);
