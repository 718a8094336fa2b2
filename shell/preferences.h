#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QSlider;
class QToolButton;

// The settings dialog: mirroring, the prompt-helper panel and the initial speed, which the
// prompting view applies from the next script load on. It shows itself, modal, as soon as it
// is built, and always starts from the stored values.
class Preferences : public QDialog
{
    Q_OBJECT

public:
    Preferences();
    ~Preferences() override;

signals:
    void preferencesChanged();

public slots:
    void acceptChanges();

private:
    void loadPreferences();

    QCheckBox *hMirrorCheck;
    QCheckBox *vMirrorCheck;
    QCheckBox *promptHelperCheck;
    QLabel *speedLabel;
    QLabel *speedMinLabel;
    QLabel *speedMaxLabel;
    QSlider *speedSlider;
    QToolButton *okButton;
    QToolButton *cancelButton;
};
