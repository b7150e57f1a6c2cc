#pragma once

#include <QString>
#include <functional>

// The rules of Find, Find Next, Replace and Replace All over one rich-text control, apart from the
// dialogs that show them (FindReplaceDlg.h).

// What an editor keeps between its searches while it is open: the text looked for, the
// replacement, and the position of the last match (0 after Find is opened; one past the match's
// start after the Find dialog found it; -1 after a Find Next found nothing).
class CFindState {
public:
    // Find opened: the position goes back to 0 and the text becomes the one to look for.
    void Start(const QString& text);
    const QString& GetText() const { return text_; }
    void SetText(const QString& text) { text_ = text; }
    const QString& GetReplaceText() const { return replaceText_; }
    void SetReplaceText(const QString& text) { replaceText_ = text; }
    int GetPosition() const { return position_; }
    void SetPosition(int position) { position_ = position; }
    // Find Next: from one past the position (a negative position is kept as it is) to the end,
    // then again from the start; the match becomes the position (-1 when there is none). search
    // looks from a position and gives the match or -1.
    int Next(const std::function<int(const QString& text, int from)>& search);

private:
    QString text_;
    QString replaceText_;
    int position_ = 0;
};

// The control the find dialogs work on.
class IFindTarget {
public:
    virtual ~IFindTarget() = default;
    // Searches forward from `from` to the end with the flags of TextSearch.h; selects the match and
    // gives its start, or -1.
    virtual int FindText(const QString& text, int from, int flags) = 0;
    virtual QString GetSelText() const = 0;
    virtual void GetSel(int& start, int& end) const = 0;
    // Replaces the selection, undoably; the caret goes after the inserted text.
    virtual void ReplaceSel(const QString& text) = 0;
    // Every match from the start replaced in one pass (richtext::PlanReplaceAll); the number of
    // replacements.
    virtual int ReplaceAll(const QString& text, const QString& replacement, int flags) = 0;
};

// The fields of a find dialog.
struct FindFields {
    QString findText;
    QString replaceText;
    bool matchCase = false;
    bool wholeWord = false;
    // The search flags of TextSearch.h.
    int Flags() const;
};

inline const QString kSearchTermNotFound = QStringLiteral("Search term not found");
inline const QString kFinishedSearch = QStringLiteral("Exambry has finished search.");

// Find ("Find", dialog 24330) on the owner's position and search text. Without a target (no
// editor active) it does nothing.
class CFindForm {
public:
    CFindForm(IFindTarget* target, CFindState& state) : target_(target), state_(state) {}
    bool HasTarget() const { return target_ != nullptr; }

    // From the owner's position, then again from the start; a miss anywhere says "Search term not
    // found" and the position goes back to the start. The search text goes back to the owner, and
    // the position ends one past the match's start (1 after a miss).
    void Find(const FindFields& fields);

private:
    IFindTarget* target_;
    CFindState& state_;
};

// Find and Replace ("Find and Replace", dialog 24335) on the owner's search and replacement texts
// and a position of its own that starts at 0. Without a target every command does nothing.
class CFindReplaceForm {
public:
    CFindReplaceForm(IFindTarget* target, CFindState& state) : target_(target), state_(state) {}
    bool HasTarget() const { return target_ != nullptr; }
    int GetPosition() const { return position_; }

    // Find: from the position, then from the start; a miss anywhere says "Search term not found".
    void Find(const FindFields& fields);
    // Replace: the selection, when it is the search text, becomes the replacement (letter case
    // counts only with Match case; whole words are not asked for), then the next match after it
    // is selected without going round to the start. After a miss the next Replace only says
    // "Search term not found".
    void Replace(const FindFields& fields);
    // Replace All: every match from the start in one pass and one undo step, each search going on
    // after the inserted text; then "Exambry has finished search.", or "Search term not found" when
    // there was none. Nothing when the replacement is the search text (letter case counts). The
    // number of replacements.
    int ReplaceAll(const FindFields& fields);
    // Cancel: the replacement text goes back to the owner.
    void Cancel(const FindFields& fields);

private:
    // The next match from the position: its start + 1 becomes the position. A miss without wrap
    // leaves -1; with wrap the search goes again from the start, and a miss there leaves 0.
    bool FindStep(const FindFields& fields, bool wrap);
    // False when the position is -1 (the last search found nothing).
    bool ReplaceCurrent(const FindFields& fields);

    IFindTarget* target_;
    CFindState& state_;
    int position_ = 0;
};
