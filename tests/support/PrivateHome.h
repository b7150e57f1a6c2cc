#pragma once

#include <QTemporaryDir>

namespace testing_support {

// A home folder of the test program's own for the life of the object: HOME and the XDG
// configuration, data, cache and state folders point into a temporary folder, so that nothing a
// test does (Qt's file-dialog history, settings, the workstation folder) is written into the
// user's home or carried from one run into the next. Made in main() before the application object,
// which reads these folders when it starts.
class PrivateHome {
public:
    PrivateHome();
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    QString Path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
};

} // namespace testing_support
