/*
 * Builds each test version's text by driving one CRTFComposer per version over the plan's entries.
 * The composer writes into one string, which is cut off after each entry to make that entry's
 * unit. ComposeInOrder runs Compose for several plans on worker threads, each result delivered
 * through its own promise. The calling thread reads the futures by index, so `take` sees results
 * in plan order whichever finishes first.
 */
#include "richtext/rtf/VersionComposer.h"

#include "model/Instruction.h"
#include "model/Question.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "richtext/rtf/DocumentRenderer.h"
#include "richtext/rtf/FragmentCache.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <utility>

CVersionComposer::CVersionComposer(const CTest& test, const CCompositionSettings& settings,
                                   CFragmentCache& cache)
    : test_(test), settings_(settings), cache_(cache) {}

CComposedVersion CVersionComposer::Compose(CVersionPlan& plan) const {
    CComposedVersion out;
    QString current;
    const int mask = settings_.testSectionMask | kTestFlags;
    CRTFComposer composer;
    composer.SetOutput(&current);
    composer.SetFlags(mask);
    composer.SetFont(settings_.numberFontFace, settings_.numberFontSize);
    composer.SetForcedFont(settings_.forcedFont);
    composer.SetFragmentCache(&cache_);
    composer.SetMessageSink([&out](const QString& message) { out.messages << message; });
    composer.SetVersion(plan.version);
    composer.AppendDocumentHeader();
    // The version header brings its own separator line; without it, header lines alone still get
    // the separator and blank line.
    if ((mask & CRTFComposer::kVersionHeader) != 0) {
        composer.AppendVersionHeader(plan.version);
        composer.AppendSeparatorLine();
        composer.AppendBlankLine(0);
    } else if ((mask & CRTFComposer::kHeaderLines) != 0) {
        composer.AppendSeparatorLine();
        composer.AppendBlankLine(0);
    }

    int number = 1;
    bool breakNext = false; // the version opens with an instruction that begins a new page
    const auto count = plan.entries.size();
    for (std::size_t k = 1; k <= count; ++k) {
        CVersionEntry& at = plan.entries[k - 1];
        const CTestQuestion& entry = *at.entry;
        CComposedUnit unit;
        // A page-breaking instruction in first place marks the next entry's unit instead of its
        // own. For entries (page-break instruction, question), unit 2 gets pageBreak = sameVersion
        // = 1.
        if (breakNext) {
            unit.pageBreak = unit.sameVersion = 1;
            breakNext = false;
        }
        if (at.question) {
            composer.SetQuestion(at.question.get());
            composer.SetTestQuestion(&entry);
            composer.SetNumber(number);
            if ((mask & CRTFComposer::kHeaderLines) != 0) {
                composer.SetItemBankName(entry.GetItemBankName());
                composer.SetObjectiveName(entry.GetObjectiveName());
            }
            composer.SetKeywords(CRTFComposer::KeywordsOf(test_, entry));
            if (const CLevelLabels* levels = at.levels) {
                composer.SetLevelLabelReader([levels](CDifficultyDiscriminationLevels& read) {
                    read = levels->levels;
                    return levels->status;
                });
            } else {
                composer.SetLevelLabelReader({});
            }
            // The counter moves on by the entry's number count before composing, after SetNumber
            // has taken the current value. A question taking 3 numbers at 4 leaves the next one at
            // 7.
            number += entry.GetNumberCount();
            composer.ComposeQuestion();
            composer.SetQuestion(nullptr);
            // Print mode 1 puts lineSpacing - 1 blank lines after each question except the last: a
            // spacing of 3 gives 2 lines.
            if (settings_.testPrintMode == 1 && k != count)
                for (int line = 1; line < settings_.lineSpacing; ++line)
                    composer.AppendBlankLine(0);
            out.status = 1;
        } else if (at.instruction) {
            composer.ComposeInstruction(*at.instruction);
            if (at.instruction->IsBeginOnNewPage()) {
                if (k == 1)
                    breakNext = true;
                else
                    unit.pageBreak = unit.sameVersion = 1;
            }
        }
        // std::exchange hands this entry's text to the unit and empties the string the composer
        // keeps writing into, so each unit holds only its own entry.
        unit.text = std::exchange(current, QString());
        out.units.push_back(std::move(unit));
    }
    if ((mask & CRTFComposer::kVersionHeader) != 0)
        composer.AppendBlankLine(0);
    // Whatever is appended after the last entry becomes the tail, not part of a unit.
    out.tail = std::move(current);
    return out;
}

bool CVersionComposer::ComposeInOrder(std::vector<CVersionPlan>& plans,
                                      const std::function<bool(CComposedVersion&)>& take) const {
    const std::size_t count = plans.size();
    // hardware_concurrency may report 0, hence the max with 1. There are never more threads than
    // plans.
    const std::size_t threads =
        std::min<std::size_t>(count, std::max(1U, std::thread::hardware_concurrency()));
    if (threads <= 1) {
        for (CVersionPlan& plan : plans) {
            CComposedVersion composed = Compose(plan);
            if (!take(composed))
                return false;
        }
        return true;
    }

    std::vector<std::promise<CComposedVersion>> promises(count);
    std::vector<std::future<CComposedVersion>> results;
    results.reserve(count);
    for (auto& promise : promises)
        results.push_back(promise.get_future());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    const auto work = [&] {
        // The atomic increment hands each index to exactly one worker. stop is checked only
        // between plans, so a plan already started is finished.
        for (std::size_t i = next++; i < count && !stop; i = next++) {
            try {
                promises[i].set_value(Compose(plans[i]));
            } catch (...) {
                // The exception is stored in that plan's promise and rethrown by get() on the
                // calling thread.
                promises[i].set_exception(std::current_exception());
            }
        }
    };

    std::vector<std::jthread> workers;
    // Declared after the workers, so that it ends first: however this function is left, the
    // workers take no further plan and are joined before the plans and promises go.
    struct StopOnExit {
        std::atomic<bool>& stop;
        ~StopOnExit() { stop = true; }
    } stopOnExit{stop};
    for (std::size_t t = 0; t < threads; ++t)
        workers.emplace_back(work);
    for (std::size_t i = 0; i < count; ++i) {
        // Blocks until plan i is done, even when later plans finished earlier.
        CComposedVersion composed = results[i].get();
        // On false, the results of plans not yet taken are dropped.
        if (!take(composed))
            return false;
    }
    return true;
}
