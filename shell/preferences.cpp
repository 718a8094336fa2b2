/*
 * Shows a fixed-size settings dialog that fills its controls from RvSettings and writes them back
 * only on OK. The constructor builds the controls, calls loadPreferences() and shows the dialog
 * itself. acceptChanges() stores the values, emits preferencesChanged and closes, while Cancel
 * just closes.
 */
#include "preferences.h"

#include "rvsettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

namespace {

// Returns the widget in its own type, so that creating, placing and storing it fit in one
// assignment.
template<typename W>
W *place(W *widget, int x, int y, int w, int h, const QString &toolTip = QString())
{
    widget->setGeometry(x, y, w, h);
    if (!toolTip.isEmpty())
        widget->setToolTip(toolTip);
    widget->show();
    return widget;
}

} // namespace

// Create it with new and keep no plain pointer past closing, because closing deletes it. It is
// modal but runs no event loop of its own, so the constructor returns while the dialog is still
// open.
Preferences::Preferences()
    : QDialog(nullptr)
{
    setWindowTitle(tr("Settings"));
    setModal(true);
    // A closed dialog is never shown again: let it go.
    setAttribute(Qt::WA_DeleteOnClose);
    move(200, 200);
    setFixedSize(300, 300);

    hMirrorCheck = place(new QCheckBox(tr("Horizontal Mirror"), this), 20, 20, 300, 30,
                         tr("Flips text horizontally"));
    vMirrorCheck = place(new QCheckBox(tr("Verticall Mirror"), this), 20, 40, 300, 30,
                         tr("Flips text vertically"));
    promptHelperCheck = place(new QCheckBox(tr("Display Prompt-Helper"), this), 20, 90, 300, 30,
                              tr("Displays information alongside the prompting window"));
    speedLabel = place(new QLabel(tr("Initial Speed:"), this), 20, 140, 300, 30);
    speedMinLabel = place(new QLabel(QStringLiteral("0"), this), 20, 200, 50, 30);
    speedMaxLabel = place(new QLabel(QStringLiteral("25"), this), 110, 200, 50, 30);

    speedSlider = new QSlider(Qt::Horizontal, this);
    speedSlider->setRange(0, 25);
    speedSlider->setSingleStep(1);
    speedSlider->setPageStep(1);
    speedSlider->setValue(0);
    speedSlider->setTickInterval(5);
    speedSlider->setTickPosition(QSlider::TicksBelow);
    place(speedSlider, 20, 170, 100, 30, tr("Sets the initial prompting speed"));

    okButton = new QToolButton(this);
    okButton->setText(tr("OK"));
    okButton->setAutoRaise(false);
    // The positions use the size fixed above: with a width of 300, OK spans 40 to 140 and Cancel
    // 160 to 260, both 50 above the bottom edge.
    place(okButton, width() / 2 - 110, height() - 50, 100, 30, tr("Accept all changes"));
    cancelButton = new QToolButton(this);
    cancelButton->setText(tr("Cancel"));
    cancelButton->setAutoRaise(false);
    place(cancelButton, width() / 2 + 10, height() - 50, 100, 30, tr("Cancel all changes"));

    connect(okButton, &QToolButton::clicked, this, &Preferences::acceptChanges);
    connect(cancelButton, &QToolButton::clicked, this, &QWidget::close);

    // The controls must all exist by now, as loading sets their values; it also replaces the
    // slider's initial 0.
    loadPreferences();
    show();
}

Preferences::~Preferences() = default;

void Preferences::loadPreferences()
{
    const RvSettings settings;
    hMirrorCheck->setChecked(settings.readBool(RvSettings::HorizontalMirror));
    vMirrorCheck->setChecked(settings.readBool(RvSettings::VerticalMirror));
    promptHelperCheck->setChecked(settings.readBool(RvSettings::PromptHelper));
    // The slider's range keeps a stored value outside 0 to 25 at the nearer end.
    speedSlider->setValue(settings.readInt(RvSettings::InitialSpeed));
}

void Preferences::acceptChanges()
{
    {
        // The block ends the settings object's life, after sync(), before the signal goes out, so
        // a slot that reads the settings again runs after the writes.
        RvSettings settings;
        settings.write(RvSettings::HorizontalMirror, hMirrorCheck->isChecked());
        settings.write(RvSettings::VerticalMirror, vMirrorCheck->isChecked());
        settings.write(RvSettings::PromptHelper, promptHelperCheck->isChecked());
        settings.write(RvSettings::InitialSpeed, speedSlider->value());
        settings.sync();
    }
    emit preferencesChanged();
    close();
}
