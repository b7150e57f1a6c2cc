/*
 * Runs the two Lesson Harbor commands and supplies the dialogs and threaded calls they ask for.
 * Each command builds a COnlineCommandUi on the main window and an RTF converter from the font
 * registry, and hands them, with the system and the kept login, to the online command functions. A
 * service call runs on a ServiceCallThread while a local event loop keeps the progress window
 * live; the thread's finish quits the loop, and Cancel asks the thread to stop.
 */
#include "shell/OnlineServices.h"

#include "dialogs/SelectQuizDlg.h"
#include "dialogs/ServiceLoginDlg.h"
#include "model/ui/FontResources.h"
#include "online/RtfToTextConverter.h"
#include "online/ServiceCallThread.h"
#include "online/ServiceSettings.h"
#include "platform/Prompt.h"
#include "platform/Services.h"
#include "shell/TreeImportViews.h"
#include "system/BankSystem.h"

#include <QEventLoop>
#include <QProgressDialog>

using namespace LessonHarbor;

namespace {

// Without a font list the converter falls back to Times New Roman at 12.
CRtfToTextConverter ConverterOf(const CFontResources& registry) {
    const CFontList* fonts = registry.GetFontList();
    return fonts ? CRtfToTextConverter(fonts->GetDefaultFontName(), fonts->GetDefaultFontSize())
                 : CRtfToTextConverter(QStringLiteral("Times New Roman"), 12);
}

} // namespace

int COnlineCommandUi::RunLoginDialog(ServiceCredentials& login) {
    CServiceLoginForm form(login.GetUserName(), login.GetPassword(), login.GetServiceAddress(),
                           DefaultServiceEndpoint(), ServiceSiteAddress());
    form.SetAddressCheck(&CheckServiceUrl);
    // Each check uses a separate credentials object with the typed address as both addresses, so
    // login changes only after the dialog closes; a cancelled call fails with no message, and an
    // empty refusal means success.
    form.SetLoginCheck([this](const QString& userName, const QString& password, const QString& address) {
        const ServiceCredentials trial(userName, password, address, address);
        QString refusal;
        if (!RunServiceCall(QStringLiteral("Logging in to %1").arg(address),
                            [&] { refusal = CheckServiceLogin(trial); }))
            return CServiceLoginForm::LoginOutcome{false, QString()};
        return CServiceLoginForm::LoginOutcome{refusal.isEmpty(), refusal};
    });
    CServiceLoginDlg dialog(form, parent_);
    const int result = dialog.exec();
    // User name and password are kept even when the dialog is cancelled; the addresses change only
    // when it is accepted.
    login.SetUserName(form.GetUserName());
    login.SetPassword(form.GetPassword());
    if (result != QDialog::Accepted)
        return platform::IDCANCEL;
    login.SetServiceAddress(form.GetAddress());
    login.SetCallAddress(form.GetAddress());
    return platform::IDOK;
}

int COnlineCommandUi::RunChoiceDialog(const QStringList& entries, const QString& title, const QString& label,
                                      int& chosen) {
    // chosen is the starting selection and stays as it was on cancel.
    CSelectQuizForm form(entries, chosen);
    CSelectQuizDlg dialog(form, title, label, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return platform::IDCANCEL;
    chosen = form.GetChosen();
    return platform::IDOK;
}

bool COnlineCommandUi::RunServiceCall(const QString& text, const std::function<void()>& call) {
    // A range of 0 to 0 shows a busy bar; a minimum duration of 0 shows it at once, and with no
    // auto close or reset it stays up until hidden below.
    QProgressDialog progress(text, QStringLiteral("Cancel"), 0, 0, parent_);
    progress.setObjectName(kProgressName);
    progress.setWindowTitle(platform::kPromptCaption);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QEventLoop loop;
    ServiceCallThread thread(
        call, [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&thread] { thread.Cancel(); });
    if (!thread.IsFinished()) {
        progress.show();
        loop.exec();
    }
    // The thread is joined and the window hidden before RethrowFailure, so neither is left behind
    // if it throws.
    thread.Join();
    progress.hide();
    thread.RethrowFailure();
    return !thread.IsCancelled();
}

int COnlineServices::ExportTest(CTest* test) {
    // With no test, a warning is shown and no login or service call is made.
    if (!test) {
        platform::Prompt().Ok(QStringLiteral("Select a test to export"), platform::PromptIcon::Warning,
                              QStringLiteral("Export to Lesson Harbor"));
        return kCommandCancelled;
    }
    COnlineCommandUi ui(frame_);
    return ExportTestToLessonHarbor(ui, system_, ConverterOf(registry_), *test, login_);
}

int COnlineServices::ImportQuiz(CViewTreeItemBank& tree) {
    COnlineCommandUi ui(frame_);
    // The quiz becomes an item bank through the tree's own creation, under the same name rules as
    // an item bank imported from a file. An item-bank import makes no test, so the test question
    // list is not needed.
    CTreeImportViews view(tree, system_, nullptr);
    return ImportQuizFromLessonHarbor(ui, system_, ConverterOf(registry_), view, login_);
}
