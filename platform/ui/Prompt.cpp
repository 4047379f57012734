/*
 * Routes every dialog through a replaceable Handler. The free functions in prompt fill in defaults
 * and start folders, then call handler(), which returns the test handler a test installed or the
 * file's widget-based one. WidgetHandler builds message boxes with makeBox and runs the standard
 * Qt dialogs parented to the active window, turning cancellation into nullopt or an empty string.
 * makeBox maps Icon and Buttons to QMessageBox, replaces button captions when the build is not
 * English, and widens the box to fit its title. The global message routines at the end are
 * fixed-title wrappers over show and yesNo.
 */
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace prompt {
namespace {

class WidgetHandler : public Handler {
public:
    Answer ask(const Message& m) override
    {
        std::unique_ptr<QMessageBox> box = makeBox(m, QApplication::activeWindow());
        // The Yes, No and Cancel buttons map straight to the answer of the same name.
        switch (box->exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Cancel: return Answer::Cancel;
        default: return m.buttons == Buttons::Ok ? Answer::Ok : (m.buttons == Buttons::OkCancel ? Answer::Cancel : Answer::No);
        }
    }
    std::optional<QString> input(const QString& title, const QString& label, const QString& value, bool password) override
    {
        bool ok = false;
        const QString s = QInputDialog::getText(QApplication::activeWindow(), title, label,
                                                password ? QLineEdit::Password : QLineEdit::Normal, value, &ok);
        // ok is false only when the dialog was cancelled, which tells that case apart from an
        // accepted empty text.
        if (!ok)
            return std::nullopt;
        return s;
    }
    QString openFile(const QString& title, const QString& dir, const QString& filter) override
    {
        // Qt returns an empty string on cancel, and these handlers pass it on unchanged.
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, dir, filter);
    }
    QString saveFile(const QString& title, const QString& dir, const QString& filter) override
    {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, dir, filter);
    }
    QString directory(const QString& title, const QString& dir) override
    {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, dir);
    }
    std::optional<QColor> color(const QColor& initial) override
    {
        const QColor c = QColorDialog::getColor(initial, QApplication::activeWindow());
        // QColorDialog::getColor returns an invalid colour when cancelled.
        if (!c.isValid())
            return std::nullopt;
        return c;
    }
};

QMessageBox::StandardButton standardButton(Answer a)
{
    switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Cancel: return QMessageBox::Cancel;
    }
    // Reached by no valid Answer value; it keeps every path returning.
    return QMessageBox::NoButton;
}

// Room beside the caption for the title bar's icon and buttons.
constexpr int kTitleBarRoom = 120;

WidgetHandler g_widgets;
// install only stores the pointer, so a test's handler must stay alive until nullptr is installed
// again.
Handler* g_handler = nullptr;

} // namespace

Handler& handler() { return g_handler ? *g_handler : g_widgets; }
void install(Handler* h) { g_handler = h; }

std::unique_ptr<QMessageBox> makeBox(const Message& m, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(m.title);
    box->setText(m.text);
    switch (m.icon) {
    case Icon::Information: box->setIcon(QMessageBox::Information); break;
    case Icon::Warning: box->setIcon(QMessageBox::Warning); break;
    case Icon::Error: box->setIcon(QMessageBox::Critical); break;
    case Icon::Question: box->setIcon(QMessageBox::Question); break;
    case Icon::None: break;
    }
    switch (m.buttons) {
    case Buttons::Ok: box->setStandardButtons(QMessageBox::Ok); break;
    case Buttons::YesNo: box->setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel: box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case Buttons::OkCancel: box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    }
    if (!Build::english()) {
        // Only buttons the box has are renamed; button() returns nullptr for the others.
        if (auto* b = box->button(QMessageBox::Yes)) b->setText(QStringLiteral("是(&Y)"));
        if (auto* b = box->button(QMessageBox::No)) b->setText(QStringLiteral("否(&N)"));
        if (auto* b = box->button(QMessageBox::Ok)) b->setText(QStringLiteral("确定"));
        if (auto* b = box->button(QMessageBox::Cancel)) b->setText(QStringLiteral("取消"));
    }
    if (m.defaultButton)
        if (auto* b = qobject_cast<QPushButton*>(box->button(standardButton(*m.defaultButton))))
            box->setDefaultButton(b);
    // The box sizes itself by its text; a longer caption would be cut in
    // the title bar. Title bars usually set their caption in bold.
    QFont bold = box->font();
    bold.setBold(true);
    // Example: a title measuring 300 pixels in bold gives a spacer of 300+120=420, so the box is
    // at least that wide.
    const int captionWidth = QFontMetrics(bold).horizontalAdvance(m.title) + kTitleBarRoom;
    // The spacer goes in a new bottom row spanning every column of QMessageBox's grid; a layout
    // that is not a grid leaves the width unchanged.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    return box;
}

