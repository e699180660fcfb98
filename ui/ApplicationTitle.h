// The application's title: the caption of the error box (and what Windows
// shows in the task bar), derived from the executable's file name.
#pragma once

#include <QString>

// The file name of `executablePath` without its folder, cut before its first
// ".", with every character after the first in lower case:
// "/usr/bin/tarvo-bmp" gives "tarvo-bmp", "ABC.EXE" gives "Abc".
QString ApplicationTitle(const QString& executablePath);

// The title of the running program, from QCoreApplication::applicationFilePath().
QString ApplicationTitle();
