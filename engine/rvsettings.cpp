#include "rvsettings.h"

#include <QSettings>

#include <climits>
#include <cstring>

namespace {

struct KeyInfo
{
    const char *key;
    QMetaType::Type type;
    QVariant defaultValue;
    int minimum; // integers only
    int maximum;
};

const KeyInfo *findKey(const char *key)
{
    static const KeyInfo table[] = {
        { RvSettings::HorizontalMirror, QMetaType::Bool, false, 0, 0 },
        { RvSettings::VerticalMirror, QMetaType::Bool, false, 0, 0 },
        { RvSettings::InitialSpeed, QMetaType::Int, 0, 0, 25 },
        { RvSettings::PromptHelper, QMetaType::Bool, true, 0, 0 },
        { RvSettings::FontName, QMetaType::QString, QStringLiteral("Arial"), 0, 0 },
        { RvSettings::FontSize, QMetaType::Int, 100, 1, 2000 },
        { RvSettings::FontWeight, QMetaType::Int, 50, 0, 99 },
        { RvSettings::FontItalic, QMetaType::Bool, false, 0, 0 },
        { RvSettings::FontBold, QMetaType::Bool, false, 0, 0 },
        { RvSettings::FontUnderline, QMetaType::Bool, false, 0, 0 },
        { RvSettings::FontStrikeOut, QMetaType::Bool, false, 0, 0 },
        { RvSettings::FGColorR, QMetaType::Int, 255, 0, 255 },
        { RvSettings::FGColorG, QMetaType::Int, 255, 0, 255 },
        { RvSettings::FGColorB, QMetaType::Int, 255, 0, 255 },
        { RvSettings::BGColorR, QMetaType::Int, 0, 0, 255 },
        { RvSettings::BGColorG, QMetaType::Int, 0, 0, 255 },
        { RvSettings::BGColorB, QMetaType::Int, 0, 0, 255 },
        { RvSettings::CueColorR, QMetaType::Int, 0, 0, 255 },
        { RvSettings::CueColorG, QMetaType::Int, 255, 0, 255 },
        { RvSettings::CueColorB, QMetaType::Int, 0, 0, 255 },
        { RvSettings::LastDir, QMetaType::QString, QStringLiteral("."), 0, 0 },
        { RvSettings::LicenseAccept, QMetaType::Bool, false, 0, 0 },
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

} // namespace

RvSettings::RvSettings()
    : m_store(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                          QString::fromLatin1(organisationDomain()),
                                          QString::fromLatin1(productName())))
{
    // Reads fall back to the system-wide store where the user has no value of their own.
    m_store->setFallbacksEnabled(true);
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
    const QVariant value = m_store->value(QString::fromLatin1(key));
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
    const QVariant value = m_store->value(QString::fromLatin1(key));
    if (!value.isValid())
        return fallback;
    bool ok = false;
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return fallback;
    if (!info || info->type != QMetaType::Int)
        return int(qBound(qlonglong(INT_MIN), number, qlonglong(INT_MAX)));
    return int(qBound(qlonglong(info->minimum), number, qlonglong(info->maximum)));
}

QString RvSettings::readString(const char *key) const
{
    const KeyInfo *info = findKey(key);
    const QString fallback = info ? info->defaultValue.toString() : QString();
    const QVariant value = m_store->value(QString::fromLatin1(key));
    if (!value.isValid() || !value.canConvert<QString>())
        return fallback;
    return value.toString();
}

void RvSettings::write(const char *key, const QVariant &value)
{
    m_store->setValue(QString::fromLatin1(key), value);
}

void RvSettings::sync()
{
    m_store->sync();
}
