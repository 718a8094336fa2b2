#pragma once

#include "rvtextmapper.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

class QFont;
class RvImageButton;

// The full-screen window in which scripts are prompted. It owns the one text-layout object,
// copies each finished frame of it onto the screen, takes the operator's keys, wheel and
// mouse, and while paused offers five buttons along its bottom edge: previous script, top,
// menu (end prompting), bottom, next script. It also provides the program's warning box.
class RvViewer : public QWidget
{
    Q_OBJECT

public:
    RvViewer();
    ~RvViewer() override;

    // Prompts a copy of the queue, starting at the given entry (the first one when the index
    // is not valid). An empty queue is refused with a warning.
    void promptQueue(const QStringList &queue, int index) EXCLUDES(mapper->stateLock);
    // Loads the script at the current entry and shows the prompting, paused at its top.
    void loadScript() EXCLUDES(mapper->stateLock);
    // true pauses and shows the buttons that apply; false hides all five.
    void showControls(bool show) EXCLUDES(mapper->stateLock);

    int currentScript() const { return current; }
    const QStringList &scriptQueue() const { return queue; }
    bool controlsAreShown() const { return controlsShown; }
    int promptWidth() const { return viewWidth; }
    int promptHeight() const { return viewHeight; }

    // FontBold is derived from a weight on the 0-99 scale: above normal (50) counts as bold.
    static bool isBoldWeight(int legacyWeight) { return legacyWeight > 50; }

public slots:
    void drawText();
    void scriptComplete() EXCLUDES(mapper->stateLock);
    void setMirror(bool h = false, bool v = false) EXCLUDES(mapper->stateLock);
    void setFontFace(const QFont &font) EXCLUDES(mapper->stateLock);
    void setFontColor(const QColor &color = QColor(255, 255, 255)) EXCLUDES(mapper->stateLock);
    void setBGColor(const QColor &color = QColor(255, 255, 255)) EXCLUDES(mapper->stateLock);
    void setCueColor(const QColor &color = QColor(255, 255, 255)) EXCLUDES(mapper->stateLock);
    void prevScript() EXCLUDES(mapper->stateLock);
    void nextScript() EXCLUDES(mapper->stateLock);
    void donePrompting() EXCLUDES(mapper->stateLock);
    void topOfScript() EXCLUDES(mapper->stateLock);
    void bottomOfScript() EXCLUDES(mapper->stateLock);
    void showWarning(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) EXCLUDES(mapper->stateLock) override;
    void wheelEvent(QWheelEvent *event) EXCLUDES(mapper->stateLock) override;
    void keyPressEvent(QKeyEvent *event) EXCLUDES(mapper->stateLock) override;
    void paintEvent(QPaintEvent *event) EXCLUDES(mapper->stateLock) override;
    // Closing the window from the window manager ends prompting like the menu button, so the
    // text-layout object's window and worker do not stay behind.
    void closeEvent(QCloseEvent *event) EXCLUDES(mapper->stateLock) override;

private:
    RvImageButton *makeButton(const char *imageName, const QString &toolTip,
                              void (RvViewer::*slot)());
    void placeButtons();
    // A jump of the text, its lines drawn before the lock is taken for it.
    void jump(RvTextMapper::Jump which);
    // Space and the middle button: invert running, and start properly when it now runs.
    void toggleRunning() EXCLUDES(mapper->stateLock);

    static QFont storedPromptFont();

    RvImageButton *topButton = nullptr;
    RvImageButton *bottomButton = nullptr;
    RvImageButton *menuButton = nullptr;
    RvImageButton *prevButton = nullptr;
    RvImageButton *nextButton = nullptr;
    // All five, in their order along the bottom edge.
    QList<RvImageButton *> buttons;
    QStringList queue;
    int current = 0;

public:
    // Created by the constructor and owned by the view; a top-level window of its own.
    RvTextMapper *mapper = nullptr;

    // Applied at the next script load; written by the queue window after its settings dialog
    // and by setMirror.
    bool hMirror = false;
    bool vMirror = false;
    bool promptHelper = true;
    int initialSpeed = 0;

private:
    bool controlsShown = false;
    // The desktop's size plus 2 in each direction, used by the text layout and the buttons.
    int viewWidth = 0;
    int viewHeight = 0;
};
