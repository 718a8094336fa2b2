/*
 * Checks what RvSettings returns for values that are missing, valid, out of range or set
 * system-wide, and that a settings path which is no regular file is left untouched. The store is
 * emptied before each test and data row, so no case sees another's values. Tests fill it through a
 * short-lived RvSettings or through a plain QSettings opened with the same organisation and
 * product names, then read through a new RvSettings. In the data-driven tests of values, the type
 * of the expected QVariant picks the reader that is called.
 */
#include "rvsettings.h"
#include "testenv.h"

#include <QDir>
#include <QSettings>
#include <QtTest>

#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class tst_Settings : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again before every data row. The defaults
    // depend on it: a value left by an earlier write would be read in their place.
    void init() { TestEnv::clearSettings(); }
    void storeIsUnderTheTestDirectory();
    void defaults_data();
    void defaults();
    void writeAndReadBack();
    void badValuesFallBack_data();
    void badValuesFallBack();
    void systemScopeIsFallback();
    void unusableFileIsLeftAlone_data();
    void unusableFileIsLeftAlone();
};

// If this fails, the other tests are writing to the real settings of whoever runs them.
void tst_Settings::storeIsUnderTheTestDirectory()
{
    RvSettings settings;
    settings.write(RvSettings::FontName, QStringLiteral("Liberation Serif"));
    settings.sync();
    // A plain store with the same scope and names resolves to the user's file, so its fileName()
    // tells where the value above went.
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope,
                  QString::fromLatin1(RvSettings::organisationDomain()),
                  QString::fromLatin1(RvSettings::productName()));
    QVERIFY2(raw.fileName().startsWith(TestEnv::settingsDirectory()), qPrintable(raw.fileName()));
}

void tst_Settings::defaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("hmirror") << RvSettings::HorizontalMirror << QVariant(false);
    QTest::newRow("vmirror") << RvSettings::VerticalMirror << QVariant(false);
    QTest::newRow("speed") << RvSettings::InitialSpeed << QVariant(0);
    QTest::newRow("helper") << RvSettings::PromptHelper << QVariant(true);
    QTest::newRow("font") << RvSettings::FontName << QVariant(QStringLiteral("Arial"));
    QTest::newRow("size") << RvSettings::FontSize << QVariant(100);
    QTest::newRow("weight") << RvSettings::FontWeight << QVariant(50);
    QTest::newRow("bold") << RvSettings::FontBold << QVariant(false);
    QTest::newRow("fgR") << RvSettings::FGColorR << QVariant(255);
    QTest::newRow("bgB") << RvSettings::BGColorB << QVariant(0);
    QTest::newRow("cueG") << RvSettings::CueColorG << QVariant(255);
    QTest::newRow("cueR") << RvSettings::CueColorR << QVariant(0);
    QTest::newRow("lastdir") << RvSettings::LastDir << QVariant(QStringLiteral("."));
    QTest::newRow("license") << RvSettings::LicenseAccept << QVariant(false);
}

void tst_Settings::defaults()
{
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    const QByteArray k = key.toLatin1();
    RvSettings settings;
    // The default branch serves the QString rows. A row of a new type would be compared as text
    // there, so give it a case of its own.
    switch (expected.typeId()) {
    case QMetaType::Bool:
        QCOMPARE(settings.readBool(k.constData()), expected.toBool());
        break;
    case QMetaType::Int:
        QCOMPARE(settings.readInt(k.constData()), expected.toInt());
        break;
    default:
        QCOMPARE(settings.readString(k.constData()), expected.toString());
    }
    // The table of defaults must agree with what the readers return for an unset key.
    QCOMPARE(RvSettings::defaultValue(k.constData()), expected);
}

