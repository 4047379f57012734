#pragma once
#include <QString>

// A path below folder whose parts are matched without regard to case, as the
// program's own files are named on Windows ("image\MainTop.Jpg"); relative
// uses "/" or "\". Empty when no such file or folder exists.
QString FindNoCase(const QString& folder, const QString& relative);
