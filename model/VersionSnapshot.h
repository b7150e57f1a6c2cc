/*
 * Captures a test's version count, both scramble flags, the displayed version and the validity
 * flag, and for each question entry its version positions, version answers, answer orders and
 * matching rows. Restore writes all of these back onto the same test and the same entry objects.
 * The snapshot keeps raw pointers to the entries, so those question objects must still be alive
 * when Restore runs. Entries added to the list after the snapshot was taken are left as they are.
 */
#pragma once

#include "model/MatchingRows.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"

#include <QString>
#include <array>
#include <vector>

// A test's generation state and every entry's version slots, taken before new versions are drawn
// and put back when they could not be written, so that memory agrees with the file again.
class CVersionSnapshot {
public:
    // The scramble flags are kept as 0 or 1 and handed back to the setters in that form.
    explicit CVersionSnapshot(const CTest& test)
        : count_(test.GetVersionCount()), questions_(test.AreQuestionsScrambled() ? 1 : 0),
          answers_(test.AreAnswersScrambled() ? 1 : 0), displayed_(test.GetCurrentVersion()),
          valid_(test.GetVersionsValid()) {
        const CTestQuestionList& list = test.GetTestQuestions();
        for (int i = 0; i < list.GetSize(); ++i) {
            CTestQuestion* entry = list.GetAt(i);
            Slots saved{entry, {}, {}, entry->GetAnswerOrders(), entry->Rows()};
            for (int version = 0; version < CTestQuestion::kVersionCount; ++version)
                saved.positions[static_cast<std::size_t>(version)] = entry->GetVersionPosition(version);
            // Answers also cover version -1, so the array has one extra slot and is indexed by
            // version + 1: version -1 goes to index 0 and version 0 to index 1.
            for (int version = -1; version < CTestQuestion::kVersionCount; ++version)
                saved.answers[static_cast<std::size_t>(version + 1)] = entry->GetVersionAnswer(version);
            entries_.push_back(std::move(saved));
        }
    }

    void Restore(CTest& test) const {
        test.SetVersionCount(count_);
        test.SetQuestionsScrambled(questions_);
        test.SetAnswersScrambled(answers_);
        test.SetCurrentVersion(displayed_);
        test.SetVersionsValid(valid_);
        for (const Slots& saved : entries_) {
            for (int version = 0; version < CTestQuestion::kVersionCount; ++version)
                saved.entry->SetVersionPosition(version, saved.positions[static_cast<std::size_t>(version)]);
            for (int version = -1; version < CTestQuestion::kVersionCount; ++version)
                saved.entry->SetVersionAnswer(version, saved.answers[static_cast<std::size_t>(version + 1)]);
            saved.entry->SetAnswerOrders(saved.orders);
            // Rows() is assigned through, so it yields a reference into the entry, and the entry's
            // whole set of matching rows is replaced.
            saved.entry->Rows() = saved.rows;
        }
    }

private:
    struct Slots {
        CTestQuestion* entry;
        std::array<int, CTestQuestion::kVersionCount> positions;
        std::array<int, CTestQuestion::kVersionCount + 1> answers;
        QString orders;
        CMatchingRows rows;
    };
    int count_;
    int questions_;
    int answers_;
    int displayed_;
    int valid_;
    std::vector<Slots> entries_;
};
