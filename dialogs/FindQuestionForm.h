#pragma once

#include <QList>
#include <QString>

class CQuestion;

// The rules of the "Find Question in Objective" dialog: the method (0 by position, 1 by name), the
// position (a whole number from 1 to 9999, checked whichever method is chosen) and the name; and
// the search its opener makes with them among the questions of the selected objective.
class CFindQuestionForm {
public:
    static constexpr int kByPosition = 0;
    static constexpr int kByName = 1;
    static constexpr int kMinPosition = 1;
    static constexpr int kMaxPosition = 9999;

    inline static const QString kNoObjectiveMessage =
        QStringLiteral("You need to open an objective before selecting a question.");
    inline static const QString kNotInObjectiveMessage =
        QStringLiteral("The question  %1  is not in the objective");
    inline static const QString kInvalidNumberMessage =
        QStringLiteral("Invalid question number.  Enter a number between 1 and %1");

    // The values the opener gives before the dialog opens (by position, position 1, no name).
    void SetMethod(int method) { method_ = method; }
    void SetPosition(int position);
    void SetName(const QString& name) { nameText_ = name; }
    int GetMethod() const { return method_; }
    int GetPosition() const { return position_; }
    const QString& GetName() const { return name_; }

    // The texts of the two edits.
    const QString& GetPositionText() const { return positionText_; }
    void SetPositionText(const QString& text) { positionText_ = text; }
    const QString& GetNameText() const { return nameText_; }
    void SetNameText(const QString& text) { nameText_ = text; }

    // OK: takes the name, the position and the method. 1, or data_exchange::kRefused after the
    // framework's integer message (the dialog stays open and the position edit gets the focus).
    int Accept();

    // The opener's search among the questions of the objective in the order they are shown: by
    // name the first whose name equals the trimmed name exactly (letter case counts), by position
    // the question at that place from 1. Null after the message when there is none.
    CQuestion* FindIn(const QList<CQuestion*>& questions) const;

private:
    QString name_;
    int position_ = 0;
    int method_ = -1;
    QString positionText_;
    QString nameText_;
};
