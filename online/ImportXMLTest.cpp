/*
 * Imports a parsed test package into the current user's bank. It brings in the package's
 * instructions, an optional item bank with its keyword labels and objectives, each objective's
 * questions, and a test. ImportTestPackage finds the package element, runs ImportPackage and
 * reports exceptions in a box. ImportPackage walks the instructions through ImportInstruction and
 * StoreInstruction, then the item bank through ImportItemBank, ImportObjective, BuildQuestion and
 * SetQuestionKeywords. Each step returns 1 on success, except that the item bank steps return
 * kItemBankImported. Most steps show their own error box through Tell. A failure sets the caller's
 * flag rather than stopping the later instructions.
 */
#include "online/ImportXMLTest.h"

#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "interchange/PackageValidation.h"
#include "interchange/XmlException.h"
#include "interchange/XmlHelpers.h"
#include "model/AccessState.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/KeywordPack.h"
#include "model/Question.h"
#include "model/QuestionParts.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "model/UserInfo.h"
#include "online/QuizQuestion.h"
#include "online/TestQuizTranslation.h"
#include "platform/Prompt.h"
#include "platform/Services.h"
#include "system/BankSystem.h"

#include <algorithm>
#include <stdexcept>

using namespace XmlStuff;
using LessonHarbor::AnswerLettersToSet;
using LessonHarbor::ParseAndOr;
using LessonHarbor::QuizTypeToQuestionType;

namespace {

// Imported instruction names are cut to this many characters.
constexpr int kInstructionNameLength = 20;
constexpr int kKeywordCategories = 8;
constexpr int kTrueFalseChoices = 2;
constexpr int kAllFieldGroups = 7;
// Secondary user slots are numbered 1 to this value and are all left empty (-1).
constexpr int kSecondaryUserSlots = 5;

// Lets a caller show a message and return a status in one statement, as in return Tell(text,
// kFailed).
int Tell(const QString& text, int status) {
    platform::Prompt().Ok(text);
    return status;
}

QString DomErrorText(const XmlDomError& error) {
    // The description is appended after a space only when it is not empty.
    return error.Description().isEmpty() ? error.Message() : error.Message() + u' ' + error.Description();
}

} // namespace

CImportXMLTest::CImportXMLTest(CBankSystem* system, IPackageImportViews& views)
    : CTestImporter(system, nullptr), views_(&views) {}

CImportXMLTest::~CImportXMLTest() = default;

// Trims the text and turns every apostrophe and vertical bar into a space. For example, " O'Neil|B
// " becomes "O Neil B".
QString CImportXMLTest::CleanImportedName(const QString& text) {
    QString name = text.trimmed();
    name.replace(u'\'', u' ');
    name.replace(u'|', u' ');
    return name;
}

int CImportXMLTest::ImportTestPackage(const XmlDocument& document) {
    const CUserInfo* user = GetSystem()->GetCurrentUser();
    // With no current user, or with an administrator logged in, the import is refused without any
    // message.
    if (!user || user->IsAdministrator())
        return kFailed;
    try {
        const XmlNode element = SelectNamespacedNode(document);
        if (element.IsNull())
            return Tell(QStringLiteral("No test_package element found in XML for importing."), kFailed);
        TestPackage package;
        package.FromXmlNode(element);

        bool failed = false;
        const int status = ImportPackage(package, failed);
        // The main window is raised and the preview refreshed whether or not a step failed.
        BringMainWindowToFront();
        views_->UpdateQuickPreview();
        // Only an import in which every step succeeded is reported complete.
        if (failed)
            return kFailed;
        // The box reports completion, and the status of the package's last step is returned.
        platform::Prompt().Ok(kImportCompleteText);
        return status;
    } catch (const XmlException& error) {
        platform::Prompt().Ok(QString::fromUtf8(error.what()), platform::PromptIcon::None);
    } catch (const XmlDomError& error) {
        ShowMessageText(DomErrorText(error));
    } catch (const std::exception& error) {
        platform::Prompt().Ok(QString::fromUtf8(error.what()), platform::PromptIcon::None);
    }
    return kFailed;
}

