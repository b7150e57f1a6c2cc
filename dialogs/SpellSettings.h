#pragma once

#include "richtext/SpellEngine.h"

#include <QString>
#include <QStringList>

class CWSpell;

// The spell checker's options and user dictionaries as the user's settings file keeps them:
// section "Spell Check Options" (eleven keys, "true" or "false") and section "Spell Check User
// Dictionaries" ("TotalUserDictionary" and "UserDict1" ... "UserDict<n>", each a full path, kept
// with "\" separators). The list stays gapless from 1.
class CSpellSettings {
public:
    inline static const QString kOptionsSection = QStringLiteral("Spell Check Options");
    inline static const QString kDictionariesSection = QStringLiteral("Spell Check User Dictionaries");
    inline static const QString kCountKey = QStringLiteral("TotalUserDictionary");
    // A count beyond this is taken as this many: a damaged file cannot make a dialog read for ever.
    static constexpr int kMaxDictionaries = 256;

    // userFolder: the folder of the user's "ExambryWIN.ini" (empty: nothing is read or written).
    explicit CSpellSettings(QString userFolder) : folder_(std::move(userFolder)) {}

    // Each option is on exactly when its stored text is "true" in any case.
    CSpellOptions LoadOptions() const;
    void SaveOptions(const CSpellOptions& options) const;

    int LoadDictionaryCount() const;
    // The stored dictionaries in order, as native paths.
    QStringList LoadDictionaries() const;
    // Appends a dictionary (a native path) as the next "UserDict%d" and raises the count.
    void AppendDictionary(const QString& path) const;
    // Takes out the first stored dictionary whose file name equals `fileName` without regard to
    // case; the later ones move up one place. Its native path, or empty when none matched.
    QString RemoveDictionary(const QString& fileName) const;

    // The options and every stored dictionary into the checker.
    void LoadInto(CWSpell& checker) const;

private:
    QString Read(const QString& section, const QString& key) const;
    void Write(const QString& section, const QString& key, const QString& value) const;

    QString folder_;
};
