/*
 * Tests that the service accessors reach fakes installed for a scope and return to the system
 * services afterwards. It also checks that the scripted fake prompt answers its queued
 * expectations in order and records each box's text, caption, kind, icon and default button. The
 * fake fails the test on a prompt nobody queued, on a prompt of the wrong kind, or on an
 * expectation left unshown. Last, it checks that DeferredPrompt holds boxes back until released,
 * declines questions, and folds many held boxes into a count and a list. Each test builds its own
 * FakeServices so that no records or expectations carry over between tests.
 */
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
    // Taken before any fake is installed, so the last check proves that the scope put the system
    // clock back.
    IClock* systemClock = &Clock();
    {
        FakeServices fakes;
        EXPECT_EQ(&Clock(), &fakes.clock);
        // The fake sums requested sleeps instead of waiting, so 2000 then 500 gives 2500 with no
        // real time passing.
        Delay().Sleep(2000);
        Delay().Sleep(500);
        EXPECT_EQ(fakes.delay.totalMilliseconds, 2500);
        {
            // Progress stays visible only for the lifetime of this object, which is why the check
            // after the block finds it hidden.
            ProgressScope progress("Generating Test \"T\"...");
            EXPECT_TRUE(fakes.progress.visible);
        }
        EXPECT_FALSE(fakes.progress.visible);
        // The answer must be queued before the call; the record still keeps the caller's default
        // button, IDNO, though the scripted IDYES is returned.
        fakes.prompt.ExpectYesNo(IDYES);
        EXPECT_EQ(Prompt().YesNo("Retry?", IDNO), IDYES);
        EXPECT_EQ(fakes.prompt.Records().at(0).defaultButton, IDNO);
    }
    EXPECT_EQ(&Clock(), systemClock);
}

TEST(Services, ScriptedPromptAnswersInOrderAndRecordsTexts) {
    FakeServices fakes;
    // Queued answers are used first in, first out, and each must match the kind of the call that
    // takes it.
    fakes.prompt.Expect(PromptKind::YesYesToAllNoCancel, IDYESTOALL);
    fakes.prompt.Expect(PromptKind::RetryCancel, IDCANCEL);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(Prompt().YesYesToAllNoCancel("Replace?"), IDYESTOALL);
    EXPECT_EQ(Prompt().RetryCancel("Locked"), IDCANCEL);
    EXPECT_EQ(Prompt().Ok("Done"), IDOK);
    EXPECT_EQ(fakes.prompt.Texts(), (QStringList{"Replace?", "Locked", "Done"}));
}

// Every kind of prompt is captioned "ExambryWIN" unless the caller gives its message's caption, and
// the scripted prompt records which.
TEST(Services, ScriptedPromptRecordsTheCaption) {
    const QString own = QStringLiteral("Quorvel Online");
    struct Case {
        PromptKind kind;
        int answer;
        int (*byDefault)(IPrompt&);
        int (*withCaption)(IPrompt&, const QString&);
    } cases[] = {
        {PromptKind::Ok, IDOK, [](IPrompt& p) { return p.Ok("Sent"); },
         [](IPrompt& p, const QString& c) { return p.Ok("Sent", PromptIcon::Information, c); }},
        {PromptKind::YesNo, IDYES, [](IPrompt& p) { return p.YesNo("Send?"); },
         [](IPrompt& p, const QString& c) { return p.YesNo("Send?", IDNO, PromptIcon::Question, c); }},
        {PromptKind::YesNoCancel, IDNO, [](IPrompt& p) { return p.YesNoCancel("Save?"); },
         [](IPrompt& p, const QString& c) { return p.YesNoCancel("Save?", IDYES, PromptIcon::Warning, c); }},
        {PromptKind::YesYesToAllNoCancel, IDYESTOALL,
         [](IPrompt& p) { return p.YesYesToAllNoCancel("Replace?"); },
         [](IPrompt& p, const QString& c) { return p.YesYesToAllNoCancel("Replace?", c); }},
        {PromptKind::RetryCancel, IDRETRY, [](IPrompt& p) { return p.RetryCancel("Locked"); },
         [](IPrompt& p, const QString& c) { return p.RetryCancel("Locked", PromptIcon::Error, c); }},
    };
    // A fresh FakeServices per case starts the records empty; two answers are queued because each
    // case makes two calls.
    for (const Case& c : cases) {
        FakeServices fakes;
        fakes.prompt.Expect(c.kind, c.answer);
        fakes.prompt.Expect(c.kind, c.answer);
        EXPECT_EQ(c.byDefault(Prompt()), c.answer);
        EXPECT_EQ(c.withCaption(Prompt(), own), c.answer);
        const auto& records = fakes.prompt.Records();
        ASSERT_EQ(records.size(), 2u);
        // The call without a caption gets the default one, and the call given a caption keeps it.
        EXPECT_EQ(records[0].caption, "ExambryWIN");
        EXPECT_EQ(records[1].caption, own);
        EXPECT_EQ(records[1].kind, c.kind);
    }
}

