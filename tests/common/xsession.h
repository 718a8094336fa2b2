#pragma once

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A private X server (Xvfb) for running the real program on the real window system, driven
// with synthetic input through xdotool. The server picks a free display number itself.
class XSession
{
public:
    XSession() = default;
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Starts a server with one screen of the given size; false, with the reason in *error,
    // when a tool is missing or the server does not come up.
    bool start(const QSize &screen, QString *error);

    // For the programs run on the server: DISPLAY set, the xcb platform chosen.
    QProcessEnvironment environment() const { return m_environment; }

    QString xdotool(const QStringList &arguments, int timeoutMs = 5000) const;
    // Geometry of every mapped window of the program.
    QList<QRect> programWindows() const;
    // A window covering the whole screen is shown: the prompting view.
    bool showsFullScreenWindow() const;
    void click(const QPoint &at) const;
    void key(const QString &keys) const;

private:
    QSize m_screen;
    QTemporaryDir m_dir;
    QProcess m_server;
    QString m_xdotool;
    QProcessEnvironment m_environment;
};
