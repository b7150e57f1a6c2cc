#pragma once

#include "interchange/XmlDom.h"
#include "online/QuizQuestion.h"
#include "online/RtfToTextConverter.h"

#include <QString>
#include <cstdint>

class CBankSystem;
class CItemBank;
class CObjective;
class CQuestion;

namespace LessonHarbor {

// Failure number of a quiz question whose type has no question type.
inline constexpr std::int32_t kQuestionTypeNotSupported = 11017;

// What the import needs of the item-bank tree: the new records, made, listed and shown there.
class IItemBankImportView {
public:
    virtual ~IItemBankImportView() = default;

    // Asks whether the tree's views may be set to the defaults and sets them; 0 when declined,
    // 1 otherwise.
    virtual int SetDefaultViewForImport() = 0;
    // A new item bank of the current user, its file made from the template, listed and shown;
    // the name rules of item banks are applied before any file is made, and the final name is
    // written back. 1 with the record (owned by the system object's list), else a status.
    virtual int CreateImportedItemBank(QString& name, const QString& description, CItemBank*& itemBank) = 0;
    // A new objective of the item bank, named after the name, written, listed and shown; 1 with
    // the record (owned by the item bank), else a status.
    virtual int CreateImportedObjective(const QString& name, CItemBank& itemBank, CObjective*& objective) = 0;
    // True when the objective has its item in the tree.
    virtual bool HasObjectiveItem(const CObjective& objective) = 0;
    // Switches the tree to the Question Name view, keeping the selected item.
    virtual void SwitchToQuestionNameView() = 0;
    // Brings the objective's question items in line with its question list and sorts them; 1,
    // else a status after its own message.
    virtual int ShowObjectiveQuestions(CObjective& objective) = 0;
};

// Fills an item-bank question from a quiz question: type, name "Question: <number>", points,
// penalty, score mode (2 with automatic credit, else 1), the texts as rich text and the answer.
// Throws LhTranslatorException 11017 for a service type without a question type, and for points
// that are not a finite number of at most kMaxImportedPoints.
void TranslateQuestionFromQuiz(const CRtfToTextConverter& converter, const Question& source,
                               CQuestion& question);

// The largest points or penalty an imported question may carry.
inline constexpr double kMaxImportedPoints = 9999.0;

// Imports quiz XML (a quiz, a service reply holding one, or an item bank of questions) as a new
// item bank with one objective, both named after the import name. The questions are stored all
// together or not at all: when one cannot be stored, none is, the failure is shown and its status
// returned, and the item bank and objective stay, empty and consistent.
class CXmlItemBankImport {
public:
    explicit CXmlItemBankImport(IItemBankImportView& view) : view_(&view) {}
    virtual ~CXmlItemBankImport() = default;

    // Result codes besides the statuses passed up.
    static constexpr int kImported = 0;
    static constexpr int kRefused = -1;
    static constexpr int kNoObjectiveItem = 2;
    static constexpr int kItemBankNotOpened = 1000;

    // Parses the text and imports it; -1 after the parse error's box when it does not parse.
    int ImportXmlText(CBankSystem& system, const CRtfToTextConverter& converter, const QString& name,
                      const QString& xml);
    // The import proper: kImported when every question was stored (questions of unsupported types
    // are skipped, each with its box), else the failure's result after its box.
    int ImportDocument(CBankSystem& system, const CRtfToTextConverter& converter, const QString& name,
                       const XmlStuff::XmlDocument& document);

private:
    int StoreQuestions(CBankSystem& system, const CRtfToTextConverter& converter, const class Quiz& quiz,
                       CItemBank& itemBank, CObjective& objective);

    IItemBankImportView* view_;
};

} // namespace LessonHarbor
