/*
 * Runs a private Xvfb as a child process, learns its display number from a file, and then starts
 * xdotool once for each query or input event. start() has to succeed first, because it fills in
 * the tool path, screen size and environment that the other calls read. Window queries parse what
 * xdotool prints, and the destructor stops the server.
 */
#include "xsession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QThread>

XSession::~XSession()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    // Asks the server to end, kills it after 5 s, and waits once more so that it is gone before
    // the folder with its number file is removed.
    m_server.terminate();
    if (!m_server.waitForFinished(5000))
        m_server.kill();
    m_server.waitForFinished(2000);
}

bool XSession::start(const QSize &screen, QString *error)
{
    m_screen = screen;
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xvfb.isEmpty() || m_xdotool.isEmpty()) {
        *error = QStringLiteral("Xvfb and xdotool are needed (make deps installs them)");
        return false;
    }
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder for the server");
        return false;
    }
    // The server writes the display number it chose to descriptor 3.
    const QString numberFile = m_dir.filePath(QStringLiteral("display"));
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // exec replaces the shell with Xvfb, so the state and terminate() of m_server concern the
    // server itself. The shell is needed for the redirection that opens descriptor 3.
    m_server.start(QStringLiteral("sh"),
                   {QStringLiteral("-c"),
                    QStringLiteral("exec \"%1\" -displayfd 3 -screen 0 %2x%3x24 -nolisten tcp "
                                   "3>\"%4\"")
                            .arg(xvfb)
                            .arg(screen.width())
                            .arg(screen.height())
                            .arg(numberFile)});
    if (!m_server.waitForStarted()) {
        *error = QStringLiteral("Xvfb did not start");
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    QByteArray number;
    // Polls every 20 ms. Only the trailing line end shows that the number is complete: a file
    // holding just 1 could still become 12.
    for (;;) {
        QFile file(numberFile);
        if (file.open(QIODevice::ReadOnly)) {
            number = file.readAll();
            if (number.endsWith('\n'))
                break;
        }
        // A server that exits early ends the wait at once. After a timeout it may still be
        // running, and the destructor stops it.
        if (timer.elapsed() > 10000 || m_server.state() == QProcess::NotRunning) {
            *error = QStringLiteral("Xvfb did not come up");
            return false;
        }
        QThread::msleep(20);
    }
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(QStringLiteral("DISPLAY"),
                         QLatin1Char(':') + QString::fromLatin1(number.trimmed()));
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The inherited authority file belongs to the user's own display, not to this server.
    m_environment.remove(QStringLiteral("XAUTHORITY"));
    return true;
}

QString XSession::xdotool(const QStringList &arguments, int timeoutMs) const
{
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.start(m_xdotool, arguments);
    // Also false when xdotool could not be started; the result is then an empty string.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QList<QRect> XSession::programWindows() const
{
    QList<QRect> rects;
    const QStringList ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--class"), QStringLiteral("velora")})
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &id : ids) {
        const QString out =
                xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
        QHash<QString, int> values;
        for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList pair = line.split(QLatin1Char('='));
            if (pair.size() == 2)
                values.insert(pair[0], pair[1].toInt());
        }
        // A window that vanished since the search prints no values, so the missing keys read as 0
        // and the rectangle is empty.
        rects.append(QRect(values[QStringLiteral("X")], values[QStringLiteral("Y")],
                           values[QStringLiteral("WIDTH")], values[QStringLiteral("HEIGHT")]));
    }
    return rects;
}

bool XSession::showsFullScreenWindow() const
{
    for (const QRect &r : programWindows()) {
        if (r.width() >= m_screen.width() && r.height() >= m_screen.height())
            return true;
    }
    return false;
}

void XSession::click(const QPoint &at) const
{
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

void XSession::key(const QString &keys) const
{
    xdotool({QStringLiteral("key"), keys});
}
