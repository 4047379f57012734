/*
 * The launcher's language window offers two buttons, and each starts the build for one language
 * from a subfolder of the home folder, then closes the window. If the program is missing, is not
 * executable or fails to start, a warning names the reason and the path, and the window stays open
 * so the other language can be tried. buildPath is public, so the path a button uses can be read
 * without starting anything.
 */
#include "launcher/Chose.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumSize(120, 36);
    return b;
}
} // namespace

TfrmChose::TfrmChose(const QString& home, QWidget* parent)
    : QWidget(parent), m_home(home.isEmpty() ? QCoreApplication::applicationDirPath() : home)
{
    setObjectName(QStringLiteral("frmChose"));
    setWindowTitle(QStringLiteral("选择语言版本"));
    suiButton1 = button(this, "suiButton1", QStringLiteral("English"));
    suiButton2 = button(this, "suiButton2", QStringLiteral("中文"));
    auto* row = new QHBoxLayout;
    row->addWidget(suiButton1);
    row->addSpacing(24);
    row->addWidget(suiButton2);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(40, 32, 40, 32);
    box->addLayout(row);
    // The lambdas capture this. Passing this as the context ties each connection to the window's
    // lifetime.
    connect(suiButton1, &QPushButton::clicked, this, [this] { start(QStringLiteral("EN")); });
    connect(suiButton2, &QPushButton::clicked, this, [this] { start(QStringLiteral("CH")); });
}

QString TfrmChose::buildPath(const QString& lang) const
{
    // Example: home /opt/app with lang EN gives /opt/app/EN/Halvanta. QDir joins the parts with a
    // single separator.
    return QDir(m_home).filePath(lang + QStringLiteral("/Halvanta"));
}

void TfrmChose::start(const QString& lang)
{
    const QString path = buildPath(lang);
    const QFileInfo file(path);
    QString why;
    // The checks run in order and the first failure sets why. startDetached is only tried for an
    // existing executable file, and the started program runs on its own after the launcher exits.
    if (!file.exists())
        why = QStringLiteral("找不到程序 / The program is missing");
    else if (!file.isExecutable())
        why = QStringLiteral("程序不能执行 / The program cannot be run");
    else if (!QProcess::startDetached(path, {}))
        why = QStringLiteral("程序未能启动 / The program did not start");
    // On success the window closes. Because it is the application's only window, Qt's default of
    // quitting on the last window closed then ends app.exec().
    if (why.isEmpty()) {
        close();
        return;
    }
    // The user learns why nothing started and may pick the other build.
    QMessageBox box(QMessageBox::Warning, windowTitle(),
                    QStringLiteral("%1：\n%2").arg(why, QDir::toNativeSeparators(path)), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("msgStartFailed"));
    box.exec();
}
