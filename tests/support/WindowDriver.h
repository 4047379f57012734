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

// A click at pos of w, and on a grid's title (Ctrl adds a sort column).
class QHeaderView;
void click(QWidget* w, const QPoint& pos, Qt::KeyboardModifiers mods = Qt::NoModifier);
void clickTitle(QHeaderView* h, int section, Qt::KeyboardModifiers mods = Qt::NoModifier);

// Triggers the named action of w (a missing action fails the test).
void trigger(const QWidget* w, const QString& actionName);

// What the mouse and keyboard do, sent straight to the widget: a click on
// row of a list or grid (with Ctrl or Shift to mark more), a double click,
// a key press.
class QAbstractItemView;
void clickRow(QAbstractItemView* view, int row, Qt::KeyboardModifiers mods = Qt::NoModifier);
void doubleClickRow(QAbstractItemView* view, int row);
void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
// What typing into a line edit does (key clicks cannot carry Chinese text).
class QLineEdit;
void typeText(QLineEdit* edit, const QString& text);
