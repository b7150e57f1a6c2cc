#include "model/AccessState.h"

QString AccessStatePrefix(int accessState) {
    switch (accessState) {
    case 0:
        return QStringLiteral("PB");
    case 1:
        return QStringLiteral("PR");
    case 2:
        return QStringLiteral("SE");
    default:
        return QStringLiteral("XX");
    }
}
