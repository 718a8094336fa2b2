/*
 * Builds the queue window and keeps its buttons in step with the prompting view. The constructor
 * works in a fixed order: splash, window frame and background, the view, the licence question,
 * then the buttons and the list. The prompting colours and mirror flags belong to the view, and
 * each paint reads them back to bring the buttons up to date. queuePaths is the queue itself; the
 * list widget only displays it and is refilled from it, so a row number in the list serves as an
 * index into queuePaths.
 */
#include "rvui.h"

#include "artpalette.h"
#include "license.h"
#include "queuelayout.h"
#include "rvdesktop.h"
#include "rvimagebutton.h"
#include "rvmodebutton.h"
#include "rvnamedimages.h"
#include "rvsettings.h"
#include "rvstartup.h"
#include "rvtextmapper.h"
#include "rvviewer.h"
#include "splashwindow.h"

#include <QDesktopServices>
#include <QDir>
#include <QListWidget>
#include <QPixmap>
#include <QUrl>

namespace {

QPixmap namedPixmap(const char *name)
{
    return QPixmap::fromImage(findImage(QString::fromLatin1(name)));
}

// Transparent parts of a colour button's picture show this colour. Setting it only when it
// changed keeps the window's paint handler from scheduling paints of its own.
void setBackgroundColorIfChanged(RvImageButton *button, const QColor &color)
{
    // Comparing the colour alone would not do: a button that does not fill its background yet may
    // already have the same palette colour and still needs the call.
    if (button->autoFillBackground() && button->palette().color(QPalette::Button) == color)
        return;
    button->setBackgroundColor(color);
}

// The splash window is shown until a click hides it and lives, hidden, until the program ends.
// Made here alone, so that the leak checker can be told of this one allocation by name.
Q_NEVER_INLINE SplashWindow *showStartupSplash()
{
    auto *splash = new SplashWindow(namedPixmap("splash"));
    splash->show();
    return splash;
}

} // namespace

