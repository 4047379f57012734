#pragma once
#include <QIcon>

// The 22 by 22 action images, by index. Drawn, not loaded, so the program
// needs no picture files for them.
QIcon ActionImage(int index);
