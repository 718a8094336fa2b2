#pragma once

#include "rvlinefile.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QWidget;
class RvUI;
class RvImageButton;

namespace ShellFixture {

// A queue window built with the agreement already accepted and the splash windows hidden.
RvUI *makeWindow();

// Deletes every top-level window left behind (editors, dialogs, splash and about windows).
void closeAll();

// The queue window's tool button with this tool tip.
RvImageButton *buttonWithTip(RvUI *window, const QString &toolTip);

// The texts of the queue list's items, in order.
QStringList listTexts(RvUI *window);

// Writes text to a file, creating directories on the way.
void writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

// Runs the test in a fresh working directory; restores the old one when destroyed.
class WorkingDir
{
public:
    explicit WorkingDir(bool withData = true);
    ~WorkingDir();
    QString path() const { return m_dir.path(); }
    QString scratch() const { return m_dir.path() + u'/' + QLatin1String(scratchScriptName); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

} // namespace ShellFixture
