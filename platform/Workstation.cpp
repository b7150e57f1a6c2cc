/*
 * Picks the workstation folder from an environment variable, else Qt's application local data
 * location. Turns names into text for file names by folding case and writing each UTF-8 byte other
 * than ASCII letters, digits, '-' and '_' as %XX, shortening long results with a SHA-256 digest.
 */
#include "platform/Workstation.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QStandardPaths>

namespace platform {
namespace {

// Room for a prefix and an extension within the 255 bytes of a file name.
constexpr int kMaxEncodedLength = 180;
constexpr int kKeptPrefixLength = 110;

bool IsKept(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

} // namespace

QString WorkstationFolder() {
    const QString set = qEnvironmentVariable("EXAMBRY_WORKSTATION_DIR");
    if (!set.isEmpty())
        return set;
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString EncodeNameForFileName(const QString& name) {
    const QByteArray utf8 = name.toCaseFolded().toUtf8();
    QByteArray encoded;
    for (const char c : utf8) {
        if (IsKept(c)) {
            encoded.append(c);
        } else {
            encoded.append('%');
            encoded.append(QByteArray(1, c).toHex().toUpper());
        }
    }
    if (encoded.size() > kMaxEncodedLength) {
        // Cut before a %XX group that the prefix would split.
        int cut = kKeptPrefixLength;
        const int percent = encoded.lastIndexOf('%', cut - 1);
        // A '%' at 108 or 109 would be split by a cut at 110, so the cut moves back to it; a '%'
        // at 107 ends its group at 109 and the cut stays.
        if (percent >= 0 && percent > cut - 3)
            cut = percent;
        const QByteArray digest = QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex();
        // At most 110 + 1 + 64 = 175 characters, which stays under kMaxEncodedLength.
        encoded = encoded.left(cut) + '~' + digest;
    }
    return QString::fromLatin1(encoded);
}

} // namespace platform
