/*
 * Rules of the Test Information dialog, applied to a CTest supplied by the opener. Init copies the
 * test's values into display strings and selections, and ChooseSecondaryUser vets each
 * secondary-user change as it is made. Submit runs its checks in a fixed order and stops at the
 * first failure, whose message has already been shown. Only after every check passes does it give
 * a new test its file path and call StoreValues, so a refused OK leaves the test as it was. The
 * one exception is the rename inside CheckDuplicateName, which is undone.
 */
#include "dialogs/TestInformationForm.h"

#include "dialogs/DataExchange.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/UserInfo.h"
#include "platform/Paths.h"
#include "platform/Services.h"

#include <algorithm>

namespace {

QString YesNo(bool on) {
    return on ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString SecondaryUserMessage(int slot) {
    if (slot == 1)
        return QStringLiteral("Changing the secondary user will require the validation of the\nuser access "
                              "right for all test questions.\nPlease open the test before changing secondary "
                              "user.");
    return QStringLiteral("Changing the secondary user #%1 will require the validation of the\nuser access "
                          "right for all test questions.\nPlease open the test before changing secondary "
                          "user #%1.")
        .arg(slot);
}

// Highest suffix tried before a new test's file name is given up.
constexpr int kMaxFileNameSuffix = 999;

} // namespace

// Faces are sorted ignoring case. Sizes above kMaxFontSize are dropped, and the rest are sorted
// and deduplicated, so sizes {12, 8, 12} become the entries "8" and "12", assuming both are within
// the limit.
void CTestInformationForm::SetFontChoices(QStringList faces, const std::vector<unsigned>& sizes) {
    faces.sort(Qt::CaseInsensitive);
    fontFaces_ = std::move(faces);
    std::vector<unsigned> shown;
    std::copy_if(sizes.begin(), sizes.end(), std::back_inserter(shown),
                 [](unsigned size) { return size <= kMaxFontSize; });
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    fontSizes_.clear();
    for (unsigned size : shown)
        fontSizes_.append(QString::number(size));
}

void CTestInformationForm::SetFontFaceSelection(int position) {
    // Positions outside the range -1 to the last index are ignored and the previous selection is
    // kept; -1 means no selection.
    if (position >= -1 && position < fontFaces_.size())
        fontFaceSelection_ = position;
}

void CTestInformationForm::SetFontSizeSelection(int position) {
    if (position >= -1 && position < fontSizes_.size())
        fontSizeSelection_ = position;
}

int CTestInformationForm::CheckNameCharacters(const QString& name) {
    // The check stops at the first forbidden character and names only that one in the message.
    for (const QChar c : name) {
        if (kForbiddenNameCharacters.contains(c)) {
            platform::Prompt().Ok(
                QStringLiteral("The character (%1) is not allowed in the test name. Please try again.")
                    .arg(c));
            return 0;
        }
    }
    return 1;
}

bool CTestInformationForm::IsTakenPath(const QString& storedPath) const {
    if (tests_) {
        for (const CTest& other : *tests_) {
            // The edited test itself is skipped so that its own stored path does not count as
            // taken; paths are compared ignoring case.
            if (&other != test_ && other.GetPath().compare(storedPath, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    // A path also counts as taken when the file-exists callback, if one is set, reports a file
    // there.
    return fileExists_ && fileExists_(storedPath);
}

QString CTestInformationForm::MakeTestFilePath(const QString& name) const {
    if (!test_)
        return {};
    // The test starts with the user's folder as its path: "U" and digits, ending in "\".
    QString folder = platform::ToStoredPath(test_->GetPath());
    const int end = folder.lastIndexOf(u'\\');
    // The folder is everything up to and including the last backslash. Without a backslash it is
    // empty, and the following steps yield no path.
    folder = end < 0 ? QString() : folder.left(end + 1);
    // Example: the folder "U12\" has the sections "U12" and an empty one, so the second-to-last is
    // "U12" and the digits are "12".
    const QString folderName = folder.section(u'\\', -2, -2);
    const QString digits = folderName.mid(1);
    if (digits.isEmpty())
        return {};
    QString base = QStringLiteral("T%1_%2").arg(digits, name);
    base.replace(u' ', u'_');
    // Continuing the example, a test named "My Test" gives the base U12\T12_MY_TEST.
    base = (folder + base).toUpper();
    // Names that differ only in blanks and underscores (or letter case) give the same base: the
    // later test takes the first free suffix instead of another test's file.
    for (int suffix = 1; suffix <= kMaxFileNameSuffix; ++suffix) {
        // Suffix 1 uses the bare base, and later tries append the suffix, as in U12\T12_MY_TEST_2.
        // After kMaxFileNameSuffix tries the result is an empty path.
        const QString path = suffix == 1 ? base : QStringLiteral("%1_%2").arg(base).arg(suffix);
        if (!IsTakenPath(path))
            return path;
    }
    return {};
}

void CTestInformationForm::Init() {
    if (!test_)
        return;
    const CTest& test = *test_;
    name_ = test.GetName();
    description_ = test.GetDescription();
    path_ = platform::ToNativePath(dataFolder_ + test.GetPath());
    dateCreated_ = test.GetDateCreated();
    dateAccessed_ = test.GetDateAccessed();
    dateModified_ = test.GetDateModified();
    // A printed date containing "Invalid" is shown as blank.
    datePrinted_ =
        test.GetDatePrinted().contains(QStringLiteral("Invalid")) ? QString() : test.GetDatePrinted();
    dateLastAdded_ = test.GetDateLastAdded();
    dateLastDuplicated_ = test.GetDateLastDuplicated();
    totalQuestions_ = QString::number(test.GetItemCount());
    totalVersions_ = QString::number(test.GetVersionCount());
    scrambleAnswers_ = YesNo(test.AreAnswersScrambled());
    scrambleQuestions_ = YesNo(test.AreQuestionsScrambled());
    referenceNumber_ = test.GetFileNameWithoutPrefix();
    sameFont_ = test.IsSameFont();

    // Primary access decides both whether the owner controls are enabled and which caption is
    // shown.
    ownerControls_ = test.IsPrimaryAccess();
    caption_ = ownerControls_ ? kCaption : kReadOnlyCaption;

    // The stored id of slot n goes to index n - 1, and the current ids are passed to Fill together
    // with the primary user's id.
    CSecondaryUserChoices::Slots current{};
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot)
        current[slot - 1] = test.GetSecondaryUserId(slot);
    secondaryUsers_.Fill(users_, test.GetPrimaryUserId(), current);

    // Without the same-font flag, the first sorted entry is preselected. With it, the test's own
    // face and size are looked up and stay at -1 when they are not offered.
    fontFaceSelection_ = fontFaces_.isEmpty() ? -1 : 0;
    fontSizeSelection_ = fontSizes_.isEmpty() ? -1 : 0;
    if (sameFont_) {
        fontFaceSelection_ = -1;
        for (int i = 0; i < fontFaces_.size(); ++i) {
            if (fontFaces_[i].compare(test.GetFontType(), Qt::CaseInsensitive) == 0) {
                fontFaceSelection_ = i;
                break;
            }
        }
        fontSizeSelection_ = static_cast<int>(fontSizes_.indexOf(test.GetFontSize()));
    }
}

int CTestInformationForm::ChooseSecondaryUser(int slot, int position) {
    if (slot < 1 || slot > kSecondaryUserCount || !test_)
        return status::kInternalLogicError;
    secondaryUsers_.SetSelection(slot, position);
    // Only an existing, closed test that the user has primary access to is checked; for any other
    // test the new selection simply stands.
    const bool checked = !newTest_ && !test_->IsOpen() && test_->IsPrimaryAccess();
    const int stored = test_->GetSecondaryUserId(slot);
    if (!checked || secondaryUsers_.GetChosenUserId(slot) == stored)
        return 1;
    // Back to the stored user's entry ("<None>" when the account is not offered).
    int storedPosition = 0;
    const auto& choices = secondaryUsers_.GetChoices();
    // Entry 0 is skipped and the last entry with the stored id wins, so a stored id that is not
    // offered falls back to position 0.
    for (int i = 1; i < static_cast<int>(choices.size()); ++i) {
        if (choices[i].userId == stored)
            storedPosition = i;
    }
    // The selection is reverted before the message, and the dialog then reads this reverted
    // selection back into the box.
    secondaryUsers_.SetSelection(slot, stored == -1 ? 0 : storedPosition);
    platform::Prompt().Ok(SecondaryUserMessage(slot));
    return kSecondaryUserNeedsOpenTest;
}

int CTestInformationForm::CheckDuplicateName() const {
    if (!tests_)
        return 1;
    // The list compares the test itself with the others: it carries the typed name for the check.
    const QString previous = test_->GetName();
    // The typed name is put on the test only for the list's check and restored straight after, so
    // a refused name leaves the test unchanged.
    test_->SetName(name_);
    const bool duplicate = tests_->IsDuplicateName(*test_);
    test_->SetName(previous);
    if (duplicate) {
        platform::Prompt().Ok(kDuplicateNameMessage);
        return kNameAlreadyUsed;
    }
    return 1;
}

int CTestInformationForm::CheckSecondaryUsers() const {
    bool passed = true;
    // Every slot is checked, with one message for each refused user, instead of stopping at the
    // first; -1 marks an empty slot.
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot) {
        const int userId = secondaryUsers_.GetChosenUserId(slot);
        if (userId == -1)
            continue;
        const CUserInfo* user = users_ ? users_->FindById(userId) : nullptr;
        // The id is used as text when there is no user list or no matching user.
        const QString userName = user ? user->GetName() : QString::number(userId);
        QString message;
        if (!test_->CheckSecondaryUserAccess(userId, userName, message)) {
            platform::Prompt().Ok(message);
            passed = false;
        }
    }
    return passed ? 1 : kSecondaryUserWithoutAccess;
}

void CTestInformationForm::StoreValues() {
    test_->SetName(name_);
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot)
        test_->SetSecondaryUserId(slot, secondaryUsers_.GetChosenUserId(slot));
    test_->SetDescription(description_);
    test_->SetSameFont(sameFont_ ? 1 : 0);
    // A selection of -1 stores an empty face or size string.
    test_->SetFontType(fontFaceSelection_ >= 0 ? fontFaces_[fontFaceSelection_] : QString());
    test_->SetFontSize(fontSizeSelection_ >= 0 ? fontSizes_[fontSizeSelection_] : QString());
}

int CTestInformationForm::Submit() {
    if (!test_)
        return status::kInternalLogicError;
    // Trimming comes first, so a name made only of blanks fails as empty, and the trimmed name is
    // the one stored.
    name_ = name_.trimmed();
    // A non-1 result from CheckLength is passed on unchanged.
    if (const int length = data_exchange::CheckLength(name_, kMaxNameLength); length != 1)
        return length;
    if (name_.isEmpty()) {
        platform::Prompt().Ok(kEmptyNameMessage);
        return kNameEmpty;
    }
    if (CheckNameCharacters(name_) != 1)
        return kNameCharacterRefused;
    if (const int duplicate = CheckDuplicateName(); duplicate != 1)
        return duplicate;
    QString path;
    // Only a new test gets a generated path. It is worked out before the secondary-user check but
    // set on the test only after all checks pass.
    if (newTest_) {
        path = MakeTestFilePath(name_);
        if (path.isEmpty()) {
            platform::Prompt().Ok(kNoUniqueFileNameMessage);
            return kNoUniqueFileName;
        }
    }
    if (const int users = CheckSecondaryUsers(); users != 1)
        return users;
    if (newTest_)
        test_->SetPath(path);
    StoreValues();
    return 1;
}
