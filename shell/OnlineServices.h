#pragma once

#include "online/OnlineCommands.h"
#include "online/ServiceCredentials.h"

#include <QString>
#include <QStringList>
#include <functional>

class CBankSystem;
class CFontResources;
class CTest;
class CViewTreeItemBank;
class QWidget;

// The online service's side of the user interface: the login and choice dialogs, and every
// service call run on a thread of its own behind a progress window with Cancel.
class COnlineCommandUi final : public LessonHarbor::IOnlineCommandUi {
public:
    // The object name of the progress window of a call.
    inline static const QString kProgressName = QStringLiteral("dlgServiceCall");

    explicit COnlineCommandUi(QWidget* parent) : parent_(parent) {}

    int RunLoginDialog(LessonHarbor::ServiceCredentials& login) override;
    int RunChoiceDialog(const QStringList& entries, const QString& title, const QString& label,
                        int& chosen) override;
    bool RunServiceCall(const QString& text, const std::function<void()>& call) override;

private:
    QWidget* parent_;
};

// The two commands of the online service, with the service login that lasts until the user logs
// out: the password typed into the login dialog is kept here, in memory only.
class COnlineServices {
public:
    COnlineServices(QWidget* frame, CBankSystem& system, const CFontResources& registry)
        : frame_(frame), system_(system), registry_(registry) {}

    // File > Export > Lesson Harbor: the open test, or the message that there is none.
    int ExportTest(CTest* test);
    // File > Import > Lesson Harbor: the chosen quiz as a new item bank of the tree.
    int ImportQuiz(CViewTreeItemBank& tree);

    const LessonHarbor::ServiceCredentials& GetLogin() const { return login_; }
    LessonHarbor::ServiceCredentials& GetLogin() { return login_; }
    // Log Out: the next user does not find this user's service login.
    void ForgetLogin() { login_.Forget(); }

private:
    QWidget* frame_;
    CBankSystem& system_;
    const CFontResources& registry_;
    LessonHarbor::ServiceCredentials login_;
};
