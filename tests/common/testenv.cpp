/*
 * Keeps test runs away from the user's real settings by pointing QSettings at a temporary
 * directory. The start-up hook does this while the application object is being constructed, so
 * settings opened after that already use the new paths, and clearSettings() empties the store
 * between tests.
 */
#include "testenv.h"

#include "rvsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

namespace {

QTemporaryDir *settingsRoot()
{
    static QTemporaryDir *dir = new QTemporaryDir;
    return dir;
}

void isolateSettings()
{
    QTemporaryDir *root = settingsRoot();
    const QString user = root->path() + QStringLiteral("/user");
    const QString system = root->path() + QStringLiteral("/system");
    QDir().mkpath(user);
    QDir().mkpath(system);
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, user);
        QSettings::setPath(format, QSettings::SystemScope, system);
    }
    // A post routine runs when the application object is destroyed, so the directory is removed
    // then and not during static destruction.
    qAddPostRoutine([] { delete settingsRoot(); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(isolateSettings)

namespace TestEnv {

QString settingsDirectory()
{
    return settingsRoot()->path();
}

void clearSettings()
{
    // Through QSettings rather than the file system, so its cache forgets the values too.
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        QSettings store(QSettings::NativeFormat, scope,
                        QString::fromLatin1(RvSettings::organisationDomain()),
                        QString::fromLatin1(RvSettings::productName()));
        store.clear();
        store.sync();
    }
}

} // namespace TestEnv
