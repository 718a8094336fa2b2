/*
 * Checks the settings dialog by itself: how it looks, how it loads stored values, and that OK
 * alone writes them back. Each test starts with cleared settings, stores what it needs, and only
 * then creates the dialog, which reads the values as it is built. The tests then work its check
 * boxes, slider and buttons, found by their text, and read the settings again through a new
 * settings object.
 */
#include "preferences.h"
#include "rvsettings.h"
#include "testenv.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    void init() { TestEnv::clearSettings(); }
    void cleanup();

    void window();
    void load_data();
    void load();
    void okWrites_data();
    void okWrites();
    void closingWritesNothing_data();
    void closingWritesNothing();

private:
    static QCheckBox *check(Preferences *dialog, const QString &text);
    static QToolButton *button(Preferences *dialog, const QString &text);
};

// The dialogs are created without a parent, so any still alive are among the top-level widgets.
// For other widgets the cast gives null, and deleting null does nothing.
void TestPreferences::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        delete qobject_cast<Preferences *>(w);
}

// Matches the whole text exactly and returns null when no box has it, so the text passed in must
// be spelled as the dialog spells it.
QCheckBox *TestPreferences::check(Preferences *dialog, const QString &text)
{
    for (QCheckBox *box : dialog->findChildren<QCheckBox *>()) {
        if (box->text() == text)
            return box;
    }
    return nullptr;
}

