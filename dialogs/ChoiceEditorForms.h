#pragma once

#include "dialogs/EditorText.h"
#include "model/AnswerLetterSet.h"

#include <QString>
#include <QStringList>
#include <functional>

// The rules of the More Multiple Choices dialog: every choice of the question ("A" to "Z") with a
// mark for the correct ones. It works on copies of the choices and of the correct-answer mask and
// hands them back only on OK; bits of the mask it does not handle pass through unchanged.
class CMultipleChoiceMoreForm {
public:
    static constexpr int kMaxChoices = 26;

    // Runs the Edit Multiple Choice dialog on one choice: IDOK with the text and the correct flag
    // rewritten, or IDCANCEL.
    using ChoiceEditor = std::function<int(QChar letter, QString& text, bool& correct)>;

    // Keeps the caller's choices and mask and copies them; the first choice is selected.
    void SetChoices(QStringList* choices, AnswerLetterSet* mask);

    int Count() const { return static_cast<int>(choices_.size()); }
    const QStringList& Choices() const { return choices_; }
    AnswerLetterSet Mask() const { return mask_; }
    static QChar Letter(int i) { return QChar(u'A' + i); }
    bool IsCorrect(int i) const { return i >= 0 && i < kMaxChoices && (mask_ & (1u << i)) != 0; }
    int Selected() const { return selected_; }
    // The selected choice's text (the preview); empty without a selection.
    QString SelectedText() const { return choices_.value(selected_); }

    bool CanAdd() const { return Count() < kMaxChoices; }
    // Only the last choice may be deleted, so the letters stay contiguous.
    bool CanDelete() const { return selected_ >= 0 && selected_ == Count() - 1; }

    // The list's selection moved to entry i, whose check mark is `checked`: the mark becomes the
    // choice's bit.
    void Select(int i, bool checked);
    // The check mark of entry i, selected or not.
    void SetCorrect(int i, bool checked);
    // Add: new choices from the editor until it is cancelled or there are 26; each new choice is
    // selected. The number added.
    int Add(const ChoiceEditor& editor);
    // Edit of the selected choice: 1 when changed, 2 when cancelled or nothing is selected.
    int Edit(const ChoiceEditor& editor);
    // Del of the selected (last) choice: its bit is cleared; the new last choice is selected.
    // 1 when deleted, 2 when not allowed.
    int Delete();
    // OK: the caller's choices and mask become the working copies.
    void Accept();

private:
    void SetBit(int i, bool on);

    QStringList* callerChoices_ = nullptr;
    AnswerLetterSet* callerMask_ = nullptr;
    QStringList choices_;
    AnswerLetterSet mask_ = 0;
    int selected_ = -1;
};

// The OK rule of the Edit Multiple Choice dialog.
class CMultipleChoiceEditForm {
public:
    inline static const QString kEmptyChoiceMessage =
        QStringLiteral("The choice is empty. Please try again.");
    // "Choice " + letter + ":".
    static QString Label(QChar letter) { return QStringLiteral("Choice %1:").arg(letter); }
    // True when the choice holds text; otherwise the message has been shown and the dialog stays.
    static bool Accept(const EditorText& choice);
};

// The OK rule of the Matching Item dialog: a response is required, a stimulus is not.
class CMatchingItemForm {
public:
    static constexpr int kResponseMissing = 9002;
    inline static const QString kResponseMissingMessage = QStringLiteral("Please enter an answer.");

    // 1 with the results set: the response's RTF, and the stimulus's RTF or an empty text when the
    // stimulus editor holds no text (the pair is then an odd row). 9002 after its message.
    static int Accept(const EditorText& stimulus, const EditorText& response, QString& stimulusResult,
                      QString& responseResult);
    // Ins opens the dialog again after each pair until the user stops: from the second dialog of a
    // run on, it says how many pairs were added and how to end, and Cancel reads "Close" (it ends
    // the run; the pairs added stay). Nothing for the first dialog of a run or an edit.
    static QString AddedHint(int pairsAdded);
    static QString CancelText(int pairsAdded);
};
