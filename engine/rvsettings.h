#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class QSettings;

// The settings store: every key with its type, default and valid range lives in one table
// (rvsettings.cpp), and every read is checked against it, so a hand-edited or damaged value
// falls back to something the program can use instead of reaching the prompting code.
//
// The store is the per-user one; the system-wide store is read as a fallback. (A normal user
// cannot write the system-wide scope on Linux, so every change would be lost there.) A store
// whose file is not a regular file (a pipe or a folder in its place) reads as empty and takes
// no writes, so that it can neither block the program nor be written over.
class RvSettings
{
public:
    RvSettings();
    ~RvSettings();

    RvSettings(const RvSettings &) = delete;
    RvSettings &operator=(const RvSettings &) = delete;

    bool readBool(const char *key) const;
    int readInt(const char *key) const;
    QString readString(const char *key) const;

    void write(const char *key, const QVariant &value);

    // Flushes pending writes; the destructor does it as well.
    void sync();

    // The default of a key as the table gives it (an invalid QVariant for an unknown key).
    static QVariant defaultValue(const char *key);

    static const char *organisationDomain();
    static const char *productName();

    // Keys, exactly as they stand in the store.
    static constexpr const char *HorizontalMirror = "/Orientation/HorizontalMirror";
    static constexpr const char *VerticalMirror = "/Orientation/VerticalMirror";
    static constexpr const char *InitialSpeed = "/Orientation/InitialSpeed";
    static constexpr const char *PromptHelper = "/Appearance/PromptHelper";
    static constexpr const char *FontName = "/Appearance/FontName";
    static constexpr const char *FontSize = "/Appearance/FontSize";
    static constexpr const char *FontWeight = "/Appearance/FontWeight";
    static constexpr const char *FontItalic = "/Appearance/FontItalic";
    static constexpr const char *FontBold = "/Appearance/FontBold";
    static constexpr const char *FontUnderline = "/Appearance/FontUnderline";
    static constexpr const char *FontStrikeOut = "/Appearance/FontStrikeOut";
    static constexpr const char *FGColorR = "/Appearance/FGColorR";
    static constexpr const char *FGColorG = "/Appearance/FGColorG";
    static constexpr const char *FGColorB = "/Appearance/FGColorB";
    static constexpr const char *BGColorR = "/Appearance/BGColorR";
    static constexpr const char *BGColorG = "/Appearance/BGColorG";
    static constexpr const char *BGColorB = "/Appearance/BGColorB";
    static constexpr const char *CueColorR = "/Appearance/CueColorR";
    static constexpr const char *CueColorG = "/Appearance/CueColorG";
    static constexpr const char *CueColorB = "/Appearance/CueColorB";
    static constexpr const char *LastDir = "/File/LastDir";
    static constexpr const char *LicenseAccept = "/License/Accept";

private:
    // The value stored under key, the user's before the system-wide one; invalid if none.
    QVariant stored(const char *key) const;

    std::unique_ptr<QSettings> m_store; // the user's; null when its file cannot be used
    std::unique_ptr<QSettings> m_fallback; // the system-wide one, only read
};