RvUI::RvUI()
    : QWidget(nullptr)
{
    setWindowTitle(QStringLiteral("Velora 2.1"));

    // Comes first because the SplashWindow constructor waits, for about a second at most, until
    // the picture is exposed and painted, so it is visible while the rest is built.
    SplashWindow *splash = showStartupSplash();

    setWindowIcon(namedPixmap("icon_16"));
    setFont(QFont(QStringLiteral("Helvetica"), 12, QFont::Normal, false));

    setGeometry(
            QRect(QueueLayout::windowOrigin(desktopGeometry().size()), QueueLayout::windowSize));
    // The buttons sit at fixed coordinates over a background picture, so the window must not be
    // resized.
    setFixedSize(QueueLayout::windowSize);

    QPalette pal = palette();
    pal.setBrush(QPalette::Window, QBrush(namedPixmap("ui_bg")));
    setPalette(pal);
    setAutoFillBackground(true);

    // Has to exist before refreshMirrorButtons() and the first paint, since both read their state
    // from it.
    viewer = std::make_unique<RvViewer>();
    viewer->hide();

    splash->show();

    // The connection is made before exec(), which holds the constructor in an event loop of its
    // own until the dialog ends. licenseClicked() stores the answer, and a stored acceptance skips
    // the question at the next start.
    auto *license = new License(this, "", true, Qt::WindowFlags());
    connect(license, &License::Response, this, &RvUI::licenseClicked);
    if (!RvSettings().readBool(RvSettings::LicenseAccept))
        license->exec();

    connect(addButton("ui_prompt", tr("Start prompting the scripts in the queue")),
            &QToolButton::clicked, this, &RvUI::startPrompting);
    // Closes the window instead of quitting directly, so an event filter that watches for the
    // close event also sees this button.
    connect(addButton("ui_quit", tr("Close this application")), &QToolButton::clicked, this,
            &QWidget::close);
    connect(addButton("ui_help", tr("View the manual")), &QToolButton::clicked, this,
            &RvUI::getHelp);
    connect(addButton("ui_about", tr("View info about this application")), &QToolButton::clicked,
            this, &RvUI::showAbout);
    connect(addButton("ui_web", tr("Visit") + QLatin1Char(' ') + webSiteName()),
            &QToolButton::clicked, this, &RvUI::gotoWebPage);

    // The mirror buttons take their size from the picture they show at start-up.
    h0v0Button = new RvModeButton(this);
    h1v0Button = new RvModeButton(this);
    h1v1Button = new RvModeButton(this);
    h0v1Button = new RvModeButton(this);
    // All four buttons must be assigned by now, because this call goes through each of them. It
    // also hands them their first picture, which fixes their size.
    refreshMirrorButtons();
    const struct
    {
        RvModeButton *button;
        const char *place;
        const char *tip;
        void (RvUI::*slot)();
    } modes[] = {
            {h0v0Button, "ui_h0v0", "Prompt scripts with no mirroring", &RvUI::h0v0Mirror},
            {h1v0Button, "ui_h1v0", "Prompt scripts using a horizontal mirror", &RvUI::h1v0Mirror},
            {h1v1Button, "ui_h1v1", "Prompt scripts using a horizontal mirror and vertical mirror",
             &RvUI::h1v1Mirror},
            {h0v1Button, "ui_h0v1", "Prompt scripts using a vertical mirror", &RvUI::h0v1Mirror},
    };
    for (const auto &mode : modes) {
        connect(mode.button, &QToolButton::clicked, this, mode.slot);
        mode.button->setToolTip(tr(mode.tip));
        mode.button->setFocusPolicy(Qt::NoFocus);
        // The layout is asked by the base name, without the "_0" or "_1" ending that the pictures
        // carry.
        mode.button->move(QueueLayout::place(mode.place).rect.topLeft());
    }

    connect(addButton("ui_font", tr("Change the prompting font")), &QToolButton::clicked, this,
            &RvUI::fontSet);
    // This button and the two after it are kept in members because paintEvent() recolours them
    // later.
    fontColorButton = addButton("ui_font_color", tr("Change the prompting font color"));
    connect(fontColorButton, &QToolButton::clicked, this, &RvUI::fontColor);
    bgColorButton = addButton("ui_bg_color", tr("Change the prompting background color"));
    connect(bgColorButton, &QToolButton::clicked, this, &RvUI::bgColor);
    cueColorButton = addButton("ui_cue_color", tr("Change the cue and progress-indicator color"));
    connect(cueColorButton, &QToolButton::clicked, this, &RvUI::cueColor);

    queueList = new QListWidget(this);
    // The queue commands act on the one current row, so selecting several entries would have no
    // meaning for them.
    queueList->setSelectionMode(QAbstractItemView::SingleSelection);
    queueList->setGeometry(QueueLayout::list);
    queueList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Dark like the window around it, with the artwork's accent for the current entry.
    QPalette listPalette = queueList->palette();
    Art::Palette::setWellColors(listPalette);
    queueList->setPalette(listPalette);

    const struct
    {
        const char *image;
        const char *tip;
        // Each entry needs a slot without parameters. luAdd() and luLoad() take a path, and a
        // default argument is not available through a member pointer, which is why addFromDialog()
        // and loadFromDialog() stand in for them.
        void (RvUI::*slot)();
    } commands[] = {
            {"ui_add", "Add a script to the script queue", &RvUI::addFromDialog},
            {"ui_paste", "Paste a script to the script queue", &RvUI::luPaste},
            {"ui_remove", "Remove the selected script from the script queue", &RvUI::luRemove},
            {"ui_cut", "Cut the selected script from the script queue", &RvUI::luCut},
            {"ui_move_up", "Move the selected script up in the script queue", &RvUI::luMoveUp},
            {"ui_first", "Move the selected script to the top of the script queue",
             &RvUI::luMoveTop},
            {"ui_move_down", "Move the selected script down in the script queue",
             &RvUI::luMoveDown},
            {"ui_last", "Move the selected script to the bottom of the script queue",
             &RvUI::luMoveBottom},
            {"ui_load", "Load a previously saved script queue", &RvUI::loadFromDialog},
            {"ui_save", "Save the current script queue for future use", &RvUI::luSave},
            {"ui_edit", "Edit the selected script", &RvUI::luEdit},
            {"ui_new", "Create a new script and start editing it", &RvUI::luNewScript},
            {"ui_settings", "Change the settings for this software", &RvUI::showPreferences},
    };
    for (const auto &command : commands) {
        connect(addButton(command.image, tr(command.tip)), &QToolButton::clicked, this,
                command.slot);
    }
}

