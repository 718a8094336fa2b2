#include "rvviewer.h"

#include "rvdesktop.h"
#include "rvimagebutton.h"
#include "rvlinefile.h"
#include "rvnamedimages.h"
#include "rvsettings.h"
#include "rvtextmapper.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>

namespace {

QColor storedColor(const RvSettings &settings, const char *r, const char *g, const char *b)
{
    return QColor(settings.readInt(r), settings.readInt(g), settings.readInt(b));
}

} // namespace

RvViewer::RvViewer()
    : QWidget(nullptr)
{
    // The whole desktop, one pixel beyond each of its edges.
    const QRect desktop = desktopGeometry();
    viewWidth = desktop.width() + 2;
    viewHeight = desktop.height() + 2;
    setGeometry(-1, -1, viewWidth, viewHeight);

    const RvSettings settings;
    hMirror = settings.readBool(RvSettings::HorizontalMirror);
    vMirror = settings.readBool(RvSettings::VerticalMirror);
    promptHelper = settings.readBool(RvSettings::PromptHelper);
    initialSpeed = settings.readInt(RvSettings::InitialSpeed);

    menuButton = makeButton("ui_menu", tr("Stop prompting and return to menu"),
                            &RvViewer::donePrompting);
    topButton =
            makeButton("ui_top_script", tr("Go to the top of this script"), &RvViewer::topOfScript);
    bottomButton = makeButton("ui_bottom_script", tr("Go to the bottom of this script"),
                              &RvViewer::bottomOfScript);
    prevButton = makeButton("ui_prev_script", tr("Open the previous script in the queue"),
                            &RvViewer::prevScript);
    nextButton = makeButton("ui_next_script", tr("Open the next script in the queue"),
                            &RvViewer::nextScript);
    // Left to right along the bottom edge.
    buttons = {prevButton, topButton, menuButton, bottomButton, nextButton};
    placeButtons();

    mapper = new RvTextMapper(viewWidth, viewHeight);
    const QFont font = storedPromptFont();
    const QColor background =
            storedColor(settings, RvSettings::BGColorR, RvSettings::BGColorG, RvSettings::BGColorB);
    {
        RvStateLocker lock(mapper->stateLock);
        mapper->promptFont = font;
        mapper->fontMetrics = QFontMetrics(font);
        mapper->fgColor = storedColor(settings, RvSettings::FGColorR, RvSettings::FGColorG,
                                      RvSettings::FGColorB);
        mapper->bgColor = background;
        mapper->cueColor = storedColor(settings, RvSettings::CueColorR, RvSettings::CueColorG,
                                       RvSettings::CueColorB);
    }
    for (RvImageButton *button : qAsConst(buttons))
        button->setBackgroundColor(background);

    connect(mapper, &RvTextMapper::textReady, this, &RvViewer::drawText);
    connect(mapper, &RvTextMapper::textDone, this, &RvViewer::scriptComplete);

    showFullScreen();

    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(false);
    // The frame images cover the whole view; the paint event fills what they leave.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::WheelFocus);
}

RvViewer::~RvViewer()
{
    // Stops the worker and waits for it before the frame's receiver goes.
    delete mapper;
}

RvImageButton *RvViewer::makeButton(const char *imageName, const QString &toolTip,
                                    void (RvViewer::*slot)())
{
    auto *button = new RvImageButton(findImage(QString::fromLatin1(imageName)), this);
    // Keys belong to the view: a focused button would take Space as its own click.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, slot);
    button->setToolTip(toolTip);
    button->hide();
    return button;
}

void RvViewer::placeButtons()
{
    // Side by side on the bottom edge without gaps, the menu button centred.
    int x = viewWidth / 2 - menuButton->width() / 2;
    for (const RvImageButton *button : qAsConst(buttons)) {
        if (button == menuButton)
            break;
        x -= button->width();
    }
    for (RvImageButton *button : qAsConst(buttons)) {
        button->move(x, viewHeight - button->height());
        x += button->width();
    }
}

void RvViewer::showControls(bool show)
{
    if (show) {
        {
            RvStateLocker lock(mapper->stateLock);
            mapper->pause();
        }
        controlsShown = true;
        prevButton->setVisible(current > 0);
        topButton->show();
        menuButton->show();
        bottomButton->show();
        nextButton->setVisible(current >= 0 && current < queue.size() - 1);
    } else {
        controlsShown = false;
        for (RvImageButton *button : qAsConst(buttons))
            button->hide();
    }
}

