#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class RvUI;

// The product's web page, chosen at build time, and the site name its button names.
QString webAddress();
QString webSiteName();

// The command-line argument names a queue file when it contains ".rvl", case significant.
bool isQueueFileArgument(const QString &argument);

// Opens the first argument after the program name, if any: a queue file is loaded, anything
// else is added to the queue as a script. Further arguments are ignored.
void openStartupArgument(RvUI *window, const QStringList &arguments);

// Makes closing the window close every open editor (each one with unsaved changes asks, and
// keeping them keeps the window open) and then end the event loop, also while other windows
// (settings, about windows) are still open.
void closeEditorsAndQuitOnClose(QWidget *window);

// Puts a splash window that is still shown back above the windows shown after it: it stays on
// screen until the user clicks it.
void raiseSplashWindows();
