/*
 * Supports the start and the end of the program: opening what the command line names, raising
 * splash windows, and tying the end of the event loop to the closing of one window. That last part
 * is an event filter made as a child of the window it watches, so parent() tells it which close
 * events count and the window's destruction removes it.
 */
#include "rvstartup.h"

#include "rvbuildconfig.h"
#include "rvedit.h"
#include "rvui.h"
#include "splashwindow.h"

#include <QWidget>

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QUrl>

namespace {

class CloseEditorsAndQuit : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent() || event->type() != QEvent::Close)
            return false;
        if (!closeEditors()) {
            event->ignore();
            return true;
        }
        // Queued, so that quit() runs from the event loop after this close event has gone on to
        // the window, which returning false allows.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
        return false;
    }

private:
    // Ending the program ends every editor with it; each one with unsaved changes asks first,
    // and an answer to keep them keeps the program running.
    static bool closeEditors()
    {
        // Stops at the first refusal: if the second of three editors stays open, the first is
        // already closed and the third is not asked.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *editor = qobject_cast<RvEdit *>(window);
            if (editor && editor->isVisible() && !editor->close())
                return false;
        }
        return true;
    }
};

} // namespace

QString webAddress()
{
    return QStringLiteral(VELORA_WEB_ADDRESS);
}

QString webSiteName()
{
    // An address written without a scheme parses as a path with no host, so its whole text is used
    // instead.
    const QString host = QUrl(webAddress()).host();
    return host.isEmpty() ? webAddress() : host;
}

bool isQueueFileArgument(const QString &argument)
{
    return argument.contains(QLatin1String(".rvl"), Qt::CaseSensitive);
}

void openStartupArgument(RvUI *window, const QStringList &arguments)
{
    if (arguments.size() < 2)
        return;
    const QString argument = arguments.at(1);
    if (isQueueFileArgument(argument))
        window->luLoad(argument);
    else
        window->luAdd(argument);
}

void closeEditorsAndQuitOnClose(QWidget *window)
{
    window->installEventFilter(new CloseEditorsAndQuit(window));
}

void raiseSplashWindows()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (dynamic_cast<SplashWindow *>(window) && window->isVisible())
            window->raise();
    }
}