void tst_Settings::writeAndReadBack()
{
    {
        // The writer goes out of scope before the values are read, so they have to outlive the
        // object that stored them.
        RvSettings settings;
        settings.write(RvSettings::HorizontalMirror, true);
        settings.write(RvSettings::InitialSpeed, 17);
        settings.write(RvSettings::LastDir, QStringLiteral("/tmp/scripts"));
    }
    RvSettings settings;
    QCOMPARE(settings.readBool(RvSettings::HorizontalMirror), true);
    QCOMPARE(settings.readInt(RvSettings::InitialSpeed), 17);
    QCOMPARE(settings.readString(RvSettings::LastDir), QStringLiteral("/tmp/scripts"));
}

void tst_Settings::badValuesFallBack_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("expected");
    // Speed is clamped instead of replaced: 30 reads as 25, the near end of the range, while its
    // default is 0.
    QTest::newRow("speed above range clamps")
            << RvSettings::InitialSpeed << QVariant(30) << QVariant(25);
    // Here the lower end and the default are both 0, so this row alone cannot tell clamping from
    // falling back.
    QTest::newRow("speed below range clamps")
            << RvSettings::InitialSpeed << QVariant(-4) << QVariant(0);
    // Values no dialog of the program writes read as the default: clamped, a negative colour
    // would be black text on the black background, a huge font a line taller than the screen.
    QTest::newRow("colour above 255") << RvSettings::BGColorR << QVariant(999) << QVariant(0);
    // Clamping would give 0 here; 255 shows that the default was used.
    QTest::newRow("negative colour") << RvSettings::FGColorG << QVariant(-1) << QVariant(255);
    // The upper limit is inclusive. The default of this key is 0, so 255 can only be the stored
    // value.
    QTest::newRow("colour at 255") << RvSettings::BGColorB << QVariant(255) << QVariant(255);
    QTest::newRow("number not a number")
            << RvSettings::FontSize << QVariant("huge") << QVariant(100);
    QTest::newRow("zero font size") << RvSettings::FontSize << QVariant(0) << QVariant(100);
    QTest::newRow("font size beyond the font dialog")
            << RvSettings::FontSize << QVariant(100000) << QVariant(100);
    // Also an inclusive limit: 512 is kept, where a rejected value would read as 100.
    QTest::newRow("largest font size of the font dialog")
            << RvSettings::FontSize << QVariant(512) << QVariant(512);
    QTest::newRow("weight beyond the old scale")
            << RvSettings::FontWeight << QVariant(400) << QVariant(50);
    // The default is false, so true shows that the text was understood.
    QTest::newRow("bool as text true")
            << RvSettings::VerticalMirror << QVariant("true") << QVariant(true);
    // The default is true, so this fails if unknown text is simply taken as false.
    QTest::newRow("bool garbage") << RvSettings::PromptHelper << QVariant("perhaps")
                                  << QVariant(true);
}

void tst_Settings::badValuesFallBack()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, expected);
    const QByteArray k = key.toLatin1();
    {
        RvSettings settings;
        // The bad value goes in through write() itself, so the row holds whether writing or
        // reading corrects it.
        settings.write(k.constData(), stored);
    }
    RvSettings settings;
    if (expected.typeId() == QMetaType::Bool)
        QCOMPARE(settings.readBool(k.constData()), expected.toBool());
    else
        QCOMPARE(settings.readInt(k.constData()), expected.toInt());
}

void tst_Settings::systemScopeIsFallback()
{
    {
        // The block matters: QSettings writes its pending changes when it is destroyed, before
        // RvSettings opens below.
        QSettings system(QSettings::NativeFormat, QSettings::SystemScope,
                         QString::fromLatin1(RvSettings::organisationDomain()),
                         QString::fromLatin1(RvSettings::productName()));
        system.setValue(QString::fromLatin1(RvSettings::FontName), QStringLiteral("Site Font"));
        system.setValue(QString::fromLatin1(RvSettings::FontSize), 80);
    }
    RvSettings settings;
    QCOMPARE(settings.readString(RvSettings::FontName), QStringLiteral("Site Font"));
    // The user's value hides the system-wide one: 120 is read back, not 80.
    settings.write(RvSettings::FontSize, 120);
    QCOMPARE(settings.readInt(RvSettings::FontSize), 120);
}