int CImportXMLTest::ImportPackage(const TestPackage& package, bool& failed) {
    // The result is the status of the last step that ran, and it stays kFailed when no step ran.
    int status = kFailed;
    CInstruction* lastInstruction = nullptr;
    for (const Ptr<PackageInstruction>& source : package.GetInstructions()) {
        // The instruction is copied so that its name can be cleaned and shortened without changing
        // the package.
        PackageInstruction cleaned = *source;
        cleaned.SetName(CleanImportedName(source->GetName()).left(kInstructionNameLength));
        CInstruction* instruction = nullptr;
        status = ImportInstruction(package, cleaned, instruction);
        // Whether it was found or newly stored, the last instruction that resolved is the one
        // attached to the test.
        if (instruction)
            lastInstruction = instruction;
        // A failed instruction does not stop the others.
        failed = failed || status != 1;
    }

    const Ptr<PackageTest>& test = package.GetTest();
    if (const Ptr<PackageItemBank>& source = package.GetItemBank()) {
        // Only the name, description, objectives and keyword labels are carried into the cleaned
        // item bank.
        PackageItemBank cleaned;
        cleaned.SetName(CleanImportedName(source->GetName()));
        cleaned.SetDescription(source->GetDescription());
        cleaned.GetObjectives() = source->GetObjectives();
        cleaned.GetKeywordLabels() = source->GetKeywordLabels();
        CItemBank* itemBank = nullptr;
        status = ImportItemBank(cleaned, itemBank);
        // Success here is kItemBankImported, not 1.
        if (status != kItemBankImported)
            failed = true;
        // A test is made only from an item bank whose questions were all stored: one naming
        // questions that never were would be no test of the package.
        if (test && itemBank && !failed) {
            status = CreateTestFromImport(*views_, itemBank, lastInstruction, test->GetName(),
                                          test->GetNumberOfVersions(), test->GetScrambleQuestions(),
                                          test->GetScrambleAnswers());
            failed = status != 1;
        }
    } else if (test) {
        QString name = CleanImportedName(test->GetName());
        CTest* created = nullptr;
        status = views_->CreateImportedTest(name, created);
        if (status != 1 || !created) {
            // The status that Tell returns is not used here; the flag records the failure.
            Tell(kTestNotCreatedText, status);
            failed = true;
        } else if (lastInstruction) {
            views_->InsertInstructionToTest(*created, *lastInstruction, -1);
        }
    }
    return status;
}

int CImportXMLTest::ImportInstruction(const TestPackage& package, const PackageInstruction& source,
                                      CInstruction*& instruction) {
    // Without an instruction list, nothing can be stored.
    CInstructionArray* list = GetSystem()->GetInstructionList();
    if (!list)
        return kFailed;
    bool rename = false;
    // An existing instruction of the same name is handed back, so the test can use it even when no
    // new one is made.
    if (CInstruction* existing = list->FindByName(source.GetName())) {
        instruction = existing;
        // For a package with this creator name, the existing instruction is reused without asking,
        // compared case-insensitively.
        if (package.GetCreatedBy().compare(QStringLiteral("Talent Bridge"), Qt::CaseInsensitive) == 0)
            return 1;
        // Answering No keeps the existing instruction, and the step counts as a success.
        if (platform::Prompt().YesNo(
                QStringLiteral("An instruction with this name already exists.\nWould you "
                               "like to change the instruction name?")) != platform::IDYES)
            return 1;
        rename = true;
    }

    const CUserInfo* user = GetSystem()->GetCurrentUser();
    // The new instruction belongs to the current user with primary access, is not public and does
    // not begin on a new page.
    auto made = std::make_unique<CInstruction>();
    made->SetName(source.GetName());
    made->SetContents(source.GetRTF());
    made->SetPrimaryUserId(user->GetUserId());
    for (int slot = 1; slot <= kSecondaryUserSlots; ++slot)
        made->SetSecondaryUserId(slot, -1);
    made->SetAccessState(kPrimaryAccess);
    made->SetPublicUse(0);
    made->SetBeginOnNewPage(false);

    // On a rename, the editor takes ownership. A result of 2, or no stored instruction, fails;
    // otherwise the editor's result is returned.
    if (rename) {
        CInstruction* stored = nullptr;
        const int result = views_->EditNewInstruction(std::move(made), stored);
        if (result == 2 || !stored)
            return kFailed;
        instruction = stored;
        return result;
    }
    made->SetName(made->GetName().left(kInstructionNameLength));
    return StoreInstruction(std::move(made), instruction);
}

