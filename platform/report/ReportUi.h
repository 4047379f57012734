#pragma once
#include <QAction>
#include <QDialog>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {

// The tool bar across the top of a report window (preview, designer).
inline QToolBar* WindowToolBar(QDialog* w, const char* name)
{
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(w);
    bar->setObjectName(QString::fromLatin1(name));
    layout->addWidget(bar);
    return bar;
}

// A named tool-bar action that runs fn.
template <class F>
QAction* ToolAction(QToolBar* bar, const char* name, const QString& text, QObject* context, F fn)
{
    QAction* a = bar->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    QObject::connect(a, &QAction::triggered, context, fn);
    return a;
}

} // namespace report
