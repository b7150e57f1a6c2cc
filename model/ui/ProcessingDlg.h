#pragma once

#include "platform/Services.h"

#include <QDialog>
#include <QString>

class QLabel;

// The one-line box without caption that shows the step of a long operation. It is modeless and
// has no parent; the application installs it as the program's progress window
// (platform::Progress()), and the operations show, update and hide it through that interface.
class CProcessingDlg : public QDialog, public platform::IProgress {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 165;
    static constexpr int kTextControlId = 2031;

    CProcessingDlg();

    // Lays the box out, centred on the screen; it shows itself when a text is shown.
    void Create();
    // Stores the text and shows it at once.
    void SetText(const QString& text) override;
    const QString& GetText() const { return text_; }

    // platform::IProgress
    void Show(const QString& text) override;
    void Hide() override;
    // Hidden while a box is open above the operation, shown again with its last text when the
    // last box closes, unless the operation ended or hid it meanwhile.
    void StepAside() override;
    void ComeBack() override;

private:
    void CenterOnScreen();

    QString text_;
    QLabel* label_ = nullptr;
    int asideDepth_ = 0;
    bool shownBeforeAside_ = false;
};

// The hourglass over the whole application while a long operation runs; nested uses stack.
class CWaitCursor final : public platform::IWaitCursor {
public:
    ~CWaitCursor() override;
    void Begin() override;
    void End() override;
    int Depth() const { return depth_; }

private:
    int depth_ = 0;
};