int CImportXMLTest::StoreInstruction(std::unique_ptr<CInstruction> made, CInstruction*& stored) {
    CBankSystem& system = *GetSystem();
    CMidMainBankEx* mainBank = system.GetMainDatabase();
    CInstructionArray& list = *system.GetInstructionList();
    if (!mainBank)
        return Tell(QStringLiteral("Error adding instruction information to main database."), kFailed);
    // The database record is made before the instruction enters the list. On failure, the
    // unique_ptr frees it.
    if (const int status = mainBank->CreateInstructionWithRetry(*made); status != 1)
        return Tell(QStringLiteral("Error adding instruction information to main database."), status);
    // The reference is taken before the move; moving the unique_ptr does not move the object, so
    // the pointer stays valid once the list owns it.
    CInstruction& instruction = *made;
    // The list number is one past the current size, so with 3 instructions the new one is number
    // 4.
    instruction.SetListNumber(static_cast<int>(list.GetSize()) + 1);
    list.Add(std::move(made));
    stored = &instruction;
    views_->InsertInstructionItem(instruction);
    // By the time a refresh fails, the instruction has already been added to the list and the
    // view.
    if (const int status = mainBank->RefreshInstructionList(list, system.GetCurrentUser()->GetUserId());
        status != 1)
        return Tell(QStringLiteral("Error refreshing instruction list."), status);
    views_->RefreshInstructionNames();
    instruction.ReleaseContents();
    return 1;
}

int CImportXMLTest::ImportItemBank(const PackageItemBank& source, CItemBank*& itemBank) {
    CBankSystem& system = *GetSystem();
    // A zero from the views means the default view could not be set.
    if (views_->SetDefaultViewForImport() == 0)
        return Tell(QStringLiteral("Error resetting the default views"), kFailed);
    QString name = source.GetName();
    // A status of 1 with no item bank is turned into kFailed; any other status from the views is
    // passed through.
    if (const int status = views_->CreateImportedItemBank(name, source.GetDescription(), itemBank);
        status != 1 || !itemBank)
        return status == 1 ? kFailed : status;

    // The keyword set is loaded from the newly opened item bank before its labels are changed.
    if (const int status = system.OpenItemBank(itemBank, false); status != 1)
        return Tell(QStringLiteral("Error retrieving keyword list from itembank"), status);
    if (const int status = system.LoadItemBankKeywords(); status != 1)
        return Tell(QStringLiteral("Error retrieving keyword list from itembank"), status);
    CKeywordPack* keywords = system.GetItemBankKeywords();
    CMidItemBankEx* database = itemBank->GetDatabase();
    if (!keywords || !database)
        return Tell(QStringLiteral("The target item bank is not opened. (Internal Logic error)"),
                    kItemBankNotOpened);

    const auto& labels = source.GetKeywordLabels();
    // With no labels in the package, the item bank's keyword set is left as it was.
    if (!labels.empty()) {
        for (int category = 1; category <= kKeywordCategories; ++category) {
            keywords->MarkAllUsed(category);
            const std::size_t at = static_cast<std::size_t>(category - 1);
            // Every category gets a label, and a category past the given labels is labelled by
            // number. With 3 labels, categories 4 to 8 become "SysKeyLabel 4" through "SysKeyLabel
            // 8".
            keywords->SetLabel(category, at < labels.size() ? CleanImportedName(labels[at]->GetName())
                                                            : QStringLiteral("SysKeyLabel %1").arg(category));
        }
        if (database->SaveKeywordSet(*keywords) != 1)
            return Tell(QStringLiteral("Error update keyword to item bank database."), kKeywordsNotSaved);
    }

    // The first objective that fails stops the rest. Redraw is switched back on in both paths.
    for (const Ptr<PackageObjective>& objective : source.GetObjectives()) {
        const int status = ImportObjective(*objective, *itemBank);
        if (status != kItemBankImported) {
            views_->SetRedraw(true);
            return status;
        }
    }
    views_->SetRedraw(true);
    views_->UpdateQuickPreview();
    return kItemBankImported;
}

