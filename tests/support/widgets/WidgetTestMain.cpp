#include "tests/support/PrivateHome.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QApplication>
#include <gtest/gtest.h>

// The main() of the widget tests: a home folder of their own, a QApplication on the offscreen
// platform unless another is asked for, a watch on dialogs nobody answers, then every test.

namespace {

// Fails a test that leaves a scripted answer whose dialog never opened.
class UnansweredScripts : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { testing_support::FailUnansweredScripts(); }
};

} // namespace

int main(int argc, char** argv) {
    const testing_support::PrivateHome home;
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new UnansweredScripts);
    const testing_support::UnexpectedDialogWatch watch;
    return RUN_ALL_TESTS();
}