TEST(Services, UnexpectedPromptFailsTheTest) {
    // EXPECT_NONFATAL_FAILURE needs exactly one nonfatal failure with that text; the inner check
    // must therefore pass, so an unexpected Yes/No prompt returns IDNO.
    EXPECT_NONFATAL_FAILURE(
        {
            FakePrompt prompt;
            ScopedServices scope({&prompt});
            EXPECT_EQ(Prompt().YesNo("Delete?", IDYES), IDNO);
        },
        "unexpected Yes/No prompt: Delete?");
    // Here an OK box is queued but a Yes/No prompt is shown, so the kind mismatch is the failure.
    EXPECT_NONFATAL_FAILURE(
        {
            FakePrompt prompt;
            prompt.ExpectOk();
            ScopedServices scope({&prompt});
            Prompt().YesNo("Delete?", IDYES);
        },
        "expected a OK prompt");
    // No prompt is shown at all; the failure comes when the FakePrompt is destroyed with an
    // expectation still queued.
    EXPECT_NONFATAL_FAILURE(
        {
            FakePrompt prompt;
            prompt.ExpectOk();
        },
        "never shown");
}

// Three OK answers cover "Renamed", "Inner" and "After", the only boxes that ever reach the fake.
TEST(Services, DeferredPromptHoldsBoxesBackAndAsksNothing) {
    FakeServices fakes;
    fakes.prompt.ExpectOk();
    fakes.prompt.ExpectOk();
    fakes.prompt.ExpectOk();
    {
        // While held is alive it takes the place of the prompt service, so nothing below reaches
        // the fake until Release.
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
            // Releasing the inner holder passes its one box to the outer holder, not to the user;
            // it declined nothing because it took only an OK box.
            inner.Release();
            EXPECT_EQ(inner.DeclinedQuestions(), 0);
        }
        // Five calls so far and none has reached the fake.
        EXPECT_TRUE(fakes.prompt.Records().empty());
        // The four questions above count as declined; the OK boxes do not.
        EXPECT_EQ(held.DeclinedQuestions(), 4);
        held.Release();
        // On release the held boxes are shown in the order they were made, the nested one
        // included, each keeping its icon.
        EXPECT_EQ(fakes.prompt.Texts(), (QStringList{"Renamed", "Inner"}));
        EXPECT_EQ(fakes.prompt.Records().at(1).icon, PromptIcon::Error);
        // Released: boxes go straight to the user again.
        Prompt().Ok("After");
    }
    // The box made after Release went straight through, giving the third record.
    EXPECT_EQ(fakes.prompt.Texts().size(), 3);
}

// The boxes held back by a long piece of work are shown one by one while they are few; many (every
// question of an appended item bank renamed because another workstation took the names) come as
// one box saying how many, then one box listing them all under the gravest of their icons.
TEST(Services, ManyHeldBoxesComeAsACountThenOneList) {
    // Up to three held boxes are shown one by one; with four or more, only two boxes are shown.
    const struct {
        int held;
        int boxesShown;
    } cases[] = {{1, 1}, {3, 3}, {4, 2}, {500, 2}};
    for (const auto& c : cases) {
        FakeServices fakes;
        // Lets any number of OK boxes through without queueing one per box.
        fakes.prompt.AllowOkBoxes();
        QStringList texts;
        {
            DeferredPrompt held;
            for (int i = 1; i <= c.held; ++i) {
                texts << QStringLiteral("The question name already exists,\nso Exambry changed it to "
                                        "\"Question %1-a\".")
                             .arg(i);
                // Only the second box gets the Error icon, so the combined list box must take
                // Error over the Warning boxes around it.
                Prompt().Ok(texts.back(), i == 2 ? PromptIcon::Error : PromptIcon::Warning);
            }
        }
        const QStringList shown = fakes.prompt.Texts();
        ASSERT_EQ(shown.size(), c.boxesShown) << c.held;
        // Few enough boxes: each one is shown unchanged and in order.
        if (c.boxesShown == c.held) {
            EXPECT_EQ(shown, texts) << c.held;
            continue;
        }
        // The first box begins with the number held, for example "500 messages".
        EXPECT_TRUE(shown.at(0).startsWith(QStringLiteral("%1 messages").arg(c.held))) << c.held;
        // The second box is every held text joined by newlines, in the order they were made.
        EXPECT_EQ(shown.at(1), texts.join(u'\n')) << c.held;
        EXPECT_EQ(fakes.prompt.Records().at(1).icon, PromptIcon::Error) << c.held;
    }
}

} // namespace