void RvViewer::promptQueue(const QStringList &newQueue, int index)
{
    const int start = (index < 0 || index >= newQueue.size()) ? 0 : index;
    current = newQueue.isEmpty() ? -1 : start;
    queue = newQueue;
    if (!queue.isEmpty())
        loadScript();
    else
        showWarning(tr("You must add file(s) to the script queue before prompting."));
}

void RvViewer::loadScript()
{
    // Reachable with an empty queue when buttons stayed up after a refused queue: there is
    // nothing to read or to name.
    if (current < 0 || current >= queue.size()) {
        showControls(true);
        return;
    }

    const QString path = queue.at(current);
    {
        // The previous script's lines are not kept while the next one is read.
        RvStateLocker lock(mapper->stateLock);
        mapper->inputLines.clear();
    }
    QStringList lines;
    readTextLines(path, &lines);

    bool loaded = false;
    bool cut = false;
    {
        // One hold, so the worker never renders a half-loaded script.
        RvStateLocker lock(mapper->stateLock);
        mapper->inputLines = std::move(lines);
        loaded = !mapper->inputLines.isEmpty();
        if (!loaded) {
            mapper->clearFrame();
        } else {
            mapper->scriptName = QFileInfo(path).fileName();
            mapper->setPromptHelper(promptHelper);
            mapper->layoutText();
            cut = mapper->layoutCut;
            mapper->setSpeed(initialSpeed);
            mapper->applyMirror(hMirror, vMirror);
            mapper->toTop();
            mapper->renderFrame();
        }
    }

    if (!loaded) {
        showWarning(tr("Error loading script: ") + path);
    } else {
        mapper->show();
        showFullScreen();
        // Over the text-layout object's blank window, which may have been made after the view.
        raise();
        activateWindow();
        setFocus(Qt::OtherFocusReason);
        if (cut) {
            showWarning(tr("This script is too long to lay out in full; only its beginning is "
                           "shown: ")
                        + path);
        }
    }
    showControls(true);
}

void RvViewer::prevScript()
{
    if (current > 0)
        --current;
    loadScript();
}

void RvViewer::nextScript()
{
    if (current < queue.size() - 1)
        ++current;
    loadScript();
}

void RvViewer::donePrompting()
{
    {
        RvStateLocker lock(mapper->stateLock);
        mapper->pause();
    }
    showControls(false);
    // Waits for the worker to leave its loop.
    mapper->hide();
    hide();
}

void RvViewer::topOfScript()
{
    jump(RvTextMapper::Jump::Top);
    showControls(true);
}

void RvViewer::bottomOfScript()
{
    jump(RvTextMapper::Jump::Bottom);
    showControls(true);
}

void RvViewer::scriptComplete()
{
    showControls(true);
}

void RvViewer::drawText()
{
    // Only what the frames since the last call changed; the copy itself happens in the paint
    // event, and repaints requested before it runs merge.
    QRect changed;
    {
        RvStateLocker lock(mapper->stateLock);
        const RvTextMapper::FrameChanges changes = mapper->takeChanges();
        changed |= changes.page.translated(mapper->helperWidth, 0);
        if (mapper->promptHelper) {
            changed |= changes.mini;
            changed |= changes.info.translated(0, mapper->miniHeight);
        }
    }
    // As one rectangle: each rectangle of a region reaches the window system as a copy of its
    // own, and while the text moves the page and the miniature are nearly all of the screen.
    if (!changed.isEmpty())
        update(changed);
}

void RvViewer::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);

    RvStateLocker lock(mapper->stateLock);
    if (mapper->pageImage.isNull()) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    const bool panel = mapper->promptHelper;
    const int left = mapper->helperWidth;
    // Plain copies of the parts of the images that lie in the region to paint, one rectangle
    // at a time (a clip of the whole images to a region with holes is slow to copy through).
    const auto copy = [&painter](const QRect &area, const QImage &image, const QPoint &at) {
        const QRect target = area & QRect(at, image.size());
        if (!target.isEmpty())
            painter.drawImage(target.topLeft(), image, target.translated(-at));
    };
    for (const QRect &area : event->region()) {
        copy(area, mapper->pageImage, QPoint(left, 0));
        if (panel) {
            copy(area, mapper->miniImage, QPoint(0, 0));
            copy(area, mapper->infoImage, QPoint(0, mapper->miniHeight));
        } else if (left > 0) {
            painter.fillRect(area & QRect(0, 0, left, height()), Qt::black);
        }
    }
}

void RvViewer::closeEvent(QCloseEvent *event)
{
    donePrompting();
    event->accept();
}

void RvViewer::showWarning(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Ok, this);
    box.exec();
}
