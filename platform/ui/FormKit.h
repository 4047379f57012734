#pragma once
#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QString>
#include <QWidget>

class QAction;
class QToolBar;
class QToolButton;

// Helpers for building windows in code: every named component carries its
// name as objectName, so tests and the rights code find it.
template <class W, class... Args>
W* Named(QWidget* parent, const char* name, Args&&... args)
{
    W* w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A caption and a control on one row of a form layout; returns the control.
template <class W>
W* FormRow(QFormLayout* form, const QString& caption, W* control)
{
    auto* label = new QLabel(caption, control->parentWidget());
    label->setBuddy(control);
    form->addRow(label, control);
    return control;
}

// The named child of w of type T, or nullptr.
template <class T>
T* Child(const QObject* w, const QString& name)
{
    return w->findChild<T*>(name);
}

// A named push button that is no default button, added to layout.
class QLayout;
class QPushButton;
QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption, QLayout* layout);
// A tool-bar button (text under icon) named name: runs action, whose icon
// text becomes caption (the action keeps its name); without an action it
// only shows caption.
QToolButton* AddToolButton(QToolBar* bar, const char* name, QAction* action, const QString& caption);

// The button stands for the action: it follows the action's enabled state
// and a click triggers it.
class QAbstractButton;
class QAction;
void BindButton(QAbstractButton* button, QAction* action);

// Busy animation that runs until stopped (the splash's file-search animation).
class QProgressBar;
QProgressBar* MakeBusyIndicator(QWidget* parent, const char* name);
void SetBusy(QProgressBar* bar, bool active);

// A dialog's title bar: caption and close button only. The hints are given
// explicitly, so no window manager adds maximise or minimise buttons.
void SetDialogFrame(QWidget* w);
// Moves a top-level window to the centre of the working area of its screen.
void CentreOnScreen(QWidget* w);
