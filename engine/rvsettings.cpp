#include "rvsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUuid>

#include <climits>
#include <cstring>

namespace {

// What a stored integer outside its range reads as.
enum class OutOfRange {
    Default, // the default: a value no dialog of the program writes is damaged, not meant
    Nearest, // the nearer end of the range, as the settings dialog's speed slider shows it
};

struct KeyInfo
{
    const char *key;
    QMetaType::Type type;
    QVariant defaultValue;
    int minimum; // integers only: the range the program's own dialogs can produce
    int maximum;
    OutOfRange outOfRange = OutOfRange::Default;
};

const KeyInfo *findKey(const char *key)
{
    static const KeyInfo table[] = {
            {RvSettings::HorizontalMirror, QMetaType::Bool, false, 0, 0},
            {RvSettings::VerticalMirror, QMetaType::Bool, false, 0, 0},
            {RvSettings::InitialSpeed, QMetaType::Int, 0, 0, 25, OutOfRange::Nearest},
            {RvSettings::PromptHelper, QMetaType::Bool, true, 0, 0},
            {RvSettings::FontName, QMetaType::QString, QStringLiteral("Arial"), 0, 0},
            // Qt's font dialog takes sizes of 1 to 512 points.
            {RvSettings::FontSize, QMetaType::Int, 100, 1, 512},
            {RvSettings::FontWeight, QMetaType::Int, 50, 0, 99},
            {RvSettings::FontItalic, QMetaType::Bool, false, 0, 0},
            {RvSettings::FontBold, QMetaType::Bool, false, 0, 0},
            {RvSettings::FontUnderline, QMetaType::Bool, false, 0, 0},
            {RvSettings::FontStrikeOut, QMetaType::Bool, false, 0, 0},
            {RvSettings::FGColorR, QMetaType::Int, 255, 0, 255},
            {RvSettings::FGColorG, QMetaType::Int, 255, 0, 255},
            {RvSettings::FGColorB, QMetaType::Int, 255, 0, 255},
            {RvSettings::BGColorR, QMetaType::Int, 0, 0, 255},
            {RvSettings::BGColorG, QMetaType::Int, 0, 0, 255},
            {RvSettings::BGColorB, QMetaType::Int, 0, 0, 255},
            {RvSettings::CueColorR, QMetaType::Int, 0, 0, 255},
            {RvSettings::CueColorG, QMetaType::Int, 255, 0, 255},
            {RvSettings::CueColorB, QMetaType::Int, 0, 0, 255},
            {RvSettings::LastDir, QMetaType::QString, QStringLiteral("."), 0, 0},
            {RvSettings::LicenseAccept, QMetaType::Bool, false, 0, 0},
    };
    for (const KeyInfo &info : table) {
        if (std::strcmp(info.key, key) == 0)
            return &info;
    }
    return nullptr;
}

// QSettings hands back strings from an INI file; accept what a person would write by hand.
bool parseBool(const QVariant &value, bool *ok)
{
    *ok = true;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    *ok = false;
    return false;
}

// The file that QSettings keeps a scope's settings in, found without opening it: QSettings
// reads its files as it is made, and would block on a pipe. A store under a name of its own,
// for which no file exists, shows where the files of that scope lie.
QString storeFile(QSettings::Scope scope)
{
    const QString organisation = QString::fromLatin1(RvSettings::organisationDomain());
    const QString probeName = organisation + QStringLiteral(".probe-")
                              + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QSettings probe(QSettings::NativeFormat, scope, probeName,
                          QString::fromLatin1(RvSettings::productName()));
    const QFileInfo probeFile(probe.fileName());
    return probeFile.dir().absolutePath().chopped(probeName.size()) + organisation + u'/'
           + probeFile.fileName();
}

// A settings file that exists but is not a regular file (a pipe, a folder, a device) cannot
// be read without blocking or failing: it is left alone, read as holding nothing and never
// written.
std::unique_ptr<QSettings> openStore(QSettings::Scope scope)
{
    const QString path = storeFile(scope);
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return nullptr;
    return std::make_unique<QSettings>(path, QSettings::NativeFormat);
}

} // namespace

RvSettings::RvSettings()
    : m_store(openStore(QSettings::UserScope))
    , m_fallback(openStore(QSettings::SystemScope))
{
}

RvSettings::~RvSettings() = default;

const char *RvSettings::organisationDomain()
{
    return "velora.app";
}

const char *RvSettings::productName()
{
    return "Velora";
}

QVariant RvSettings::defaultValue(const char *key)
{
    const KeyInfo *info = findKey(key);
    return info ? info->defaultValue : QVariant();
}

bool RvSettings::readBool(const char *key) const
{
    const KeyInfo *info = findKey(key);
    const bool fallback = info ? info->defaultValue.toBool() : false;
    const QVariant value = stored(key);
    if (!value.isValid())
        return fallback;
    bool ok = false;
    const bool result = parseBool(value, &ok);
    return ok ? result : fallback;
}

int RvSettings::readInt(const char *key) const
{
    const KeyInfo *info = findKey(key);
    const int fallback = info ? info->defaultValue.toInt() : 0;
    const QVariant value = stored(key);
    if (!value.isValid())
        return fallback;
    bool ok = false;
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return fallback;
    if (!info || info->type != QMetaType::Int)
        return int(qBound(qlonglong(INT_MIN), number, qlonglong(INT_MAX)));
    if (info->outOfRange == OutOfRange::Nearest)
        return int(qBound(qlonglong(info->minimum), number, qlonglong(info->maximum)));
    return number >= info->minimum && number <= info->maximum ? int(number) : fallback;
}

QString RvSettings::readString(const char *key) const
{
    const KeyInfo *info = findKey(key);
    const QString fallback = info ? info->defaultValue.toString() : QString();
    const QVariant value = stored(key);
    if (!value.isValid() || !value.canConvert<QString>())
        return fallback;
    return value.toString();
}

QVariant RvSettings::stored(const char *key) const
{
    const QString name = QString::fromLatin1(key);
    if (m_store && m_store->contains(name))
        return m_store->value(name);
    return m_fallback ? m_fallback->value(name) : QVariant();
}

void RvSettings::write(const char *key, const QVariant &value)
{
    if (m_store)
        m_store->setValue(QString::fromLatin1(key), value);
}

void RvSettings::sync()
{
    if (m_store)
        m_store->sync();
}