int CImportXMLTest::ImportObjective(const PackageObjective& source, CItemBank& itemBank) {
    CBankSystem& system = *GetSystem();
    CObjective* objective = nullptr;
    if (const int status =
            views_->CreateImportedObjective(CleanImportedName(source.GetName()), itemBank, objective);
        status != 1 || !objective)
        return status == 1 ? kFailed : status;
    if (system.CheckItemBankAccess(&itemBank) != 1)
        return kFailed;
    // If the view is not by question name, the user must agree to switch to it; answering No fails
    // the objective.
    if (!system.GetQuestionViewCriteria().HasCode(kQuestionNameCriteria)) {
        if (platform::Prompt().YesNo(
                QStringLiteral("The current view criteria will be set to the default view "
                               "(Question Name)\nafter applying the new Difficulty "
                               "setting.\nDo you want to continue?")) != platform::IDYES)
            return kFailed;
        views_->OnViewQuestionName();
    }
    // The count covers the whole item bank, and a bank already at the limit takes no more
    // questions.
    const int count = system.GetItemBankQuestionCount(&itemBank);
    if (count >= CBankSystem::kQuestionLimit)
        return Tell(kQuestionLimitText, kFailed);
    if (system.LoadObjectiveQuestions(itemBank, *objective) != 1)
        return Tell(QStringLiteral("Error retrieving the existing questions in the objective."), kFailed);
    CMidItemBankEx* database = itemBank.GetDatabase();
    if (!database)
        return Tell(QStringLiteral("The target item bank is not opened. (Internal Logic error)"),
                    kItemBankNotOpened);
    CDifficultyDiscriminationLevels levels;
    if (const int status = database->LoadDifficultyDiscriminationSettings(levels); status != 1)
        return Tell(QStringLiteral("Error retrieving Difficulty and Discrimination information from MainBank "
                                   "database."),
                    status);
    if (!views_->HasObjectiveItem(*objective))
        return Tell(QStringLiteral("Unable to get the objective from the tree."), kNoObjectiveItem);

    // The tree reloads the keyword set when it shows an item bank: the set is taken only now, and
    // nothing in between building the questions and saving their keywords reaches the tree.
    if (system.OpenItemBank(&itemBank, false) != 1 || system.LoadItemBankKeywords() != 1 ||
        !system.GetItemBankKeywords())
        return Tell(QStringLiteral("Error retrieving keyword list from itembank"), kFailed);
    CKeywordPack& keywords = *system.GetItemBankKeywords();

    // The objective is new: its list holds only what this import adds, stored in one batch.
    CQuestionArray& list = objective->GetQuestions();
    if (list.GetSize() != 0)
        return Tell(QStringLiteral("Error retrieving the existing questions in the objective."), kFailed);
    // The room is what the limit leaves. With a limit of 1000 and 990 questions, the 11th question
    // built sets the full flag and ends the loop.
    const int room = CBankSystem::kQuestionLimit - count;
    bool full = false;
    {
        // The progress box lives for the loop only and counts the package's questions, including
        // skipped ones.
        platform::ProgressScope progress{QString()};
        int position = 0;
        for (const Ptr<PackageQuestion>& source : source.GetQuestions()) {
            progress.SetText(QStringLiteral("Importing question %1").arg(++position));
            std::unique_ptr<CQuestion> question = BuildQuestion(*source, itemBank, *objective, keywords);
            // A question that could not be built is skipped and does not use up room.
            if (!question)
                continue;
            if (list.GetSize() >= room) {
                full = true;
                break;
            }
            // Each question records whether the item bank is locked, and it is numbered from 1 in
            // the objective's list.
            question->SetItemBankLocked(itemBank.IsLocked() ? 1 : 0);
            record_list::SetListNumberOf(*question, list.GetSize() + 1);
            list.Add(std::move(question));
        }
    }

    // New keywords first, so that no stored question names a keyword that is not.
    if (database->SaveKeywordSet(keywords) != 1) {
        // On a failed keyword save, the list is cleared with RemoveAllKeepIndex, so that the
        // objective holds none of the unsaved questions.
        list.RemoveAllKeepIndex();
        return Tell(QStringLiteral("Error update keyword to item bank database."), kKeywordsNotSaved);
    }
    if (list.GetSize() > 0) {
        // Every question and the objective's count together: all or nothing.
        if (const int status = database->AddObjectiveQuestions(*objective, true); status != 1) {
            list.RemoveAllKeepIndex();
            // The objective's question count is reset to 0 along with its list when the batch
            // fails.
            objective->SetQuestionCount(0);
            return status;
        }
        // The objective's last question index is taken from the last question in its list.
        objective->SetLastQuestionIndex(list.GetAt(list.GetSize() - 1)->GetQuestionIndex());
        // The accessed and modified dates are stamped. All field groups are then written, first to
        // the main bank and then to the item bank's own database.
        itemBank.StampDates(CItemBank::kDateAccessed | CItemBank::kDateModified);
        if (const int status =
                system.GetMainDatabase()->UpdateMainBankRecordWithRetry(itemBank, kAllFieldGroups);
            status != 1)
            return Tell(QStringLiteral("Error updating item bank information to main database."), status);
        if (const int status = database->UpdateItemBankInfoWithRetry(itemBank, kAllFieldGroups); status != 1)
            return Tell(QStringLiteral("Error updating the item bank information to an item bank database."),
                        status);
    }

    CSelectionCriteria& criteria = system.GetQuestionViewCriteria();
    // The view criteria are narrowed to this objective before the list is reloaded, even when no
    // question was added.
    criteria.SetObjectiveId(objective->GetObjectiveIndex());
    if (const int status = database->LoadQuestionListForView(list, criteria, itemBank.GetAccessState());
        status != 1)
        return Tell(QStringLiteral("Error refreshing question list."), status);
    if (views_->SyncObjectiveQuestionItems(*objective, list) != 1)
        return Tell(QStringLiteral("Error redraw question to tree."), kFailed);
    views_->SortObjectiveChildren(*objective);
    list.ResetSideIndex();
    // A full bank is reported only after the questions that fitted have been saved and shown.
    if (full)
        return Tell(kQuestionLimitText, kFailed);
    return kItemBankImported;
}

