#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QMessageBox;
class QWidget;

// Every message box, question, input box and file dialog of the program goes
// through here, so tests can answer them without a modal loop.
namespace prompt {

enum class Icon { Information, Warning, Error, Question, None };
enum class Answer { Ok, Yes, No, Cancel };
enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };

struct Message {
    Icon icon = Icon::Information;
    QString title;
    QString text;
    Buttons buttons = Buttons::Ok;
    // The button Enter presses; empty means the first one (Ok or Yes).
    // ask() fills it in before a handler sees the message.
    std::optional<Answer> defaultButton;
};

class Handler {
public:
    virtual ~Handler() = default;
    virtual Answer ask(const Message& m) = 0;
    virtual std::optional<QString> input(const QString& title, const QString& label, const QString& value, bool password) = 0;
    virtual QString openFile(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString saveFile(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString directory(const QString& title, const QString& dir) = 0;
    // The colour dialog; nothing when cancelled.
    virtual std::optional<QColor> color(const QColor& initial) = 0;
};

// The handler in force: the widget-based one unless a test installed another.
Handler& handler();
// Installs h (not owned); nullptr restores the widget-based handler.
void install(Handler* h);

Answer ask(const Message& m);
void show(Icon icon, const QString& title, const QString& text);
// A Yes/No question; true on Yes.
bool yesNo(const QString& title, const QString& text, Icon icon = Icon::Question,
           Answer defaultButton = Answer::Yes);
// The message box the widget-based handler runs for m (not yet shown):
// the icon of its kind, the program's button captions, the default button,
// and wide enough for its caption.
std::unique_ptr<QMessageBox> makeBox(const Message& m, QWidget* parent);
std::optional<QString> input(const QString& title, const QString& label, const QString& value = {}, bool password = false);
QString openFile(const QString& title, const QString& dir = {}, const QString& filter = {});
QString saveFile(const QString& title, const QString& dir = {}, const QString& filter = {});
QString directory(const QString& title, const QString& dir = {});
std::optional<QColor> color(const QColor& initial = Qt::white);

} // namespace prompt

// The three message boxes of the shared routines: OK button, the icon of
// their kind.
void ShowErrorMsg(const QString& text);
void ShowInfoMsg(const QString& text);
void ShowWarnMsg(const QString& text);
// The user-interface library's standard error dialog (caption "Error").
void ShowErrorDialog(const QString& text);
// A question titled "提示" with Yes and No; true on Yes.
bool AskYesNo(const QString& text);
