/*
 * Reads and writes the spell checker's options and user dictionary list in the settings file under
 * folder_, going through Read, Write and one delete in RemoveDictionary. Each option is stored as
 * "true" or "false" under its key from CSpellOptions. Dictionaries sit under numbered keys from 1
 * up to a stored count, which LoadDictionaryCount clamps. AppendDictionary and RemoveDictionary
 * keep the numbering gapless by rewriting the count and moving later keys. LoadInto pushes both
 * options and dictionaries into a checker.
 */
#include "dialogs/SpellSettings.h"

#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "richtext/WSpell.h"
#include "system/UserSettings.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// Dictionary keys are 1-based: 3 gives "UserDict3".
QString DictionaryKey(int number) {
    return QStringLiteral("UserDict%1").arg(number);
}

} // namespace

QString CSpellSettings::Read(const QString& section, const QString& key) const {
    return ReadSettingInFolder(folder_, section, key);
}

void CSpellSettings::Write(const QString& section, const QString& key, const QString& value) const {
    WriteSettingInFolder(folder_, section, key, value);
}

CSpellOptions CSpellSettings::LoadOptions() const {
    CSpellOptions options;
    // Any other text leaves the option off: "TRUE" turns it on, "yes" does not.
    for (int i = 0; i < CSpellOptions::kCount; ++i)
        options.values[i] = Read(kOptionsSection, QString::fromLatin1(CSpellOptions::kKeys[i]))
                                .compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    return options;
}

void CSpellSettings::SaveOptions(const CSpellOptions& options) const {
    for (int i = 0; i < CSpellOptions::kCount; ++i)
        Write(kOptionsSection, QString::fromLatin1(CSpellOptions::kKeys[i]),
              options.values[i] ? QStringLiteral("true") : QStringLiteral("false"));
}

int CSpellSettings::LoadDictionaryCount() const {
    // The clamp bounds every loop over the keys: a stored -4 reads as 0 and 1000 as 256.
    const long long count = platform::LeadingInteger(Read(kDictionariesSection, kCountKey));
    return static_cast<int>(std::clamp<long long>(count, 0, kMaxDictionaries));
}

QStringList CSpellSettings::LoadDictionaries() const {
    QStringList paths;
    const int count = LoadDictionaryCount();
    for (int number = 1; number <= count; ++number)
        paths << platform::ToNativePath(Read(kDictionariesSection, DictionaryKey(number)));
    return paths;
}

void CSpellSettings::AppendDictionary(const QString& path) const {
    // The new entry takes the number one past the clamped count: with 2 stored, the count becomes
    // 3 and the path goes under "UserDict3".
    const int count = LoadDictionaryCount() + 1;
    Write(kDictionariesSection, kCountKey, QString::number(count));
    Write(kDictionariesSection, DictionaryKey(count), platform::ToStoredPath(path));
}

QString CSpellSettings::RemoveDictionary(const QString& fileName) const {
    const QStringList paths = LoadDictionaries();
    // Only the file-name part is compared, without case, so a stored "C:\dicts\Med.tlx" matches
    // "med.tlx"; only the first match is taken out.
    const auto found = std::find_if(paths.begin(), paths.end(), [&fileName](const QString& path) {
        return QFileInfo(path).fileName().compare(fileName, Qt::CaseInsensitive) == 0;
    });
    if (found == paths.end())
        return {};
    // The found position is 0-based while keys are 1-based, so paths[i] written to key i moves
    // each later entry up one key. Trace: A, B, C under keys 1 to 3, remove B at position 1; C is
    // written to key 2, key 3 is deleted, and the count becomes 2.
    const int position = static_cast<int>(found - paths.begin());
    for (int i = position + 1; i < paths.size(); ++i)
        Write(kDictionariesSection, DictionaryKey(i), platform::ToStoredPath(paths[i]));
    // The highest key is deleted, because its entry now also sits one key lower.
    DeleteSettingInFolder(folder_, kDictionariesSection, DictionaryKey(static_cast<int>(paths.size())));
    Write(kDictionariesSection, kCountKey, QString::number(paths.size() - 1));
    return *found;
}

void CSpellSettings::LoadInto(CWSpell& checker) const {
    // Options go in first, then the dictionaries in stored order.
    checker.SetOptions(LoadOptions());
    for (const QString& path : LoadDictionaries())
        checker.AddUserDictionary(path);
}