std::unique_ptr<CQuestion> CImportXMLTest::BuildQuestion(const PackageQuestion& source,
                                                         const CItemBank& itemBank,
                                                         const CObjective& objective,
                                                         CKeywordPack& keywords) const {
    // A negative type means the package's question type has no counterpart here.
    const int type = QuizTypeToQuestionType(source.GetType());
    if (type < 0) {
        Tell(QStringLiteral("Question type %1 is not supported.").arg(source.GetType()), 0);
        return nullptr;
    }
    const QString name = CleanImportedName(source.GetName());
    auto question = std::make_unique<CQuestion>(type);
    question->SetItemBankIndex(itemBank.GetId());
    question->SetObjectiveIndex(objective.GetObjectiveIndex());
    question->SetAccessState(itemBank.GetAccessState());
    question->SetName(name);
    question->SetText(StripIndents(NormalizeRtf(source.GetRTF())));
    const auto& choices = source.GetChoices();

    switch (type) {
    case kTrueFalseType: {
        // The answer letters are combined according to the and/or setting into an answer set.
        question->SetAnswer(
            static_cast<int>(AnswerLettersToSet(source.GetAnswer(), ParseAndOr(source.GetAndOr()))));
        // A True/False question needs exactly two choices, keyed "A" for true and "B" for false;
        // any other shape drops the question.
        if (static_cast<int>(choices.size()) != kTrueFalseChoices) {
            Tell(QStringLiteral("True/False questions have 2 choices; however, %1 choices were given. The "
                                "question will be ignored.")
                     .arg(choices.size()),
                 0);
            return nullptr;
        }
        const auto trueChoice = choices.find(QStringLiteral("A"));
        if (trueChoice == choices.end()) {
            Tell(QStringLiteral(
                     "True choice (\"A\") not found for True/False question %1. The question will be "
                     "ignored.")
                     .arg(name),
                 0);
            return nullptr;
        }
        const auto falseChoice = choices.find(QStringLiteral("B"));
        if (falseChoice == choices.end()) {
            Tell(
                QStringLiteral("False choice (\"B\") not found for True/False question %1. The question will "
                               "be ignored.")
                    .arg(name),
                0);
            return nullptr;
        }
        question->SetTrueText(NormalizeRtf(trueChoice->second->GetRTF()));
        question->SetFalseText(NormalizeRtf(falseChoice->second->GetRTF()));
        question->SetChoiceCount(kTrueFalseChoices);
        break;
    }
    case kMultipleChoiceType: {
        question->SetAnswer(
            static_cast<int>(AnswerLettersToSet(source.GetAnswer(), ParseAndOr(source.GetAndOr()))));
        QStringList& texts = question->AnswersList();
        texts.clear();
        // Each choice becomes one answer text, in the choice container's iteration order, and the
        // choice count follows the number of texts.
        for (const auto& [choiceName, choice] : choices)
            texts << StripIndents(NormalizeRtf(choice->GetRTF()));
        question->SetChoiceCount(static_cast<int>(texts.size()));
        break;
    }
    // These types keep neither an answer set nor choices.
    default: // Essay/Problem and Fill-In: the explanation is their answer text.
        question->SetExplanation(NormalizeRtf(source.GetExplanationRTF()));
        break;
    }
    SetQuestionKeywords(source, *question, keywords);
    return question;
}

