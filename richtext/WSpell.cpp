/*
 * Runs an interactive spell check over a rich-text control. Check repeatedly reads the control's
 * current plain text and asks the engine for the next finding after a position. It then either
 * applies a remembered Change All replacement or selects the finding and lets the prompter decide.
 * Every replacement goes through Replace as one undo step on the control's text cursor. The
 * options and user dictionaries live in the engine; the checker forwards them and reaches its
 * dialogs through the prompter.
 */
#include "richtext/WSpell.h"

#include "richtext/RichTextEx.h"

#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// A doubled word goes with the blanks in front of it.
int DeletionStart(const QString& text, int start) {
    // Walks back over blanks and tabs only: in "the  the" with the doubled word at 5, start moves
    // to 3, so both blanks go with it.
    while (start > 0 && (text[start - 1] == u' ' || text[start - 1] == u'\t'))
        --start;
    return start;
}

} // namespace

CWSpell::CWSpell(ISpellPrompter* prompter, const QString& dictionaryBase)
    : engine_(dictionaryBase), prompter_(prompter) {}

void CWSpell::SetOption(CSpellOptions::Option option, bool on) {
    // Copies the options, changes one and writes them all back, since the engine takes options
    // only as a whole.
    CSpellOptions options = engine_.Options();
    options.Set(option, on);
    engine_.SetOptions(options);
}

QString CWSpell::GetUserDictionaryName(int index) const {
    const QString path = engine_.GetUserDictionaryPath(index);
    // An empty path (an index outside the list) gives an empty name.
    return path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

void CWSpell::Replace(int start, int length, const QString& replacement) {
    QTextCursor cursor(window_->document());
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    // The edit block makes removing the range and inserting the text one undo step; setting the
    // cursor on the window afterwards leaves the caret right after the replacement.
    cursor.beginEditBlock();
    cursor.insertText(replacement);
    cursor.endEditBlock();
    window_->setTextCursor(cursor);
}

int CWSpell::Check() {
    // The counters restart with every check; the Change All table survives from one check to the
    // next only with AutoCorrect on.
    misspelled_ = 0;
    changes_ = 0;
    if (!GetOption(CSpellOptions::kAutoCorrect))
        changeAll_.clear();
    // Without a window or a prompter the check ends at once with 0 and counts nothing.
    if (!window_ || !prompter_)
        return 0;
    int from = 0;
    for (;;) {
        // The text is read afresh each round because the last replacement changed it; the
        // finding's positions refer to this text.
        const QString text = window_->document()->toPlainText();
        const std::optional<CSpellFinding> finding = engine_.NextFinding(text, from);
        if (!finding)
            return 0;
        ++misspelled_;
        const int end = finding->start + finding->length;
        // A word in the Change All table is replaced without asking, and the search goes on after
        // the inserted text, so the replacement itself is not checked again.
        if (!finding->doubled && changeAll_.contains(finding->word)) {
            const QString replacement = changeAll_.value(finding->word);
            Replace(finding->start, finding->length, replacement);
            ++changes_;
            from = finding->start + static_cast<int>(replacement.size());
            continue;
        }
        window_->SetSel(finding->start, end);
        window_->ensureCursorVisible();
        // A doubled word gets no suggestions and cannot be added to a dictionary.
        const QStringList suggestions = finding->doubled ? QStringList() : engine_.Suggestions(finding->word);
        const CSpellDecision decision =
            prompter_->Ask(*finding, suggestions, !finding->doubled && engine_.GetUserDictionaryCount() > 0);
        switch (decision.kind) {
        case CSpellDecision::kCancel:
            return kCancelled;
        case CSpellDecision::kIgnore:
            from = end;
            break;
        case CSpellDecision::kIgnoreAll:
            if (!finding->doubled)
                engine_.IgnoreAll(finding->word);
            from = end;
            break;
        case CSpellDecision::kAdd:
            if (!finding->doubled)
                engine_.AddWord(0, finding->word);
            from = end;
            break;
        case CSpellDecision::kChange:
        case CSpellDecision::kChangeAll: {
            // For a doubled word, an empty replacement deletes it together with the blanks before
            // it, and the search resumes where the deletion began.
            if (finding->doubled && decision.replacement.isEmpty()) {
                const int start = DeletionStart(text, finding->start);
                Replace(start, end - start, QString());
                ++changes_;
                from = start;
                break;
            }
            // Changing a word to itself acts like Ignore: no edit, no count, and no Change All
            // entry.
            if (decision.replacement == finding->word) {
                from = end;
                break;
            }
            // Only words that are not doubled enter the Change All table, which is keyed by the
            // word.
            if (decision.kind == CSpellDecision::kChangeAll && !finding->doubled)
                changeAll_.insert(finding->word, decision.replacement);
            Replace(finding->start, finding->length, decision.replacement);
            ++changes_;
            // For example, "teh" at 10 changed to "the" resumes the search at 13.
            from = finding->start + static_cast<int>(decision.replacement.size());
            break;
        }
        }
    }
}

void CWSpell::ShowOptionsDialog() {
    // Without a prompter there is no dialog; the options are written back only when the user
    // confirms them.
    if (!prompter_)
        return;
    CSpellOptions options = engine_.Options();
    if (prompter_->EditOptions(options))
        engine_.SetOptions(options);
}

void CWSpell::EditDictionaries() {
    if (prompter_)
        prompter_->EditDictionaries(engine_);
}
