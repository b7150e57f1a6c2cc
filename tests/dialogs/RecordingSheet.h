#pragma once

#include "dialogs/QuestionPage.h"

#include <vector>

namespace dialogs_testing {

// The question editor sheet as its pages see it: records the OK states the pages ask for and the
// editors they hand over.
class RecordingSheet final : public IQuestionSheetHost {
public:
    void EnableOk(bool enable) override { okCalls.push_back(enable); }
    bool IsOkEnabled() const override { return !okCalls.empty() && okCalls.back(); }
    void AttachEditor(CRichTextEx* editor, int helpDialog, int helpControl) override {
        attached.push_back({editor, helpDialog, helpControl});
    }
    CRichTextEx* ActiveEditor() const override { return active; }
    void SetActiveEditor(CRichTextEx* editor) override { active = editor; }

    struct Attached {
        CRichTextEx* editor;
        int helpDialog;
        int helpControl;
    };
    std::vector<bool> okCalls;
    std::vector<Attached> attached;
    CRichTextEx* active = nullptr;
};

} // namespace dialogs_testing