Answer ask(const Message& m)
{
    Message full = m;
    // Ok and OkCancel boxes default to Ok; YesNo and YesNoCancel boxes default to Yes. Any
    // handler, a test's included, therefore sees defaultButton already set.
    if (!full.defaultButton)
        full.defaultButton = (m.buttons == Buttons::Ok || m.buttons == Buttons::OkCancel) ? Answer::Ok : Answer::Yes;
    return handler().ask(full);
}

void show(Icon icon, const QString& title, const QString& text)
{
    // With only an Ok button the answer carries nothing, so it is dropped.
    ask(Message{icon, title, text, Buttons::Ok});
}

bool yesNo(const QString& title, const QString& text, Icon icon, Answer defaultButton)
{
    // No and Cancel both give false.
    return ask(Message{icon, title, text, Buttons::YesNo, defaultButton}) == Answer::Yes;
}

std::optional<QString> input(const QString& title, const QString& label, const QString& value, bool password)
{
    return handler().input(title, label, value, password);
}
namespace {
// Where a file dialog starts: dir when it is an absolute path; a bare or
// relative name (a proposed file name) inside the user's documents folder;
// the documents folder itself when dir is empty.
QString startFolder(const QString& dir)
{
    // An absolute dir is used exactly as given, even if it does not exist.
    if (!dir.isEmpty() && !QFileInfo(dir).isRelative())
        return dir;
    // Not the working folder (the program's): the user's documents, or home
    // where there is no such folder.
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty or non-existent documents location falls back to the home folder.
    if (docs.isEmpty() || !QFileInfo(docs).isDir())
        docs = QDir::homePath();
    // Example: with documents at /home/user/Documents, a dir of "report.csv" becomes
    // /home/user/Documents/report.csv, and an empty dir gives the folder itself.
    return dir.isEmpty() ? docs : QDir(docs).filePath(dir);
}
} // namespace

QString openFile(const QString& title, const QString& dir, const QString& filter)
{
    return handler().openFile(title, startFolder(dir), filter);
}
QString saveFile(const QString& title, const QString& dir, const QString& filter)
{
    return handler().saveFile(title, startFolder(dir), filter);
}
QString directory(const QString& title, const QString& dir) { return handler().directory(title, startFolder(dir)); }
// The colour dialog has no folder, so only the initial colour passes through.
std::optional<QColor> color(const QColor& initial) { return handler().color(initial); }

} // namespace prompt

void ShowErrorMsg(const QString& text)
{
    prompt::show(prompt::Icon::Error, tx("错误！", "Error!"), text);
}
void ShowInfoMsg(const QString& text)
{
    prompt::show(prompt::Icon::Information, tx("提示！", "Hint!"), text);
}
void ShowWarnMsg(const QString& text)
{
    prompt::show(prompt::Icon::Warning, tx("警告！", "Notice!"), text);
}
void ShowErrorDialog(const QString& text)
{
    // The caption is the literal "Error" in every build, unlike ShowErrorMsg's two-language title.
    prompt::show(prompt::Icon::Error, QStringLiteral("Error"), text);
}
bool AskYesNo(const QString& text)
{
    // yesNo's defaults apply: the Question icon, and Yes as the default button.
    return prompt::yesNo(tx("提示", "Hint"), text);
}
