#pragma once

#include "online/ServiceCredentials.h"
#include "online/SoapResponse.h"

#include <QString>
#include <QStringList>
#include <functional>

class CBankSystem;
class CRtfToTextConverter;
class CTest;
class CTestExportChecker;

namespace LessonHarbor {

class IItemBankImportView;

// What the service commands need of the user interface.
class IOnlineCommandUi {
public:
    virtual ~IOnlineCommandUi() = default;

    // The login dialog on the record; its OK keeps the typed values in the record and closes only
    // once CheckServiceLogin (run through RunServiceCall) accepts them. IDOK or IDCANCEL.
    virtual int RunLoginDialog(ServiceCredentials& login) = 0;
    // The choice dialog: the entries shown sorted under the title with the label; `chosen` is the
    // starting position and, after OK, the chosen entry's position in `entries`. IDOK or IDCANCEL.
    virtual int RunChoiceDialog(const QStringList& entries, const QString& title, const QString& label,
                                int& chosen) = 0;
    // Runs the call off the user-interface thread while a progress window shows the text and
    // offers Cancel; returns when the call has ended. False when the user cancelled (the call's
    // post was then broken off).
    virtual bool RunServiceCall(const QString& text, const std::function<void()>& call) = 0;
};

// Result codes of the commands.
inline constexpr int kCommandDone = 1;
inline constexpr int kCommandCancelled = 2;
inline constexpr int kCommandFailed = 11000;
inline constexpr int kNoCourses = 11001;
inline constexpr int kNoQuizzes = 11018;

inline const QString kExportErrorCaption = QStringLiteral("Error Exporting Test");
inline const QString kLoginFailedCaption = QStringLiteral("Login Failed.");

// A box with the text, captioned "Error Exporting Test", with the warning icon; IDOK.
int ShowExportError(const QString& text);
// The summary of the checker's problems: the head line, then at most 10 problem texts, those of
// the test first, each followed by a line break.
QString ExportProblemSummary(const CTestExportChecker& checker);
// The report of an unsuccessful call: its code and text, and the corrective action when the
// result has a detail.
QString ServiceFailureText(const SoapResponse& result);
// The message of a refused login; empty when the call succeeded.
QString LoginFailureText(const SoapResponse& result);
// True when the service address names the Summit Review service.
bool IsSummitService(const ServiceCredentials& login);

// The login dialog's check: "" when the service accepted the login, else the message for the
// "Login Failed." box (an address that is not https is refused before anything is sent).
QString CheckServiceLogin(const ServiceCredentials& login);

// File > Export > Lesson Harbor: sends the test as a quiz to a course of the service account.
int ExportTestToLessonHarbor(IOnlineCommandUi& ui, CBankSystem& system, const CRtfToTextConverter& converter,
                             CTest& test, ServiceCredentials& login);
// File > Import > Lesson Harbor: imports a quiz of the service account as a new item bank.
int ImportQuizFromLessonHarbor(IOnlineCommandUi& ui, CBankSystem& system,
                               const CRtfToTextConverter& converter, IItemBankImportView& view,
                               ServiceCredentials& login);

} // namespace LessonHarbor
