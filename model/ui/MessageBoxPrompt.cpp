/*
 * Shows modal message boxes with fixed button sets and returns the platform id of the button
 * pressed. Each public method describes its buttons as text, role and id and hands them to Run.
 * Run builds the box, marks the default and escape buttons, moves a very long text into the
 * details area, and maps the clicked button back to its id.
 */
#include "model/ui/MessageBoxPrompt.h"

#include "platform/Services.h"

#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

namespace {

QMessageBox::Icon ToIcon(platform::PromptIcon icon) {
    switch (icon) {
    case platform::PromptIcon::None:
        return QMessageBox::NoIcon;
    case platform::PromptIcon::Information:
        return QMessageBox::Information;
    case platform::PromptIcon::Warning:
        return QMessageBox::Warning;
    case platform::PromptIcon::Error:
        return QMessageBox::Critical;
    case platform::PromptIcon::Question:
        return QMessageBox::Question;
    }
    // Reached only for a value outside the listed enumerators.
    return QMessageBox::NoIcon;
}

// A text of more lines than a screen holds (a list of many items) shows its head in the box and
// the whole of it, scrollable, under "Show Details...".
constexpr int kMostLinesInTheBox = 25;

void ShowLongTextInDetails(QMessageBox& box, const QString& text) {
    const QStringList lines = text.split(u'\n');
    if (lines.size() <= kMostLinesInTheBox)
        return;
    box.setText(lines.mid(0, kMostLinesInTheBox).join(u'\n') + QStringLiteral("\n..."));
    box.setDetailedText(text);
}

struct Button {
    QString text;
    QMessageBox::ButtonRole role;
    int id;
};

// The look of one box: its caption, text and icon.
struct Message {
    // These are references, not copies: a Message lives only for the call it is built in, while
    // the caller's strings are still alive.
    const QString& caption;
    const QString& text;
    platform::PromptIcon icon;
};

// Runs a box with the given buttons and returns the id of the one pressed; closing the box gives
// `escapeId`.
int Run(QWidget* parent, const Message& message, const std::vector<Button>& buttons, int defaultId,
        int escapeId) {
    // The progress window stays above the program's windows: the box would open under it.
    const platform::ProgressAside aside;
    // The box starts with no buttons, so only the listed ones appear.
    QMessageBox box(ToIcon(message.icon), message.caption, message.text, QMessageBox::NoButton, parent);
    ShowLongTextInDetails(box, message.text);
    std::vector<std::pair<QAbstractButton*, int>> made;
    for (const Button& b : buttons) {
        QPushButton* button = box.addButton(b.text, b.role);
        made.emplace_back(button, b.id);
        // An id that matches neither the default nor the escape id leaves the box's own choice in
        // place.
        if (b.id == defaultId)
            box.setDefaultButton(button);
        if (b.id == escapeId)
            box.setEscapeButton(button);
    }
    box.exec();
    // Buttons are matched by pointer because several can share a role, as the two Yes buttons do
    // in YesYesToAllNoCancel.
    for (const auto& [button, id] : made)
        if (box.clickedButton() == button)
            return id;
    // No listed button was clicked, so the box was closed another way, and that counts as the
    // escape choice.
    return escapeId;
}

} // namespace

using namespace platform;

int CMessageBoxPrompt::Ok(const QString& text, PromptIcon icon, const QString& caption) {
    return Run(parent_, {caption, text, icon}, {{QStringLiteral("OK"), QMessageBox::AcceptRole, IDOK}}, IDOK,
               IDOK);
}

int CMessageBoxPrompt::YesNo(const QString& text, int defaultButton, PromptIcon icon,
                             const QString& caption) {
    // Closing the box answers No, since No is the escape button here.
    return Run(parent_, {caption, text, icon},
               {{QStringLiteral("&Yes"), QMessageBox::YesRole, IDYES},
                {QStringLiteral("&No"), QMessageBox::NoRole, IDNO}},
               defaultButton, IDNO);
}

int CMessageBoxPrompt::YesNoCancel(const QString& text, int defaultButton, PromptIcon icon,
                                   const QString& caption) {
    return Run(parent_, {caption, text, icon},
               {{QStringLiteral("&Yes"), QMessageBox::YesRole, IDYES},
                {QStringLiteral("&No"), QMessageBox::NoRole, IDNO},
                {QStringLiteral("Cancel"), QMessageBox::RejectRole, IDCANCEL}},
               defaultButton, IDCANCEL);
}

int CMessageBoxPrompt::YesYesToAllNoCancel(const QString& text, const QString& caption) {
    // Yes is always the default here, and the icon is always the question icon.
    return Run(parent_, {caption, text, PromptIcon::Question},
               {{QStringLiteral("&Yes"), QMessageBox::YesRole, IDYES},
                {QStringLiteral("Yes to &All"), QMessageBox::YesRole, IDYESTOALL},
                {QStringLiteral("&No"), QMessageBox::NoRole, IDNO},
                {QStringLiteral("Cancel"), QMessageBox::RejectRole, IDCANCEL}},
               IDYES, IDCANCEL);
}

int CMessageBoxPrompt::RetryCancel(const QString& text, PromptIcon icon, const QString& caption) {
    return Run(parent_, {caption, text, icon},
               {{QStringLiteral("&Retry"), QMessageBox::AcceptRole, IDRETRY},
                {QStringLiteral("Cancel"), QMessageBox::RejectRole, IDCANCEL}},
               IDRETRY, IDCANCEL);
}
