// The queue window's appearance and settings commands. They hand their values to the
// prompting view's setters, which store and apply them.
#include "rvui.h"

#include "preferences.h"
#include "rvsettings.h"
#include "rvtextmapper.h"
#include "rvviewer.h"

#include <QColorDialog>
#include <QFontDialog>

void RvUI::fontSet()
{
    QFont current;
    {
        RvStateLocker locker(viewer->mapper->stateLock);
        current = viewer->mapper->promptFont;
    }
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, current, this);
    if (ok)
        viewer->setFontFace(chosen);
}

namespace {

// Asks for one of the prompting colours, starting from the one in use, and hands the choice to
// the view's setter; a cancelled dialog changes nothing. True when a colour was chosen.
bool chooseColor(RvViewer *viewer, QColor RvTextMapper::*which,
                 void (RvViewer::*apply)(const QColor &))
{
    QColor current;
    {
        RvStateLocker locker(viewer->mapper->stateLock);
        current = viewer->mapper->*which;
    }
    const QColor chosen = QColorDialog::getColor(current, nullptr);
    if (!chosen.isValid())
        return false;
    (viewer->*apply)(chosen);
    return true;
}

} // namespace

void RvUI::fontColor()
{
    if (chooseColor(viewer.get(), &RvTextMapper::fgColor, &RvViewer::setFontColor))
        update();
}

void RvUI::bgColor()
{
    if (chooseColor(viewer.get(), &RvTextMapper::bgColor, &RvViewer::setBGColor))
        update();
}

void RvUI::cueColor()
{
    if (chooseColor(viewer.get(), &RvTextMapper::cueColor, &RvViewer::setCueColor))
        update();
}

void RvUI::h0v0Mirror()
{
    viewer->setMirror(false, false);
    refreshMirrorButtons();
}

void RvUI::h1v0Mirror()
{
    viewer->setMirror(true, false);
    refreshMirrorButtons();
}

void RvUI::h1v1Mirror()
{
    viewer->setMirror(true, true);
    refreshMirrorButtons();
}

void RvUI::h0v1Mirror()
{
    viewer->setMirror(false, true);
    refreshMirrorButtons();
}

void RvUI::showPreferences()
{
    auto *dialog = new Preferences;
    connect(dialog, &Preferences::preferencesChanged, this, &RvUI::checkPreferences);
}

void RvUI::checkPreferences()
{
    const RvSettings settings;
    viewer->hMirror = settings.readBool(RvSettings::HorizontalMirror);
    viewer->vMirror = settings.readBool(RvSettings::VerticalMirror);
    viewer->promptHelper = settings.readBool(RvSettings::PromptHelper);
    viewer->initialSpeed = settings.readInt(RvSettings::InitialSpeed);
    refreshMirrorButtons();
}
