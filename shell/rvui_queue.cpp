// The queue window's commands that fill, store and edit the script queue.
#include "rvui.h"

#include "rvedit.h"
#include "rvlinefile.h"
#include "rvsettings.h"
#include "rvviewer.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>

namespace {

const QString scriptFilter = QStringLiteral("Scripts (*.txt);;All Files (*.*)");
const QString queueFilter = QStringLiteral("Script Queues (*.rvl);;All Files (*.*)");

QString lastDir()
{
    return RvSettings().readString(RvSettings::LastDir);
}

// The directory part as written, not made absolute: "." for a bare file name.
void storeLastDir(const QString &path)
{
    RvSettings settings;
    settings.write(RvSettings::LastDir, QFileInfo(path).path());
    settings.sync();
}

} // namespace

void RvUI::luAdd(QString path)
{
    if (path.isEmpty())
        path = QFileDialog::getOpenFileName(this, QString(), lastDir(), scriptFilter);
    if (path.isEmpty() || queuePaths.contains(path, Qt::CaseSensitive))
        return;
    // A saved queue holds one path per line: a path with a line break in it would come back
    // as several entries.
    if (path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r'))) {
        viewer->showWarning(tr("Error: Could not add a script whose path holds a line break"));
        return;
    }
    queuePaths.append(path);
    refreshQueueList();
    storeLastDir(path);
}

void RvUI::luLoad(QString path)
{
    if (path.isEmpty())
        path = QFileDialog::getOpenFileName(this, QString(), lastDir(), queueFilter);
    if (path.isEmpty())
        return;
    readTextLines(path, &queuePaths);
    storeLastDir(path);
    refreshQueueList();
}

void RvUI::luSave()
{
    QString path = QFileDialog::getSaveFileName(this, QString(), lastDir(), queueFilter);
    if (path.isEmpty())
        return;
    if (!path.contains(QLatin1Char('.')))
        path += QStringLiteral(".rvl");
    writeTextLines(path, &queuePaths);
    storeLastDir(path);
}

void RvUI::luPaste()
{
    const QString path = scratchScriptPath();
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    if (!writeTextFile(path, text.toUtf8()))
        viewer->showWarning(tr("Error: Could not paste from clipboard"));
    luAdd(path);
}

void RvUI::luCut()
{
    const int c = queueList->currentRow();
    if (queuePaths.isEmpty() || c < 0 || c >= queuePaths.size())
        return;
    // Through the script reader: a pipe or a device queued by mistake must not block the
    // window or fill the memory.
    QByteArray bytes;
    if (readScriptBytes(queuePaths.at(c), &bytes))
        QGuiApplication::clipboard()->setText(decodeScriptText(bytes), QClipboard::Clipboard);
    else
        viewer->showWarning(tr("Error: Could not cut script to clipboard"));
    luRemove();
}

void RvUI::luRemove()
{
    const int c = queueList->currentRow();
    QStringList remaining = queuePaths;
    if (c >= 0 && c < remaining.size())
        remaining.removeAt(c);
    replaceQueue(remaining, -1);
}

void RvUI::luMoveUp()
{
    const int c = queueList->currentRow();
    if (c <= 0 || c >= queuePaths.size())
        return;
    QStringList order = queuePaths;
    order.swapItemsAt(c - 1, c);
    replaceQueue(order, c - 1);
}

void RvUI::luMoveTop()
{
    const int c = queueList->currentRow();
    if (c <= 0 || c >= queuePaths.size())
        return;
    QStringList order = queuePaths;
    order.move(c, 0);
    replaceQueue(order, 0);
}

void RvUI::luMoveDown()
{
    const int c = queueList->currentRow();
    if (c < 0 || c >= queuePaths.size() - 1)
        return;
    QStringList order = queuePaths;
    order.swapItemsAt(c, c + 1);
    replaceQueue(order, c + 1);
}

void RvUI::luMoveBottom()
{
    const int c = queueList->currentRow();
    if (c < 0 || c >= queuePaths.size() - 1)
        return;
    QStringList order = queuePaths;
    order.move(c, order.size() - 1);
    replaceQueue(order, order.size() - 1);
}

void RvUI::luEdit()
{
    const int c = queueList->currentRow();
    openEditor(c >= 0 && c < queuePaths.size() ? queuePaths.at(c) : QString());
}

void RvUI::luNewScript()
{
    openEditor(QString());
}

void RvUI::openEditor(const QString &path)
{
    auto *editor = new RvEdit(path);
    connect(editor, &RvEdit::fileSaved, this, &RvUI::luAdd);
    editor->show();
}

// Replaces the queue, refills the list and, for select >= 0, makes that entry current.
void RvUI::replaceQueue(const QStringList &paths, int select)
{
    queuePaths = paths;
    refreshQueueList();
    if (select >= 0)
        queueList->setCurrentRow(select);
}
