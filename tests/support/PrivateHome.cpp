/*
 * Creates a unique temporary folder and points HOME and four XDG folder variables at folders
 * inside it, aborting the process when any of them cannot be made.
 */
#include "tests/support/PrivateHome.h"

#include <QDir>
#include <cstdio>
#include <cstdlib>

namespace testing_support {

PrivateHome::PrivateHome() : folder_(QDir::tempPath() + QStringLiteral("/exambry-test-home-XXXXXX")) {
    if (!folder_.isValid()) {
        std::fprintf(stderr, "No temporary home folder could be made: %s\n",
                     qPrintable(folder_.errorString()));
        std::abort();
    }
    const QDir home(folder_.path());
    // mkpath makes the folder with its parents (HOME's "." is the temporary folder itself) before
    // the variable gets its full native path.
    const auto point = [&home](const char* variable, const QString& relative) {
        if (!home.mkpath(relative)) {
            std::fprintf(stderr, "No folder %s could be made in the temporary home\n", qPrintable(relative));
            std::abort();
        }
        qputenv(variable, QFile::encodeName(home.filePath(relative)));
    };
    point("HOME", QStringLiteral("."));
    point("XDG_CONFIG_HOME", QStringLiteral(".config"));
    point("XDG_DATA_HOME", QStringLiteral(".local/share"));
    point("XDG_STATE_HOME", QStringLiteral(".local/state"));
    point("XDG_CACHE_HOME", QStringLiteral(".cache"));
}

} // namespace testing_support
