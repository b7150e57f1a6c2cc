/*
 * Holds the find dialog's values. Accept copies the name text and parses the position text into
 * the range 1 to 9999. FindIn then searches the given questions by the chosen method, showing a
 * message and returning null when nothing matches.
 */
#include "dialogs/FindQuestionForm.h"

#include "dialogs/DataExchange.h"
#include "model/Question.h"
#include "platform/Services.h"

void CFindQuestionForm::SetPosition(int position) {
    position_ = position;
    positionText_ = QString::number(position);
}

int CFindQuestionForm::Accept() {
    name_ = nameText_;
    if (data_exchange::ReadInteger(positionText_, kMinPosition, kMaxPosition, position_) != 1)
        return data_exchange::kRefused;
    return 1;
}

CQuestion* CFindQuestionForm::FindIn(const QList<CQuestion*>& questions) const {
    if (method_ == kByName) {
        const QString wanted = name_.trimmed();
        for (CQuestion* question : questions) {
            // Null entries in the list are skipped rather than compared.
            if (question && question->GetName() == wanted)
                return question;
        }
        platform::Prompt().Ok(kNotInObjectiveMessage.arg(wanted));
        return nullptr;
    }
    // Positions count from 1. With 3 questions, 3 gives questions.at(2), while 4 shows the message
    // with the number 3.
    if (position_ < kMinPosition || position_ > questions.size()) {
        platform::Prompt().Ok(kInvalidNumberMessage.arg(questions.size()));
        return nullptr;
    }
    return questions.at(position_ - 1);
}
