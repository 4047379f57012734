/*
 * Stands in for every dialog without a modal loop. It installs itself as the prompt handler when
 * made, and each call records what was shown and takes the next answer from its own queue. When a
 * queue is empty, questions get defaultAnswer, input and colour dialogs are cancelled, and file
 * dialogs return an empty path.
 */
#include "tests/support/ScriptedPrompts.h"

ScriptedPrompts::ScriptedPrompts() { prompt::install(this); }
ScriptedPrompts::~ScriptedPrompts()
{
    // Uninstalls only while still installed, so a handler installed later stays.
    if (&prompt::handler() == this)
        prompt::install(nullptr);
}

prompt::Answer ScriptedPrompts::ask(const prompt::Message& m)
{
    messages << m;
    // Messages with only an Ok button answer Ok without using up a scripted answer.
    if (m.buttons == prompt::Buttons::Ok)
        return prompt::Answer::Ok;
    if (answers.empty())
        return defaultAnswer;
    const prompt::Answer a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<QString> ScriptedPrompts::input(const QString& title, const QString& label, const QString&, bool)
{
    // Recorded as an OkCancel message so that texts() and shown() also see input labels.
    messages << prompt::Message{prompt::Icon::None, title, label, prompt::Buttons::OkCancel};
    if (inputAnswers.empty())
        return std::nullopt;
    auto a = inputAnswers.front();
    inputAnswers.pop_front();
    return a;
}

// Open, save and directory dialogs share this one queue, in the order they are called.
static QString nextFile(std::deque<QString>& q)
{
    if (q.empty())
        return {};
    QString s = q.front();
    q.pop_front();
    return s;
}

QString ScriptedPrompts::openFile(const QString& title, const QString& dir, const QString&)
{
    fileDialogTitles << title;
    fileDialogStarts << dir;
    return nextFile(fileAnswers);
}
QString ScriptedPrompts::saveFile(const QString& title, const QString& dir, const QString&)
{
    fileDialogTitles << title;
    fileDialogStarts << dir;
    return nextFile(fileAnswers);
}
QString ScriptedPrompts::directory(const QString& title, const QString& dir)
{
    fileDialogTitles << title;
    fileDialogStarts << dir;
    return nextFile(fileAnswers);
}

std::optional<QColor> ScriptedPrompts::color(const QColor&)
{
    // Counted even when the dialog is cancelled.
    ++colorDialogs;
    if (colorAnswers.empty())
        return std::nullopt;
    std::optional<QColor> c = colorAnswers.front();
    colorAnswers.pop_front();
    return c;
}

QStringList ScriptedPrompts::texts() const
{
    QStringList out;
    for (const auto& m : messages)
        out << m.text;
    return out;
}
