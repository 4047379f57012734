#pragma once
#include <QApplication>
#include <functional>

// The program's application object. Its notify() is the last frame between
// every event handler and Qt's event loop: an exception some handler let
// through goes to the application-wide handler there, so none ends the
// program or unwinds through the loop.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // exec() until the program ends. Should an exception still get out of
    // the loop (from the event dispatcher's own callbacks), it goes to the
    // handler too and the loop runs again, unless ended() says the program
    // is over.
    int run(const std::function<bool()>& ended = {});
};
