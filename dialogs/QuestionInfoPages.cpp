/*
 * Builds the question editor's four non-answer page builders, each a lambda that creates its page
 * with the context and parent the sheet passes in; only the Score builder uses editable.
 */
#include "dialogs/QuestionInfoPages.h"

#include "dialogs/ItemAnalysisPage.h"
#include "dialogs/KeywordPage.h"
#include "dialogs/ResponseFrequencyPage.h"
#include "dialogs/ScorePage.h"

QuestionPageFactories MakeQuestionInfoPageFactories(bool editable) {
    QuestionPageFactories factories;
    factories.score = [editable](const QuestionPageContext& context, QWidget* parent) {
        // The explicit conversion to the base pointer gives every lambda the return type that
        // QuestionPageFactory expects.
        return std::unique_ptr<IQuestionPage>(std::make_unique<CScorePage>(context, editable, parent));
    };
    factories.keyword = [](const QuestionPageContext& context, QWidget* parent) {
        return std::unique_ptr<IQuestionPage>(std::make_unique<CKeywordPage>(context, parent));
    };
    factories.itemAnalysis = [](const QuestionPageContext& context, QWidget* parent) {
        return std::unique_ptr<IQuestionPage>(std::make_unique<CItemAnalysisPage>(context, parent));
    };
    factories.responseFrequency = [](const QuestionPageContext& context, QWidget* parent) {
        return std::unique_ptr<IQuestionPage>(std::make_unique<CResponseFrequencyPage>(context, parent));
    };
    return factories;
}
