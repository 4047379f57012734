#include "launcher/Chose.h"
#include <QApplication>
#include <QScreen>

// The product's entry: asks for the language and starts that build.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TfrmChose w;
    w.adjustSize();
    if (const QScreen* screen = w.screen())
        w.move(screen->availableGeometry().center() - w.rect().center());
    w.show();
    return app.exec();
}
