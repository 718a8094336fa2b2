#include "rvsettings.h"
#include "testenv.h"

#include <QSettings>
#include <QtTest>

class tst_Settings : public QObject
{
    Q_OBJECT

private slots:
    void init() { TestEnv::clearSettings(); }
    void storeIsUnderTheTestDirectory();
    void defaults_data();
    void defaults();
    void writeAndReadBack();
    void badValuesFallBack_data();
    void badValuesFallBack();
    void systemScopeIsFallback();
};

void tst_Settings::storeIsUnderTheTestDirectory()
{
    RvSettings settings;
    settings.write(RvSettings::FontName, QStringLiteral("Liberation Serif"));
    settings.sync();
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
    QCOMPARE(RvSettings::defaultValue(k.constData()), expected);
}

void tst_Settings::writeAndReadBack()
{
    {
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
    QTest::newRow("speed above range clamps") << RvSettings::InitialSpeed << QVariant(30) << QVariant(25);
    QTest::newRow("speed below range clamps") << RvSettings::InitialSpeed << QVariant(-4) << QVariant(0);
    QTest::newRow("colour above 255") << RvSettings::FGColorR << QVariant(999) << QVariant(255);
    QTest::newRow("number not a number") << RvSettings::FontSize << QVariant("huge") << QVariant(100);
    QTest::newRow("zero font size") << RvSettings::FontSize << QVariant(0) << QVariant(1);
    QTest::newRow("bool as text true") << RvSettings::VerticalMirror << QVariant("true") << QVariant(true);
    QTest::newRow("bool garbage") << RvSettings::PromptHelper << QVariant("perhaps") << QVariant(true);
}

void tst_Settings::badValuesFallBack()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, expected);
    const QByteArray k = key.toLatin1();
    {
        RvSettings settings;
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
        QSettings system(QSettings::NativeFormat, QSettings::SystemScope,
                         QString::fromLatin1(RvSettings::organisationDomain()),
                         QString::fromLatin1(RvSettings::productName()));
        system.setValue(QString::fromLatin1(RvSettings::FontName), QStringLiteral("Site Font"));
        system.setValue(QString::fromLatin1(RvSettings::FontSize), 80);
    }
    RvSettings settings;
    QCOMPARE(settings.readString(RvSettings::FontName), QStringLiteral("Site Font"));
    settings.write(RvSettings::FontSize, 120);
    QCOMPARE(settings.readInt(RvSettings::FontSize), 120);
}

QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_settings.moc"
