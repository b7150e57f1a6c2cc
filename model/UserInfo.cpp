/*
 * Implements the account record's comparisons, migration bits and login signature. StampLogin
 * builds the signature from the current time, and SaveSignatureFile writes it to this account's
 * file in the workstation folder. ReadSignatureFile loads that file into fileSignature_, and
 * SignatureMatches compares the row signature with it. A check must therefore read the file before
 * calling SignatureMatches; otherwise fileSignature_ still holds its previous value. The
 * Administrator never saves or removes a file and always matches.
 */
#include "model/UserInfo.h"

#include "model/PasswordHash.h"
#include "model/TextCompare.h"
#include "platform/DateText.h"
#include "platform/Files.h"
#include "platform/Services.h"
#include "platform/Workstation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// A signature is a name and a date; anything longer than this is not one of ours.
constexpr qint64 kMaxSignatureFileBytes = 64 * 1024;

// Only bits 0..2 pass, so the shifts below stay small and no other bit of migrationFlags_ is ever
// touched.
bool IsMigrationBit(int bit) {
    return bit >= 0 && bit <= 2;
}

void Show(const QString& text) {
    platform::Prompt().Ok(text);
}

} // namespace

bool CUserInfo::HasName(const QString& text) const {
    return SameTextIgnoringCase(name_, text);
}

bool CUserInfo::HasSamePasswordAs(const CUserInfo& other) const {
    // The roles are fixed: this record supplies the typed text and the other supplies the stored
    // hash, so swapping the records would compare a hash as if it were typed.
    return password::CheckPassword(typedPassword_, other.storedPasswordHash_);
}

void CUserInfo::CopyAccountFields(const CUserInfo& other) {
    userId_ = other.userId_;
    name_ = other.name_;
    storedPasswordHash_ = other.storedPasswordHash_;
    testFilePath_ = other.testFilePath_;
    userPath_ = other.userPath_;
    lastLoginDate_ = other.lastLoginDate_;
    loginTime_ = other.loginTime_;
    logoutTime_ = other.logoutTime_;
    signature_ = other.signature_;
}

void CUserInfo::ClearChangeMarks() {
    deleted_ = 0;
    modified_ = 0;
    added_ = 0;
}

void CUserInfo::SetMigrationFlag(int bit, bool on) {
    if (!IsMigrationBit(bit))
        return;
    // Example: with flags 0b101, SetMigrationFlag(1, true) gives 0b111, and SetMigrationFlag(0,
    // false) then gives 0b110.
    migrationFlags_ = on ? (migrationFlags_ | (1 << bit)) : (migrationFlags_ & ~(1 << bit));
}

bool CUserInfo::HasMigrationFlag(int bit) const {
    return IsMigrationBit(bit) && (migrationFlags_ & (1 << bit)) != 0;
}

void CUserInfo::MakeSignature(const QString& stamp) {
    signature_ = QStringLiteral("%1 - %2").arg(name_, stamp);
}

void CUserInfo::StampLogin() {
    // The clock is read once, so the login date, login time and signature carry the identical
    // stamp.
    const QString stamp = platform::FormatDateText(platform::Clock().Now());
    lastLoginDate_ = stamp;
    loginTime_ = stamp;
    MakeSignature(stamp);
    logoutTime_.clear();
}

QString CUserInfo::GetSignatureFilePath() const {
    return QDir(platform::WorkstationFolder())
        .filePath(QStringLiteral("KVSignature%1.dat").arg(platform::EncodeNameForFileName(name_)));
}

int CUserInfo::SaveSignatureFile() {
    if (IsAdministrator())
        return 1;
    const QString path = GetSignatureFilePath();
    // Creates the workstation folder if it is missing, so the open below does not fail on a first
    // save.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written beside the old file and renamed into place: a crash never leaves half a signature.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Show(QStringLiteral("Error saving user signature."));
        return kSignatureNotWritable;
    }
    // An empty signature only raises a prompt; the file is still written, and it later reads back
    // as an empty file signature.
    if (signature_.isEmpty())
        Show(QStringLiteral("csSignatureLogin.GetLength() == 0"));
    const QByteArray bytes = signature_.toUtf8();
    // A short write and a failed commit both count as failure; in either case the file is not
    // committed.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        Show(QStringLiteral("Error saving user signature."));
        return kSignatureNotWritable;
    }
    return 1;
}

int CUserInfo::ReadSignatureFile(QString* text) {
    // Both outputs are cleared first, so every return leaves them empty rather than holding an
    // earlier signature.
    if (text)
        text->clear();
    fileSignature_.clear();
    const QString path = GetSignatureFilePath();
    // A missing file is success with an empty signature, as on the first login at this
    // workstation.
    if (!QFileInfo::exists(path))
        return 1;
    QFile file(path);
    if (!(platform::OpenForReading(file) == platform::ReadOpen::Ok)) {
        Show(QStringLiteral("Error retrieving user signature."));
        return kSignatureUnreadable;
    }
    // At most 64 KiB is read; the rest of a longer file is ignored.
    fileSignature_ = QString::fromUtf8(file.read(kMaxSignatureFileBytes));
    if (text)
        *text = fileSignature_;
    return 1;
}

bool CUserInfo::SignatureMatches() const {
    // An empty row signature means no login holds the account, so any workstation may log in.
    return IsAdministrator() || signature_.isEmpty() || SameTextIgnoringCase(signature_, fileSignature_);
}

int CUserInfo::RemoveSignatureFile() const {
    if (IsAdministrator())
        return 1;
    const QString path = GetSignatureFilePath();
    // Unlike ReadSignatureFile, a missing file counts as a failure here.
    if (!QFileInfo::exists(path)) {
        Show(QStringLiteral("Error locating user signature file ") + path);
        return kSignatureNotRemovable;
    }
    if (!QFile::remove(path)) {
        Show(QStringLiteral("Error removing user signature file ") + path);
        return kSignatureNotRemovable;
    }
    return 1;
}
