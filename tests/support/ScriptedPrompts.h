#pragma once
#include "platform/ui/Prompt.h"
#include <QList>
#include <QStringList>
#include <deque>

// Answers every prompt without a modal loop and records what was shown,
// each message with its icon, buttons and default button. Questions take the
// next scripted answer, else defaultAnswer.
class ScriptedPrompts : public prompt::Handler {
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    prompt::Answer ask(const prompt::Message& m) override;
    std::optional<QString> input(const QString& title, const QString& label, const QString& value, bool password) override;
    QString openFile(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFile(const QString& title, const QString& dir, const QString& filter) override;
    QString directory(const QString& title, const QString& dir) override;
    // The next scripted colour; cancelled when none is left.
    std::optional<QColor> color(const QColor& initial) override;

    void answer(prompt::Answer a) { answers.push_back(a); }
    void inputs(const QString& s) { inputAnswers.push_back(s); }
    void files(const QString& s) { fileAnswers.push_back(s); }
    void colors(std::optional<QColor> c) { colorAnswers.push_back(c); }

    // Texts of all messages and questions shown so far.
    QStringList texts() const;
    bool shown(const QString& text) const { return texts().contains(text); }
    void clear() { messages.clear(); }

    QList<prompt::Message> messages;
    std::deque<prompt::Answer> answers;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<QString> fileAnswers;
    std::deque<std::optional<QColor>> colorAnswers;
    int colorDialogs = 0; // colour dialogs opened
    QStringList fileDialogStarts; // the folder or file each file dialog started at
    QStringList fileDialogTitles; // and its title
    prompt::Answer defaultAnswer = prompt::Answer::No;
};
