/*
 * Keeps the state behind the Generate Test Versions dialog and writes the outcome into three ints
 * the caller owns. SetResultTargets must come before Initialize, because Initialize derives the
 * single-or-several choice and the generated flag from the values read there. The editing,
 * stepping, scramble and choice methods change only the form's fields. Generate and Undo write the
 * targets through WriteTargets, and only after their checks and prompts pass.
 */
#include "dialogs/GenerateTestVersionsForm.h"

#include "platform/Services.h"

void CGenerateTestVersionsForm::SetResultTargets(int& versionCount, int& questionsScrambled,
                                                 int& answersScrambled) {
    countTarget_ = &versionCount;
    questionsTarget_ = &questionsScrambled;
    answersTarget_ = &answersScrambled;
    currentCount_ = versionCount;
    scrambleQuestions_ = questionsScrambled != 0;
    scrambleAnswers_ = answersScrambled != 0;
}

void CGenerateTestVersionsForm::Initialize() {
    twoOrMore_ = currentCount_ > 1;
    if (twoOrMore_) {
        number_ = currentCount_;
        lastAccepted_ = number_;
        numberText_ = QString::number(number_);
    }
    // Any nonzero target counts as an earlier generation, which enables Undo Generated and makes
    // Generate ask before overwriting.
    generated_ = scrambleQuestions_ || scrambleAnswers_ || currentCount_ > 0;
    // A count of 0 or 1 starts as a single version with both scramble boxes set, while the number
    // keeps the default 2.
    if (currentCount_ <= 1) {
        currentCount_ = 1;
        scrambleQuestions_ = true;
        scrambleAnswers_ = true;
    }
}

QString CGenerateTestVersionsForm::EditNumber(const QString& text) {
    // An empty field is allowed and forgets the last accepted number, so a later bad entry also
    // leaves the field empty.
    if (text.isEmpty()) {
        lastAccepted_ = -1;
        numberText_.clear();
        return numberText_;
    }
    bool whole = false;
    // Surrounding spaces are ignored for the check, but the text is kept as typed. With 5 last
    // accepted, "30" is refused and the field shows "5" again.
    const int value = text.trimmed().toInt(&whole, 10);
    if (whole && value >= kMinVersions && value <= kMaxVersions) {
        number_ = value;
        lastAccepted_ = value;
        numberText_ = text;
        return numberText_;
    }
    numberText_ = lastAccepted_ == -1 ? QString() : QString::number(lastAccepted_);
    return numberText_;
}

void CGenerateTestVersionsForm::StepUp() {
    // Wraps from 26 up to 2. StepDown wraps any value of 2 or less to 26.
    number_ = number_ >= kMaxVersions ? kDefaultVersions : number_ + 1;
    currentCount_ = number_;
    lastAccepted_ = number_;
    numberText_ = QString::number(number_);
}

void CGenerateTestVersionsForm::StepDown() {
    number_ = number_ <= kDefaultVersions ? kMaxVersions : number_ - 1;
    currentCount_ = number_;
    lastAccepted_ = number_;
    numberText_ = QString::number(number_);
}

void CGenerateTestVersionsForm::SetScrambleQuestions(bool on) {
    // A box can be cleared only while the other is set, so unchecking questions with answers off
    // keeps questions scrambled.
    scrambleQuestions_ = on || !scrambleAnswers_;
}

void CGenerateTestVersionsForm::SetScrambleAnswers(bool on) {
    scrambleAnswers_ = on || !scrambleQuestions_;
}

void CGenerateTestVersionsForm::ChooseSingle() {
    // An empty field, or a count above 26 taken from the targets, is replaced by 2. Choosing two
    // or more afterwards then uses a number in range.
    if (numberText_.isEmpty() || number_ > kMaxVersions) {
        number_ = kDefaultVersions;
        lastAccepted_ = number_;
        numberText_ = QString::number(number_);
    }
    currentCount_ = kDefaultVersions;
    twoOrMore_ = false;
}

void CGenerateTestVersionsForm::ChooseTwoOrMore() {
    currentCount_ = number_;
    twoOrMore_ = true;
}

int CGenerateTestVersionsForm::Generate() {
    // A locked form stays open without a message.
    if (locked_)
        return kStayOpen;
    if (numberText_.isEmpty()) {
        platform::Prompt().Ok(kEnterNumber);
        return kStayOpen;
    }
    // The regeneration question defaults to No. Any answer but Yes keeps the dialog open.
    if (generated_ && platform::Prompt().YesNo(kRegenerateQuestion, platform::IDNO) != platform::IDYES)
        return kStayOpen;
    if (twoOrMore_)
        WriteTargets(number_, scrambleQuestions_ ? 1 : 0, scrambleAnswers_ ? 1 : 0);
    else
        WriteTargets(1, 0, 1);
    return platform::IDOK;
}

int CGenerateTestVersionsForm::Undo() {
    if (!generated_)
        return kStayOpen;
    if (platform::Prompt().YesNo(kUndoQuestion, platform::IDNO) != platform::IDYES)
        return kStayOpen;
    WriteTargets(0, 0, 0);
    return kUndoGenerated;
}

void CGenerateTestVersionsForm::WriteTargets(int count, int questions, int answers) {
    // Targets never handed over are skipped.
    if (countTarget_)
        *countTarget_ = count;
    if (questionsTarget_)
        *questionsTarget_ = questions;
    if (answersTarget_)
        *answersTarget_ = answers;
}
