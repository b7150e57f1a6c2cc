#pragma once

#include <QString>

// The rules of "Generate Test Versions" (dialog 112): how many versions to generate (edit806 with
// the up-down control 1703, 1 to 26), whether questions (check1704) and answers (check1706) are
// scrambled, a single version (radio855) or two or more (radio859), and the buttons Generate
// (btn1), Cancel (btn2) and Undo Generated (btn14).
//
// The opener hands the form its three targets (the test's version count and scramble flags) and
// the locked state before the dialog shows; the targets are written only when the dialog ends with
// Generate or Undo Generated. While locked only Undo Generated and Cancel can be used.
class CGenerateTestVersionsForm {
public:
    static constexpr int kMinVersions = 1;
    static constexpr int kMaxVersions = 26;
    static constexpr int kDefaultVersions = 2;
    // The result of Undo Generated (Generate ends with IDOK, Cancel with IDCANCEL).
    static constexpr int kUndoGenerated = 14;
    // The result of a button that leaves the dialog open.
    static constexpr int kStayOpen = 0;

    inline static const QString kCaption = QStringLiteral("Generate Test Versions");
    inline static const QString kEnterNumber = QStringLiteral("Please enter a number for the test version");
    inline static const QString kRegenerateQuestion =
        QStringLiteral("Test versions have been generated.  Regenerating test will destroy all previous test "
                       "versions.\nDo you want to continue?");
    inline static const QString kUndoQuestion =
        QStringLiteral("Do you want to undo generated test?\nAll version(s) of this test will be destroyed.");

    // The targets must outlive the form. Their values become the current count and the scramble
    // choices.
    void SetResultTargets(int& versionCount, int& questionsScrambled, int& answersScrambled);
    void SetLocked(bool locked) { locked_ = locked; }

    // The state the dialog opens in.
    void Initialize();

    // The number field changed to `text`; returns what the field shows afterwards (an accepted
    // number or empty text stays, anything else gives way to the last accepted number).
    QString EditNumber(const QString& text);
    // The up-down control: 2..26 round in either direction.
    void StepUp();
    void StepDown();
    // The scramble boxes: at least one of the two stays set.
    void SetScrambleQuestions(bool on);
    void SetScrambleAnswers(bool on);
    void ChooseSingle();
    void ChooseTwoOrMore();
    // Generate: IDOK (targets written), or kStayOpen after the empty-field message or a No to the
    // regeneration question.
    int Generate();
    // Undo Generated: kUndoGenerated (targets zeroed) after a Yes, else kStayOpen.
    int Undo();

    const QString& NumberText() const { return numberText_; }
    int GetNumber() const { return number_; }
    bool IsTwoOrMore() const { return twoOrMore_; }
    bool ScramblesQuestions() const { return scrambleQuestions_; }
    bool ScramblesAnswers() const { return scrambleAnswers_; }
    bool IsGenerated() const { return generated_; }
    bool IsLocked() const { return locked_; }
    // Which controls can be used.
    bool VersionControlsEnabled() const { return twoOrMore_ && !locked_; }
    bool ChoiceEnabled() const { return !locked_; }
    bool GenerateEnabled() const { return !locked_; }
    bool UndoEnabled() const { return generated_; }

private:
    void WriteTargets(int count, int questions, int answers);

    int* countTarget_ = nullptr;
    int* questionsTarget_ = nullptr;
    int* answersTarget_ = nullptr;
    int number_ = kDefaultVersions;
    int currentCount_ = 0;
    int lastAccepted_ = kDefaultVersions;
    QString numberText_ = QString::number(kDefaultVersions);
    bool scrambleQuestions_ = false;
    bool scrambleAnswers_ = false;
    bool twoOrMore_ = false;
    bool generated_ = false;
    bool locked_ = false;
};