QToolButton *TestPreferences::button(Preferences *dialog, const QString &text)
{
    for (QToolButton *b : dialog->findChildren<QToolButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

void TestPreferences::window()
{
    auto *dialog = new Preferences;
    // No show() is called here: the constructor itself puts the dialog on screen.
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Settings"));
    QCOMPARE(dialog->pos(), QPoint(200, 200));
    QCOMPARE(dialog->minimumSize(), QSize(300, 300));
    // The equal minimum and maximum fix the size, which is why the buttons can be checked at
    // absolute positions.
    QCOMPARE(dialog->maximumSize(), QSize(300, 300));
    QVERIFY(check(dialog, QStringLiteral("Horizontal Mirror")));
    QVERIFY(check(dialog, QStringLiteral("Verticall Mirror")));
    QVERIFY(check(dialog, QStringLiteral("Display Prompt-Helper")));
    QCOMPARE(button(dialog, QStringLiteral("OK"))->geometry(), QRect(40, 250, 100, 30));
    QCOMPARE(button(dialog, QStringLiteral("Cancel"))->geometry(), QRect(160, 250, 100, 30));
    auto *slider = dialog->findChild<QSlider *>();
    QCOMPARE(slider->minimum(), 0);
    // This range is what limits a stored speed; the out-of-range rows of the other tests depend on
    // it.
    QCOMPARE(slider->maximum(), 25);
    QCOMPARE(slider->pageStep(), 1);
    QCOMPARE(slider->tickInterval(), 5);
}

void TestPreferences::load_data()
{
    QTest::addColumn<QVariant>("storedH");
    QTest::addColumn<QVariant>("storedV");
    QTest::addColumn<QVariant>("storedHelper");
    QTest::addColumn<QVariant>("storedSpeed");
    QTest::addColumn<bool>("h");
    QTest::addColumn<bool>("v");
    QTest::addColumn<bool>("helper");
    QTest::addColumn<int>("speed");

    // An invalid variant stands for a key that is not written at all, which is different from
    // storing false or 0. The first row thus pins the defaults: no mirrors, helper on, speed 0.
    const QVariant absent;
    QTest::newRow("nothing stored")
            << absent << absent << absent << absent << false << false << true << 0;
    QTest::newRow("all set") << QVariant(true) << QVariant(true) << QVariant(false) << QVariant(12)
                             << true << true << false << 12;
    QTest::newRow("only vertical") << QVariant(false) << QVariant(true) << QVariant(true)
                                   << QVariant(25) << false << true << true << 25;
    // A stored 30 shows as 25 and a stored -4 as 0, the two ends of the slider.
    QTest::newRow("speed above range")
            << absent << absent << absent << QVariant(30) << false << false << true << 25;
    QTest::newRow("speed below range")
            << absent << absent << absent << QVariant(-4) << false << false << true << 0;
}

void TestPreferences::load()
{
    QFETCH(QVariant, storedH);
    QFETCH(QVariant, storedV);
    QFETCH(QVariant, storedHelper);
    QFETCH(QVariant, storedSpeed);
    {
        // The block ends this settings object before the dialog opens its own view of the same
        // values.
        RvSettings settings;
        if (storedH.isValid())
            settings.write(RvSettings::HorizontalMirror, storedH);
        if (storedV.isValid())
            settings.write(RvSettings::VerticalMirror, storedV);
        if (storedHelper.isValid())
            settings.write(RvSettings::PromptHelper, storedHelper);
        if (storedSpeed.isValid())
            settings.write(RvSettings::InitialSpeed, storedSpeed);
    }

    auto *dialog = new Preferences;
    // QTEST compares with the named column of the current row.
    QTEST(check(dialog, QStringLiteral("Horizontal Mirror"))->isChecked(), "h");
    QTEST(check(dialog, QStringLiteral("Verticall Mirror"))->isChecked(), "v");
    QTEST(check(dialog, QStringLiteral("Display Prompt-Helper"))->isChecked(), "helper");
    QTEST(dialog->findChild<QSlider *>()->value(), "speed");
}

void TestPreferences::okWrites_data()
{
    QTest::addColumn<int>("storedSpeed");
    QTest::addColumn<bool>("change");
    QTest::addColumn<bool>("h");
    QTest::addColumn<bool>("v");
    QTest::addColumn<bool>("helper");
    QTest::addColumn<int>("speed");

    // Unchanged, OK still writes the values shown, clamped speed included.
    QTest::newRow("unchanged defaults") << 0 << false << false << false << true << 0;
    // Nothing is touched in this row, yet the stored 30 must become 25, because OK writes what the
    // slider shows.
    QTest::newRow("unchanged, stored 30") << 30 << false << false << false << true << 25;
    // The clicks flip the defaults false, false, true into true, true, false; the slider goes from
    // 3 to 17.
    QTest::newRow("changed") << 3 << true << true << true << false << 17;
}

void TestPreferences::okWrites()
{
    QFETCH(int, storedSpeed);
    QFETCH(bool, change);
    RvSettings().write(RvSettings::InitialSpeed, storedSpeed);

    // The pointer is guarded because the dialog may be deleted once it closes; the final wait
    // accepts either a deleted or a hidden dialog.
    QPointer<Preferences> dialog = new Preferences;
    QSignalSpy changed(dialog.data(), &Preferences::preferencesChanged);
    bool readBackInSlot = false;
    // Sender and receiver share a thread, so the slot runs inside the emission, during the click
    // on OK. It therefore sees whether the values were written before the signal and whether the
    // dialog was still open.
    connect(dialog.data(), &Preferences::preferencesChanged, this, [&] {
        // The receiver reads the new values at once, before the dialog closes.
        const RvSettings settings;
        readBackInSlot = dialog->isVisible()
                         && settings.readInt(RvSettings::InitialSpeed)
                                    == dialog->findChild<QSlider *>()->value();
    });
    if (change) {
        check(dialog, QStringLiteral("Horizontal Mirror"))->click();
        check(dialog, QStringLiteral("Verticall Mirror"))->click();
        check(dialog, QStringLiteral("Display Prompt-Helper"))->click();
        dialog->findChild<QSlider *>()->setValue(17);
    }
    button(dialog, QStringLiteral("OK"))->click();

    // One signal for the whole dialog, however many values changed, and one even when none did.
    QCOMPARE(changed.count(), 1);
    QVERIFY(readBackInSlot);
    QTRY_VERIFY(dialog.isNull() || !dialog->isVisible());
    const RvSettings settings;
    QTEST(settings.readBool(RvSettings::HorizontalMirror), "h");
    QTEST(settings.readBool(RvSettings::VerticalMirror), "v");
    QTEST(settings.readBool(RvSettings::PromptHelper), "helper");
    QTEST(settings.readInt(RvSettings::InitialSpeed), "speed");
}

void TestPreferences::closingWritesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << QStringLiteral("cancel");
    QTest::newRow("Escape") << QStringLiteral("escape");
    QTest::newRow("close box") << QStringLiteral("close");
}

void TestPreferences::closingWritesNothing()
{
    QFETCH(QString, how);
    QPointer<Preferences> dialog = new Preferences;
    QSignalSpy changed(dialog.data(), &Preferences::preferencesChanged);
    // Both values are moved off their defaults, so that a write by mistake would show in the
    // checks at the end.
    check(dialog, QStringLiteral("Horizontal Mirror"))->click();
    dialog->findChild<QSlider *>()->setValue(9);

    if (how == QLatin1String("cancel")) {
        button(dialog, QStringLiteral("Cancel"))->click();
    } else if (how == QLatin1String("escape")) {
        // The key goes to the dialog itself, not to one of its controls.
        QTest::keyClick(dialog.data(), Qt::Key_Escape);
    } else {
        dialog->close();
    }

    QTRY_VERIFY(dialog.isNull() || !dialog->isVisible());
    // No signal either: a receiver would otherwise reload settings that had not changed.
    QCOMPARE(changed.count(), 0);
    const RvSettings settings;
    // Nothing was stored beforehand, so both must still read as the defaults and not as true and
    // 9.
    QCOMPARE(settings.readBool(RvSettings::HorizontalMirror), false);
    QCOMPARE(settings.readInt(RvSettings::InitialSpeed), 0);
}

QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
