#pragma once

#include <QString>

namespace platform {

// The folder private to this workstation and shared by its users (login signatures, the online
// test program's settings file): $EXAMBRY_WORKSTATION_DIR when set, else the application's local
// data folder. It is never the shared data folder. The folder may not exist yet.
QString WorkstationFolder();

// A name turned into text that is safe inside a file name: letters are folded to one case (names
// compare without regard to case), ASCII letters, digits, '-' and '_' are kept, and every other
// byte of the UTF-8 text is written as %XX. The result holds no separator and no dot, so it can
// never leave the folder, and different names give different texts. A name whose encoding would
// be too long for a file name keeps its first part followed by "~" and a SHA-256 digest of the
// whole name.
QString EncodeNameForFileName(const QString& name);

} // namespace platform
