#pragma once

#include "richtext/WSpell.h"

#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace spell_testing {

// Answers the spell checker's questions from a queue and records each finding with its
// suggestions; a finding nobody scripted an answer for fails the test and cancels the check.
class ScriptedSpellPrompter : public ISpellPrompter {
public:
    struct Asked {
        CSpellFinding finding;
        QStringList suggestions;
        bool canAdd = false;
    };

    void Answer(CSpellDecision::Kind kind, const QString& replacement = {}) {
        answers.push_back(CSpellDecision{kind, replacement});
    }

    CSpellDecision Ask(const CSpellFinding& finding, const QStringList& suggestions, bool canAdd) override {
        asked.push_back(Asked{finding, suggestions, canAdd});
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected finding: " << finding.word.toStdString();
            return CSpellDecision{CSpellDecision::kCancel, {}};
        }
        const CSpellDecision decision = answers.front();
        answers.pop_front();
        return decision;
    }
    bool EditOptions(CSpellOptions& options) override {
        options = editedOptions;
        ++optionRuns;
        return true;
    }
    void EditDictionaries(CSpellEngine&) override { ++dictionaryRuns; }

    // The words asked about, in order.
    QStringList AskedWords() const {
        QStringList words;
        for (const Asked& a : asked)
            words << a.finding.word;
        return words;
    }

    std::deque<CSpellDecision> answers;
    std::vector<Asked> asked;
    CSpellOptions editedOptions;
    int optionRuns = 0;
    int dictionaryRuns = 0;
};

} // namespace spell_testing
