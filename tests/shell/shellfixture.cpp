/*
 * Builds and tears down the windows that the shell tests work on, and gives the tests lookups,
 * file helpers and a temporary working directory. The lookups need a live queue window, so a test
 * makes one first. Tear-down works on whatever top-level widgets exist by then, not on a record of
 * what was made.
 */
#include "shellfixture.h"

#include "rvimagebutton.h"
#include "rvsettings.h"
#include "rvui.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>

namespace ShellFixture {

RvUI *makeWindow()
{
    {
        RvSettings settings;
        settings.write(RvSettings::LicenseAccept, true);
    }
    auto *window = new RvUI;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->windowFlags().testFlag(Qt::Popup))
            w->hide();
    }
    return window;
}

void closeAll()
{
    // The queue window takes its view (and the view its text-layout object) with it.
    QList<QPointer<QWidget>> windows;
    // Deleting one window can take others with it. The guarded pointers then turn null, so neither
    // loop deletes a widget twice.
    for (QWidget *w : QApplication::topLevelWidgets())
        windows.append(w);
    for (const QPointer<QWidget> &w : std::as_const(windows)) {
        if (w && qobject_cast<RvUI *>(w.data()))
            delete w.data();
    }
    for (const QPointer<QWidget> &w : std::as_const(windows)) {
        // A widget that still has a parent is left to that parent, which deletes its children
        // itself.
        if (w && !w->parent())
            delete w.data();
    }
}

RvImageButton *buttonWithTip(RvUI *window, const QString &toolTip)
{
    for (RvImageButton *button : window->findChildren<RvImageButton *>()) {
        if (button->toolTip() == toolTip)
            return button;
    }
    return nullptr;
}

QStringList listTexts(RvUI *window)
{
    QStringList texts;
    QListWidget *list = window->queueListWidget();
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

WorkingDir::WorkingDir(bool withData)
    : m_previous(QDir::currentPath())
{
    if (withData)
        QDir(m_dir.path()).mkdir(QStringLiteral("data"));
    QDir::setCurrent(m_dir.path());
}

WorkingDir::~WorkingDir()
{
    // Steps out of the temporary directory first: m_dir is destroyed after this body and removes
    // it.
    QDir::setCurrent(m_previous);
}

} // namespace ShellFixture