// The add and load buttons use the forms that ask for the file.
void RvUI::addFromDialog()
{
    luAdd();
}

void RvUI::loadFromDialog()
{
    luLoad();
}

// Defined here, where RvViewer is a complete type: the header only declares that class, and the
// unique_ptr cannot delete an incomplete one.
RvUI::~RvUI() = default;

// One name selects both the picture and the place in the layout, so a new button needs an entry
// under the same name in each. The window owns the button as its parent, so callers may ignore the
// returned pointer.
RvImageButton *RvUI::addButton(const char *image, const QString &toolTip)
{
    auto *button = new RvImageButton(findImage(QString::fromLatin1(image)), this);
    button->setToolTip(toolTip);
    // Buttons never take the keyboard focus, so the queue list keeps it.
    button->setFocusPolicy(Qt::NoFocus);
    button->move(QueueLayout::place(image).rect.topLeft());
    return button;
}

void RvUI::licenseClicked(bool accepted)
{
    RvSettings settings;
    // A refusal is stored as well, and then the question comes up again at the next start.
    settings.write(RvSettings::LicenseAccept, accepted);
    settings.sync();
}

void RvUI::startPrompting()
{
    // currentRow() is -1 when no entry is current, and it is passed on unchecked, unlike in the
    // commands that edit the queue.
    viewer->promptQueue(queuePaths, queueList->currentRow());
    // Without a window manager a window that is shown again keeps its old place in the
    // stacking order, below this one: bring the prompting view to the front.
    if (viewer->isVisible())
        viewer->raise();
}

// Looks for the manual below the process's working directory, not beside the executable, so the
// result depends on where the program was started.
void RvUI::getHelp()
{
    // A URL made from the file path, so that a directory name holding '#', '?' or '%' still
    // names the page.
    const QString page =
            QDir(QStringLiteral(".")).absolutePath() + QStringLiteral("/help/index.html");
    QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

void RvUI::gotoWebPage()
{
    QDesktopServices::openUrl(QUrl(webAddress()));
}

void RvUI::showAbout()
{
    auto *about = new SplashWindow(namedPixmap("about"));
    about->show();
}

void RvUI::refreshQueueList()
{
    // Clearing also loses the current row, so a caller that wants an entry to stay current sets it
    // afterwards, as replaceQueue() does. Only file names are listed: a/x.txt and b/x.txt both
    // read x.txt.
    queueList->clear();
    for (const QString &path : std::as_const(queuePaths))
        queueList->addItem(QFileInfo(path).fileName());
}

// The four rows cover every combination of the two flags, so exactly one button shows its "_1"
// picture. With h true and v false that is h1v0Button, and the other three get their "_0"
// pictures.
void RvUI::refreshMirrorButtons()
{
    const bool h = viewer->hMirror;
    const bool v = viewer->vMirror;
    const struct
    {
        RvModeButton *button;
        bool h, v;
        const char *current;
        const char *other;
    } modes[] = {
            {h0v0Button, false, false, "ui_h0v0_1", "ui_h0v0_0"},
            {h1v0Button, true, false, "ui_h1v0_1", "ui_h1v0_0"},
            {h1v1Button, true, true, "ui_h1v1_1", "ui_h1v1_0"},
            {h0v1Button, false, true, "ui_h0v1_1", "ui_h0v1_0"},
    };
    for (const auto &mode : modes) {
        const bool isCurrent = mode.h == h && mode.v == v;
        mode.button->showImage(
                findImage(QString::fromLatin1(isCurrent ? mode.current : mode.other)));
    }
}

// Draws nothing itself, as the background comes from the palette. A paint is simply the moment to
// catch up with the view, which is why the colour commands call update() after a choice.
void RvUI::paintEvent(QPaintEvent *)
{
    QColor text, background, cue;
    {
        // The three colours are copied together under the lock, which is released before any
        // button is touched.
        RvStateLocker locker(viewer->mapper->stateLock);
        text = viewer->mapper->fgColor;
        background = viewer->mapper->bgColor;
        cue = viewer->mapper->cueColor;
    }
    setBackgroundColorIfChanged(fontColorButton, text);
    setBackgroundColorIfChanged(bgColorButton, background);
    setBackgroundColorIfChanged(cueColorButton, cue);
    refreshMirrorButtons();
}
