#pragma once

#include "platform/Prompt.h"

#include <QPointer>
#include <QWidget>

// The program's message boxes on QMessageBox, with the caption "ExambryWIN".
class CMessageBoxPrompt final : public platform::IPrompt {
public:
    explicit CMessageBoxPrompt(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    int Ok(const QString& text, platform::PromptIcon icon) override;
    int YesNo(const QString& text, int defaultButton, platform::PromptIcon icon) override;
    int YesNoCancel(const QString& text, int defaultButton, platform::PromptIcon icon) override;
    int YesYesToAllNoCancel(const QString& text) override;
    int RetryCancel(const QString& text, platform::PromptIcon icon) override;

private:
    QPointer<QWidget> parent_;
};
