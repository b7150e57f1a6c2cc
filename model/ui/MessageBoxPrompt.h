/*
 * Shows the program's message boxes through QMessageBox as the platform prompt, with a parent
 * widget for the boxes that can be given at construction or set later.
 */
#pragma once

#include "platform/Prompt.h"

#include <QPointer>
#include <QWidget>

// The program's message boxes on QMessageBox, with the caller's caption ("ExambryWIN" unless the
// message names its own).
class CMessageBoxPrompt final : public platform::IPrompt {
public:
    explicit CMessageBoxPrompt(QWidget* parent = nullptr) : parent_(parent) {}
    // Lets the owner change the parent after construction, so boxes opened later are centred over
    // the new window.
    void SetParent(QWidget* parent) { parent_ = parent; }

    int Ok(const QString& text, platform::PromptIcon icon, const QString& caption) override;
    int YesNo(const QString& text, int defaultButton, platform::PromptIcon icon,
              const QString& caption) override;
    int YesNoCancel(const QString& text, int defaultButton, platform::PromptIcon icon,
                    const QString& caption) override;
    int YesYesToAllNoCancel(const QString& text, const QString& caption) override;
    int RetryCancel(const QString& text, platform::PromptIcon icon, const QString& caption) override;

private:
    // A QPointer turns null when the parent widget is destroyed, so a later box opens without a
    // parent instead of over a destroyed widget.
    QPointer<QWidget> parent_;
};