void CImportXMLTest::SetQuestionKeywords(const PackageQuestion& source, CQuestion& question,
                                         CKeywordPack& keywords) const {
    // New keywords are owned by the current user.
    const int owner = GetSystem()->GetCurrentUser()->GetUserId();
    for (const Ptr<PackageKeyword>& keyword : source.GetKeywords()) {
        const QString name = CleanImportedName(keyword->GetName());
        bool isNumber = false;
        // The number is read in base 10 after trimming. "3 " is category 3, while "x", "0" or "9"
        // are skipped.
        const int category = keyword->GetNumber().trimmed().toInt(&isNumber, 10);
        // A keyword of no category of the set has nowhere to go.
        if (!isNumber || category < 1 || category > kKeywordCategories || name.isEmpty())
            continue;
        CKeyword* found = keywords.FindByName(category, name);
        if (!found) {
            // A negative index means the category has no free slot, and the keyword is dropped.
            const int index = keywords.GetNextFreeIndex(category);
            if (index < 0)
                continue;
            auto made = std::make_unique<CKeyword>();
            made->added = 1;
            made->ownerId = owner;
            made->category = category;
            made->text = name;
            made->index = index;
            found = made.get();
            // If the set refuses the keyword, the question gets no keyword for that category.
            if (keywords.Add(category, std::move(made)) == 0)
                continue;
            // Marking the set changed records that it holds keywords added by this import.
            keywords.SetChanged(true);
        }
        // The question refers to its keyword by the keyword's index within the category.
        question.SetKeywordIndex(category, found->index);
    }
}
