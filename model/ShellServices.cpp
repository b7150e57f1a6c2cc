/*
 * Holds the program-wide shell flags in one file-scope object, reached through ShellFlags(), and
 * turns a user's access state into the question edit guard. SetEditGuardFromAccess must run before
 * EditGuardRefuses is asked, because the guard reads only the two flags that call sets.
 * WriteDefaultSettings takes the default font from the Administrator's settings file when
 * AdministratorSettingsFile finds one, then writes a fixed set of sections and keys into the given
 * settings file.
 */
#include "model/ShellServices.h"

#include "model/AccessState.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <utility>

namespace {

CShellFlags g_flags;

const QString kPreference = QStringLiteral("Preference");
const QString kDefaultFontType = QStringLiteral("DefaultFontType");
const QString kDefaultFontSize = QStringLiteral("DefaultFontSize");

// The Administrator's settings file, when its folder is given and lies inside the data folder.
QString AdministratorSettingsFile(const QString& dataFolder, const QString& administratorFolder) {
    // With no administrator folder there is nothing to look up, and the caller falls back to the
    // built-in font.
    if (administratorFolder.isEmpty())
        return {};
    const QString folder = platform::ToNativePath(dataFolder);
    const QString path = platform::ToNativePath(platform::AppendSeparator(dataFolder) + administratorFolder +
                                                kSettingsFileName);
    // Any path that IsInsideFolder does not place within the native data folder gives an empty
    // name, so a folder pointing outside it is treated as absent.
    if (!platform::IsInsideFolder(folder, path))
        return {};
    return platform::ResolveFilePath(path);
}

} // namespace

CShellFlags& ShellFlags() {
    return g_flags;
}

void SetEditGuardFromAccess(int accessState) {
    // Each call writes both flags, so any access state other than the primary and secondary states
    // clears the guard completely.
    g_flags.editAsPrimaryOwner = accessState == kPrimaryAccess;
    g_flags.editAsSecondaryUser = accessState == kSecondaryAccess;
}

int InUseMarkForAccess(int accessState) {
    switch (accessState) {
    case kPrimaryAccess:
        return kQuestionInUseByOwner;
    case kSecondaryAccess:
        return kQuestionInUseBySecondaryUser;
    default:
        return kQuestionNotInUse;
    }
}

bool EditGuardRefuses(int mark) {
    // Worked cases: with editAsPrimaryOwner set, mark 2 is refused and marks 0 and 1 pass; with
    // editAsSecondaryUser set, marks 1 and 2 are refused and only 0 passes.
    if (g_flags.editAsPrimaryOwner && mark == kQuestionInUseBySecondaryUser)
        return true;
    return g_flags.editAsSecondaryUser &&
           (mark == kQuestionInUseByOwner || mark == kQuestionInUseBySecondaryUser);
}

int WriteDefaultSettings(const QString& settingsFile, const QString& dataFolder,
                         const QString& administratorFolder) {
    QString fontType;
    QString fontSize;
    const QString adminFile = AdministratorSettingsFile(dataFolder, administratorFolder);
    // Each font value falls back on its own, so an Administrator's file that gives only a font
    // type keeps that type and still gets size "10".
    if (!adminFile.isEmpty()) {
        const platform::IniFile admin(adminFile);
        fontType = admin.GetString(kPreference, kDefaultFontType);
        fontSize = admin.GetString(kPreference, kDefaultFontSize);
    }
    if (fontType.isEmpty())
        fontType = QStringLiteral("Times New Roman");
    if (fontSize.isEmpty())
        fontSize = QStringLiteral("10");

    const platform::IniFile file(platform::ResolveFilePath(platform::ToNativePath(settingsFile)));
    const QString spell = QStringLiteral("Spell Check Options");
    const std::pair<const char*, const char*> spellOptions[] = {
        {"IgnoreCap", "false"},       {"IgnoreAllCaps", "false"},    {"IgnoreNumber", "false"},
        {"IgnoreMixedCase", "false"}, {"IgnoreDomain", "true"},      {"CatchDW", "true"},
        {"CatchSensitive", "true"},   {"AutoCorrect", "true"},       {"PhoneticSuggestions", "false"},
        {"TypoSuggestions", "true"},  {"SuggestSplitWords", "true"},
    };
    // The keys are written in table order into the "Spell Check Options" section, each as Latin-1
    // text.
    for (const auto& [key, value] : spellOptions)
        file.WriteString(spell, QString::fromLatin1(key), QString::fromLatin1(value));
    file.WriteString(QStringLiteral("Spell Check User Dictionaries"), QStringLiteral("TotalUserDictionary"),
                     QStringLiteral("0"));
    file.WriteString(QStringLiteral("Print Layout"), QStringLiteral("PrintPageNumber"),
                     QStringLiteral("false"));
    file.WriteString(QStringLiteral("Print Layout"), QStringLiteral("PrintDate"), QStringLiteral("false"));
    file.WriteString(kPreference, QStringLiteral("MaskSelectionForGeneral"), QStringLiteral("6"));
    file.WriteString(kPreference, kDefaultFontType, fontType);
    file.WriteString(kPreference, kDefaultFontSize, fontSize);
    file.WriteString(QStringLiteral("Last Report Type Selected"), QStringLiteral("ReportType"),
                     QStringLiteral("0"));
    // The result does not depend on whether the Administrator's file was found or whether any
    // write took effect.
    return 1;
}
