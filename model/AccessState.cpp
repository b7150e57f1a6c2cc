/*
 * Maps an access-state value to its two-letter display prefix; kNoAccess and unknown values give
 * "XX".
 */
#include "model/AccessState.h"

QString AccessStatePrefix(int accessState) {
    switch (accessState) {
    case kPublicAccess:
        return QStringLiteral("PB");
    case kPrimaryAccess:
        return QStringLiteral("PR");
    case kSecondaryAccess:
        return QStringLiteral("SE");
    default:
        return QStringLiteral("XX");
    }
}