void tst_Settings::unusableFileIsLeftAlone_data()
{
    QTest::addColumn<bool>("system"); // the system-wide file, else the user's
    QTest::addColumn<bool>("pipe"); // else a folder
    QTest::newRow("user's file a pipe") << false << true;
    QTest::newRow("user's file a folder") << false << false;
    QTest::newRow("system-wide file a pipe") << true << true;
    QTest::newRow("system-wide file a folder") << true << false;
}

// A settings file that is not a regular file is read as empty and never written: a pipe
// would block the program before any window shows.
void tst_Settings::unusableFileIsLeftAlone()
{
    QFETCH(bool, system);
    QFETCH(bool, pipe);
    QString path;
    {
        // A real file is made first, to learn its path and have its folder created. The 7 differs
        // from the pipe's 9 and from the default 255, so a wrong result shows where it came from.
        QSettings store(QSettings::NativeFormat,
                        system ? QSettings::SystemScope : QSettings::UserScope,
                        QString::fromLatin1(RvSettings::organisationDomain()),
                        QString::fromLatin1(RvSettings::productName()));
        store.setValue(QString::fromLatin1(RvSettings::FGColorR), 7);
        store.sync();
        path = store.fileName();
    }
    // mkfifo() and mkdir() both fail on a path that exists, so the file has to go first.
    QVERIFY(QFile::remove(path));
    const QByteArray native = QFile::encodeName(path);
    if (pipe)
        QVERIFY(::mkfifo(native.constData(), 0600) == 0);
    else
        QVERIFY(QDir().mkdir(path));

    // A writer on the pipe: a store that opened it to read would get this value, and the test
    // fails; one that opened it to read and write would wait for its end, and the test's time
    // limit ends it.
    std::thread writer;
    // Opening a pipe for writing blocks until somebody opens it for reading, hence the separate
    // thread.
    if (pipe) {
        writer = std::thread([native] {
            const int fd = ::open(native.constData(), O_WRONLY);
            if (fd >= 0) {
                (void)!::write(fd, "[Appearance]\nFGColorR=9\n", 24);
                ::close(fd);
            }
        });
    }
    // Results are kept in variables and compared at the end. A failing check returns from the
    // function at once, and leaving while the writer is still joinable would terminate the
    // process.
    int red = -1;
    int speed = -1;
    {
        RvSettings settings;
        red = settings.readInt(RvSettings::FGColorR);
        settings.write(RvSettings::InitialSpeed, 12);
        settings.sync();
        speed = RvSettings().readInt(RvSettings::InitialSpeed);
    }
    if (pipe) {
        // This releases a writer still blocked in open(), and without O_NONBLOCK it could itself
        // wait for one. It stays open until after the join, since writing to a pipe without a
        // reader raises SIGPIPE.
        const int reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
        writer.join();
        if (reader >= 0)
            ::close(reader);
    }
    const QFileInfo after(path);
    // The folder must also be empty, hidden entries included, so a temporary or lock file left
    // inside counts as a write.
    const bool stillThere =
            pipe ? !after.isFile() && !after.isDir() && after.exists()
                 : after.isDir()
                            && QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot
                                                  | QDir::Hidden);
    // The pipe or folder is removed before the verdicts, so that a failed check does not leave it
    // behind for the next row.
    QVERIFY(pipe ? ::unlink(native.constData()) == 0 : QDir().rmdir(path));

    QVERIFY(stillThere);
    QCOMPARE(red, 255); // the default
    // Without a usable user's file nothing is kept; beside an unusable system-wide file the
    // user's store works as ever.
    QCOMPARE(speed, system ? 12 : 0);
}

QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_settings.moc"
