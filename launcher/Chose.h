#pragma once
#include <QWidget>

class QPushButton;

// The launcher's one window: the user picks a language and the build of
// that language, in the folder beside the launcher, is started.
class TfrmChose : public QWidget {
    Q_OBJECT
public:
    // home: the folder holding the builds; by default the launcher's own
    // executable's folder, whatever the working directory.
    explicit TfrmChose(const QString& home = {}, QWidget* parent = nullptr);

    // The program a button starts: "EN" or "CH".
    QString buildPath(const QString& lang) const;

    QPushButton* suiButton1; // English
    QPushButton* suiButton2; // 中文

private:
    void start(const QString& lang);

    QString m_home;
};
