#include "platform/Services.h"

#include "platform/DeferredPrompt.h"
#include "tests/support/FakeServices.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::FakePrompt;
using testing_support::FakeServices;

namespace {

TEST(Services, FakesAreInstalledForTheirScopeOnly) {
    IClock* systemClock = &Clock();
    {
        FakeServices fakes;
        EXPECT_EQ(&Clock(), &fakes.clock);
        Delay().Sleep(2000);
        Delay().Sleep(500);
        EXPECT_EQ(fakes.delay.totalMilliseconds, 2500);
        {
            ProgressScope progress("Generating Test \"T\"...");
            EXPECT_TRUE(fakes.progress.visible);
        }
        EXPECT_FALSE(fakes.progress.visible);
        fakes.prompt.ExpectYesNo(IDYES);
        EXPECT_EQ(Prompt().YesNo("Retry?", IDNO), IDYES);
        EXPECT_EQ(fakes.prompt.Records().at(0).defaultButton, IDNO);
    }
    EXPECT_EQ(&Clock(), systemClock);
}

TEST(Services, ScriptedPromptAnswersInOrderAndRecordsTexts) {
    FakeServices fakes;
    fakes.prompt.Expect(PromptKind::YesYesToAllNoCancel, IDYESTOALL);
    fakes.prompt.Expect(PromptKind::RetryCancel, IDCANCEL);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(Prompt().YesYesToAllNoCancel("Replace?"), IDYESTOALL);
    EXPECT_EQ(Prompt().RetryCancel("Locked"), IDCANCEL);
    EXPECT_EQ(Prompt().Ok("Done"), IDOK);
    EXPECT_EQ(fakes.prompt.Texts(), (QStringList{"Replace?", "Locked", "Done"}));
}

TEST(Services, UnexpectedPromptFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            FakePrompt prompt;
            ScopedServices scope({&prompt});
            EXPECT_EQ(Prompt().YesNo("Delete?", IDYES), IDNO);
        },
        "unexpected Yes/No prompt: Delete?");
    EXPECT_NONFATAL_FAILURE(
        {
            FakePrompt prompt;
            prompt.ExpectOk();
            ScopedServices scope({&prompt});
            Prompt().YesNo("Delete?", IDYES);
        },
        "expected a OK prompt");
    EXPECT_NONFATAL_FAILURE(
        {
            FakePrompt prompt;
            prompt.ExpectOk();
        },
        "never shown");
}

TEST(Services, DeferredPromptHoldsBoxesBackAndAsksNothing) {
    FakeServices fakes;
    fakes.prompt.ExpectOk();
    fakes.prompt.ExpectOk();
    fakes.prompt.ExpectOk();
    {
        DeferredPrompt held;
        EXPECT_EQ(Prompt().Ok("Renamed", PromptIcon::Warning), IDOK);
        // Questions take the answer that changes nothing, unseen.
        EXPECT_EQ(Prompt().YesNo("Retry?", IDYES), IDNO);
        EXPECT_EQ(Prompt().YesNoCancel("Save?", IDYES), IDCANCEL);
        EXPECT_EQ(Prompt().YesYesToAllNoCancel("Replace?"), IDCANCEL);
        EXPECT_EQ(Prompt().RetryCancel("Locked"), IDCANCEL);
        {
            // A nested one hands its boxes to the outer one.
            DeferredPrompt inner;
            Prompt().Ok("Inner", PromptIcon::Error);
            inner.Release();
            EXPECT_EQ(inner.DeclinedQuestions(), 0);
        }
        EXPECT_TRUE(fakes.prompt.Records().empty());
        EXPECT_EQ(held.DeclinedQuestions(), 4);
        held.Release();
        EXPECT_EQ(fakes.prompt.Texts(), (QStringList{"Renamed", "Inner"}));
        EXPECT_EQ(fakes.prompt.Records().at(1).icon, PromptIcon::Error);
        // Released: boxes go straight to the user again.
        Prompt().Ok("After");
    }
    EXPECT_EQ(fakes.prompt.Texts().size(), 3);
}

} // namespace
