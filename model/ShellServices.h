#pragma once

#include <QString>

// What the records and the database layer need of the application shell: three program-wide
// flags, the question in-use mark with its edit guard, and the default settings writer.

// The program-wide flags. All false when the program starts.
struct CShellFlags {
    // Set once by the login: the system databases have the newest (6.5) layout.
    bool newestSchemaFlag = false;
    // Set by the item-bank tree before it opens or changes questions of an item bank: the
    // logged-in user is its primary owner / one of its secondary users.
    bool editAsPrimaryOwner = false;
    bool editAsSecondaryUser = false;
};

CShellFlags& ShellFlags();

// Sets both edit-guard flags from the logged-in user's access state of an item bank.
void SetEditGuardFromAccess(int accessState);

// The in-use mark of a question (extra word 4 of its header).
inline constexpr int kQuestionNotInUse = 0;
inline constexpr int kQuestionInUseByOwner = 1;
inline constexpr int kQuestionInUseBySecondaryUser = 2;

// The mark the tree writes before it opens the editor: 1 for the primary owner, 2 for a secondary
// user, 0 for anyone else.
int InUseMarkForAccess(int accessState);

// True when the edit guard refuses to change a question carrying `mark`: a primary owner yields to
// a secondary user's mark, a secondary user yields to any mark. With neither flag set every mark
// is ignored.
bool EditGuardRefuses(int mark);

// Name of every settings file.
inline const QString kSettingsFileName = QStringLiteral("ExambryWIN.ini");

// Writes the default settings into a settings file. The default font is copied from the
// Administrator's settings file, found in `administratorFolder` (the Administrator's folder relative
// to the data folder); without it, or when that file has no value, "Times New Roman" and "10" are
// written. Always returns 1.
int WriteDefaultSettings(const QString& settingsFile, const QString& dataFolder,
                         const QString& administratorFolder = {});
