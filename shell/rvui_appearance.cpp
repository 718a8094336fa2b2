// The queue window's appearance and settings commands. They hand their values to the
// prompting view's setters, which store and apply them.
#include "rvui.h"

#include "preferences.h"
#include "rvsettings.h"
#include "rvtextmapper.h"
#include "rvviewer.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QMutexLocker>

void RvUI::fontSet()
{
    QFont current;
    {
        QMutexLocker locker(&viewer->mapper->stateLock);
        current = viewer->mapper->promptFont;
    }
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, current, this);
    if (ok)
        viewer->setFontFace(chosen);
}

namespace {

QColor currentColor(RvTextMapper *mapper, QColor RvTextMapper::*which)
{
    QMutexLocker locker(&mapper->stateLock);
    return mapper->*which;
}

} // namespace

void RvUI::fontColor()
{
    const QColor chosen =
            QColorDialog::getColor(currentColor(viewer->mapper, &RvTextMapper::fgColor), nullptr);
    if (chosen.isValid()) {
        viewer->setFontColor(chosen);
        update();
    }
}

void RvUI::bgColor()
{
    const QColor chosen =
            QColorDialog::getColor(currentColor(viewer->mapper, &RvTextMapper::bgColor), nullptr);
    if (chosen.isValid()) {
        viewer->setBGColor(chosen);
        update();
    }
}

void RvUI::cueColor()
{
    const QColor chosen =
            QColorDialog::getColor(currentColor(viewer->mapper, &RvTextMapper::cueColor), nullptr);
    if (chosen.isValid()) {
        viewer->setCueColor(chosen);
        update();
    }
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
