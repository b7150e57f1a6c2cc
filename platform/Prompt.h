#pragma once

#include <QString>

namespace platform {

// Button ids returned by every prompt, as the Win32 message box returns them.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDRETRY = 4;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
// The Yes-to-All prompt answers 4 for "Yes to All".
inline constexpr int IDYESTOALL = 4;

// Caption of the program's message boxes, unless a message names its own.
inline const QString kPromptCaption = QStringLiteral("ExambryWIN");

enum class PromptIcon { None, Information, Warning, Error, Question };

enum class PromptKind { Ok, YesNo, YesNoCancel, YesYesToAllNoCancel, RetryCancel };

// Every message box the program shows goes through this interface. The GUI implements it with
// QMessageBox; tests script it. Every box takes the caption "ExambryWIN" unless the caller gives the
// caption of its message.
class IPrompt {
public:
    virtual ~IPrompt() = default;

    // OK box; returns IDOK.
    virtual int Ok(const QString& text, PromptIcon icon = PromptIcon::Warning,
                   const QString& caption = kPromptCaption) = 0;
    // Yes/No box; defaultButton is IDYES or IDNO. Returns IDYES or IDNO.
    virtual int YesNo(const QString& text, int defaultButton = IDYES, PromptIcon icon = PromptIcon::Question,
                      const QString& caption = kPromptCaption) = 0;
    // Yes/No/Cancel box; returns IDYES, IDNO or IDCANCEL.
    virtual int YesNoCancel(const QString& text, int defaultButton = IDYES,
                            PromptIcon icon = PromptIcon::Question,
                            const QString& caption = kPromptCaption) = 0;
    // Yes / Yes to All / No / Cancel; returns IDYES, IDYESTOALL, IDNO or IDCANCEL.
    virtual int YesYesToAllNoCancel(const QString& text, const QString& caption = kPromptCaption) = 0;
    // Retry/Cancel box; returns IDRETRY or IDCANCEL.
    virtual int RetryCancel(const QString& text, PromptIcon icon = PromptIcon::Warning,
                            const QString& caption = kPromptCaption) = 0;
};

} // namespace platform
