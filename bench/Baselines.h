#pragma once
// The baselines a figure of the program is held to: plain SQL of the same
// effect written by hand, one script each, possibly by several writers:
// bench/sql/<name>.sql, bench/sql/second/<name>.sql (written without
// reading the program's SQL) and bench/sql/third/<name>.sql (written apart
// from both), whichever exist. A bench checks each one
// against the program (the same rows left or returned, the same refusals)
// before timing it, times every one that passed against the program, and
// holds the program to the fastest of them (SideBySide::race).
#include "platform/ui/Prompt.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct Baseline {
    std::string label; // its file under bench/, e.g. "sql/second/audit_order.sql"
    QString sql;       // its text, each ${key} replaced by its value quoted as a literal
    QString error;     // why it cannot run (a ${key} without a value); empty when it can
};

// The baselines of a figure, bench/sql/<name>.sql first; for each name of
// names in turn (a figure known by an older name too), every folder.
std::vector<Baseline> BaselinesOf(const QStringList& names, const std::map<QString, QString>& values = {});
inline std::vector<Baseline> BaselinesOf(const char* name, const std::map<QString, QString>& values = {})
{
    return BaselinesOf(QStringList{QString::fromLatin1(name)}, values);
}

// Runs a baseline's script on the data module's connection and returns its
// milliseconds. A script that fails leaves no transaction open behind it.
double RunBaseline(const Baseline& b);

// Whether a baseline refuses where the program must: its script fails and
// leaves the rows left() reads as they were. Prints the verdict. A script
// that changed them (changed set) has left books the figure cannot go on
// from: the caller stops.
bool BaselineRefuses(const char* what, const Baseline& b, const std::function<QStringList()>& left, bool& changed);

// Whether the program refuses: step leaves the rows left() reads as they
// were and says so in a message (the messages it showed are answered with
// their default button and printed). Prints the verdict.
bool ProgramRefuses(const char* what, const std::function<void()>& step, const std::function<QStringList()>& left);

// The messages the program shows while it lives, answered with their
// default button and kept (installed as the prompt handler).
class RecordedPrompts : public prompt::Handler {
public:
    RecordedPrompts();
    ~RecordedPrompts() override;
    QStringList texts;
    prompt::Answer ask(const prompt::Message& m) override;
    std::optional<QString> input(const QString&, const QString&, const QString& value, bool) override { return value; }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString directory(const QString&, const QString&) override { return {}; }
    std::optional<QColor> color(const QColor&) override { return std::nullopt; }
};

// The baselines of a query figure that return the program's rows (each
// checked with SameRows; one that differs is said so and left out), as
// steps that run it and read every value of its rows, for a race.
using TimedSteps = std::vector<std::pair<std::string, std::function<double()>>>;
TimedSteps SameRowsBaselines(const char* what, const QStringList& programRows, const std::vector<Baseline>& baselines);
