/*
 * Builds and runs the question editor: a name line, a formatting toolbar, a fixed-height question
 * text and one tab per page kind the question's type calls for, all editing the
 * CQuestionSheetForm's working copy. The constructor creates the widgets and the menu, then loads
 * the values and the pages and activates the opening page. Only after that does it connect tab
 * changes, so the opening page switch does not fire the handler. CEditorCommands drives
 * formatting, spell checking and the active editor. The sheet hands it the question text, and
 * through the IQuestionSheetHost methods the pages attach their own editors. OK runs the form's
 * checks and ends the dialog only when they pass; OK and Cancel both record the open tab in the
 * last-page slot.
 */
#include "dialogs/PropertySheetQuestionEdit.h"

#include "dialogs/AnswerPages.h"
#include "dialogs/EditorCommands.h"
#include "dialogs/MatchingPage.h"
#include "dialogs/MultipleChoicePage.h"
#include "dialogs/SpellCheckForm.h"
#include "model/Question.h"
#include "richtext/RichTextEx.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int kQuestionTextId = 3209;

QAction* AddCommand(QMenu* menu, const QString& text, int id) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QStringLiteral("cmd%1").arg(id));
    return action;
}

} // namespace

CPropertySheetQuestionEdit::CPropertySheetQuestionEdit(QuestionSheetInputs inputs, QWidget* parent)
    : QDialog(parent), inputs_(std::move(inputs)),
      form_(*inputs_.question, inputs_.questions, inputs_.editable) {
    // The slot is written on every close and read at start, so a null slot is pointed at a member
    // here rather than tested at each use; a caller that passes none simply never sees the index.
    if (!inputs_.lastPage)
        inputs_.lastPage = &ownLastPage_;
    setObjectName(QStringLiteral("sheet409"));
    setWindowTitle(inputs_.caption);

    commands_ = new CEditorCommands(this);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("edit131"));
    name_->setMaxLength(CQuestionSheetForm::kMaxNameLength);
    name_->setToolTip(QStringLiteral("Question Edit"));
    // The name edit is filtered so that a Tab out of it makes the question text the active editor
    // (see eventFilter).
    name_->installEventFilter(this);
    toolBar_ =
        new CToolBarCtrlTextFormat(inputs_.fontList, CToolBarCtrlTextFormat::kQuestionEditorButtons, this);
    commands_->SetToolBar(toolBar_);
    commands_->SetZoomInContext(inputs_.fontList, form_.Working().GetType(), inputs_.multimediaFolder);
    if (inputs_.system)
        commands_->SetSpellCheckFolder(inputs_.system->GetSettingsFolders().userFolder);
    commands_->SetMultimediaFailureMessage(
        QStringLiteral("Error inserting multimedia file to question content."));
    questionText_ = new CRichTextEx(this);
    questionText_->setObjectName(QStringLiteral("edit%1").arg(kQuestionTextId));
    questionText_->setToolTip(QStringLiteral("Question Contents"));
    SetEditorDefaultFont(*questionText_, inputs_.fontList);
    commands_->AttachEditor(questionText_, question_page::kSheetHelpDialog, form_.Working().GetType());
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tab12320"));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("btn1"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(CQuestionSheetForm::CancelText(inputs_.savedBefore), this);
    cancel_->setObjectName(QStringLiteral("btn2"));
    cancel_->setAutoDefault(false);
    // BuildMenu needs commands_ to exist already, because that object lays out the shared menus
    // and adds the lock item to its tools menu.
    BuildMenu();

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu_);
    auto* top = new QHBoxLayout;
    top->addWidget(name_);
    top->addWidget(toolBar_, 1);
    layout->addLayout(top);
    hint_ = new QLabel(CQuestionSheetForm::NextQuestionHint(inputs_.savedBefore), this);
    hint_->setObjectName(QStringLiteral("staticHint"));
    hint_->setWordWrap(true);
    hint_->setVisible(!hint_->text().isEmpty());
    layout->addWidget(hint_);
    // The question keeps a few lines whichever page is shown; the pages take the rest, so switching
    // pages never moves the tabs.
    questionText_->setFixedHeight(questionText_->fontMetrics().lineSpacing() * 5 +
                                  2 * questionText_->frameWidth());
    // With a line spacing of 16 pixels and a 1-pixel frame, the fixed height works out as 16*5 +
    // 2*1 = 82 pixels.
    layout->addWidget(questionText_);
    layout->addWidget(tabs_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    // Both buttons go through the overridden accept and reject, so OK is validated first and both
    // buttons record the open tab.
    connect(ok_, &QPushButton::clicked, this, &CPropertySheetQuestionEdit::accept);
    connect(cancel_, &QPushButton::clicked, this, &CPropertySheetQuestionEdit::reject);
    connect(toolBar_, &CToolBarCtrlTextFormat::CommandTriggered, this, [this](int command, bool checked) {
        // Only the toolbar's lock command is handled here; its other commands are left to
        // CEditorCommands.
        if (command == CToolBarCtrlTextFormat::kLock)
            SetQuestionLock(checked);
    });

    // The values, the pages and the first page.
    name_->setText(form_.InitialName());
    questionText_->SetRTF(form_.InitialText());
    // Pages are appended to the tabs and to pageList_ together, so tab index i and pageList_ index
    // i name the same page; the activation code below and the currentChanged handler rely on this.
    AddPagesForType();
    const int remembered = *inputs_.lastPage;
    // A remembered index outside the tabs leaves the first tab shown, for example 3 when only two
    // pages were created because factories were missing.
    if (remembered >= 0 && remembered < tabs_->count())
        tabs_->setCurrentIndex(remembered);
    if (IQuestionPage* first = pageList_.empty() ? nullptr : pageList_.front())
        first->Activate(); // the answer page is created with the sheet
    // The restored page is activated by hand because currentChanged is connected only below; when
    // it is the first page, it is activated a second time.
    if (IQuestionPage* current = tabs_->currentIndex() >= 0 ? pageList_.at(tabs_->currentIndex()) : nullptr)
        current->Activate();
    commands_->SetSpellCheckTexts({[this](CSpellCheckForm& form) { FillSpellCheck(form); },
                                   [this](CSpellCheckForm& form) { TakeSpellCheck(form); }});
    // The handler is connected after the opening page is chosen, so the setCurrentIndex call above
    // does not fire it; the range check keeps out the -1 sent when no tab is current.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(pageList_.size()))
            pageList_.at(index)->Activate();
    });

    // Without the right to lock, both the toolbar button and the menu action are removed, and
    // lockAction_ is nulled so that SetQuestionLock skips it.
    if (form_.CanLockQuestion()) {
        SetQuestionLock(form_.Working().IsProtected());
    } else {
        toolBar_->RemoveLockButton();
        delete lockAction_;
        lockAction_ = nullptr;
    }
    commands_->DisableFormatControls();
    ok_->setEnabled(form_.IsOkAllowedAtStart());
    // Keyword List needs the form's permission, a system to edit the item bank's list and a dialog
    // runner; OnKeywordList repeats the same test before acting.
    keywordListAction_->setEnabled(form_.CanEditKeywordList() && inputs_.system && inputs_.keywordListDialog);
    name_->setFocus();
}

// Pages that are their own widget belong to the tab widget; the others are deleted here, before
// the widgets they show.
CPropertySheetQuestionEdit::~CPropertySheetQuestionEdit() = default;

void CPropertySheetQuestionEdit::BuildMenu() {
    menu_ = new QMenuBar(this);
    menu_->setObjectName(QStringLiteral("menu121"));
    // The callback runs inside BuildMenus to put Lock Question into its tools menu, and
    // lockAction_ is set only once it has run; the connect below uses that pointer.
    commands_->BuildMenus(menu_, [this](QMenu* tools) {
        lockAction_ = AddCommand(tools, QStringLiteral("&Lock Question"), kLockQuestion);
        lockAction_->setCheckable(true);
    });
    // The menu toggles from the working copy's stored flag, not from the action's checked state,
    // so the menu and the toolbar stay in step through SetQuestionLock.
    connect(lockAction_, &QAction::triggered, this,
            [this] { SetQuestionLock(!form_.Working().IsProtected()); });

    QMenu* option = menu_->addMenu(QStringLiteral("&Option"));
    keywordListAction_ = AddCommand(option, QStringLiteral("&Keyword List..."), kKeywordList);
    connect(keywordListAction_, &QAction::triggered, this, &CPropertySheetQuestionEdit::OnKeywordList);
}

void CPropertySheetQuestionEdit::AddPagesForType() {
    QuestionPageContext context;
    context.question = &form_.Working();
    context.keywordPack = inputs_.keywordPack;
    context.levels = inputs_.levels;
    context.system = inputs_.system;
    context.fontList = inputs_.fontList;
    context.multimediaFolder = inputs_.multimediaFolder;
    context.spellCheckFolder = commands_->GetSpellCheckFolder();
    context.shownFromTest = inputs_.shownFromTest;
    context.sheet = this;

    // The page kinds come from the form by type, and the answer page class is chosen here. Every
    // type other than true/false, multiple choice and matching gets the fill-in and essay page.
    const int type = form_.Working().GetType();
    for (const QuestionPageKind kind : CQuestionSheetForm::PagesForType(type)) {
        std::unique_ptr<IQuestionPage> page;
        switch (kind) {
        case QuestionPageKind::Answer:
            if (type == kTrueFalseType)
                page = std::make_unique<CPropertyPageTabTrueFalse>(context, tabs_);
            else if (type == kMultipleChoiceType)
                page = std::make_unique<CPropertyPageTabMultipleChoice>(context, tabs_);
            else if (type == kMatchingType)
                page = std::make_unique<CPropertyPageTabMatching>(context, tabs_);
            else
                page = std::make_unique<CPropertyPageTabFillInAndEssay>(context, tabs_);
            break;
        // The other kinds come from optional factories; a missing factory leaves page empty, and
        // that kind gets no tab.
        case QuestionPageKind::Score:
            if (inputs_.factories.score)
                page = inputs_.factories.score(context, tabs_);
            break;
        case QuestionPageKind::Keyword:
            if (inputs_.factories.keyword)
                page = inputs_.factories.keyword(context, tabs_);
            break;
        case QuestionPageKind::ItemAnalysis:
            if (inputs_.factories.itemAnalysis)
                page = inputs_.factories.itemAnalysis(context, tabs_);
            break;
        case QuestionPageKind::ResponseFrequency:
            if (inputs_.factories.responseFrequency)
                page = inputs_.factories.responseFrequency(context, tabs_);
            break;
        }
        if (!page)
            continue;
        // The page reads the working copy before its widget is put into a tab.
        page->LoadFromQuestion();
        tabs_->addTab(page->Widget(), page->Caption());
        pageList_.push_back(page.get());
        // A page whose widget is the page object itself now belongs to the tab widget.
        if (dynamic_cast<QWidget*>(page.get()) == page->Widget())
            (void)page.release();
        else
            pages_.push_back(std::move(page));
    }
    // The form gets the same raw pointers as pageList_. Ownership stays with the tab widget or
    // with pages_.
    form_.SetPages(pageList_);
}

// Puts the checker in question mode and fills it with the editor's RTF and the stored reference,
// with reference checking off; each page then adds its own texts in tab order.
void CPropertySheetQuestionEdit::FillSpellCheck(CSpellCheckForm& form) {
    form.SetKind(CSpellCheckForm::kQuestion);
    form.SetQuestionType(form_.Working().GetType());
    form.Text() = questionText_->GetRTF();
    // The reference as the question holds it; the Keyword page hands in its own once opened.
    form.Reference() = form_.Working().GetReference();
    form.SetCheckReference(false);
    for (IQuestionPage* page : pageList_)
        page->FillSpellCheck(form);
}

void CPropertySheetQuestionEdit::TakeSpellCheck(CSpellCheckForm& form) {
    // Writes the corrected question text back into the editor, then lets each page take its own
    // texts in the same order FillSpellCheck used.
    PutEditorText(*questionText_, form.Text());
    for (IQuestionPage* page : pageList_)
        page->TakeSpellCheck(form);
}

// Linear search that returns the first page of that kind, or null when the type has no such page
// or its factory was missing.
IQuestionPage* CPropertySheetQuestionEdit::Page(QuestionPageKind kind) const {
    for (IQuestionPage* page : pageList_) {
        if (page->Kind() == kind)
            return page;
    }
    return nullptr;
}

// Runs on both OK and Cancel, so the next editor opens on this tab; the value is -1 when there are
// no tabs.
void CPropertySheetQuestionEdit::StoreLastPage() {
    *inputs_.lastPage = tabs_->currentIndex();
}

// Status 1 means the form passed its checks and stored the question. Only then is the tab recorded
// and the dialog closed through the base accept, which bypasses the override. Any other status
// leaves the dialog open and is returned to the caller.
int CPropertySheetQuestionEdit::ValidateAndSaveQuestion() {
    const int result = form_.ValidateAndSaveQuestion(name_->text(), ReadEditor(*questionText_));
    if (result == 1) {
        StoreLastPage();
        QDialog::accept();
    }
    return result;
}

// Does nothing while OK is disabled, so nothing is saved while the opening state or a page has
// turned OK off.
void CPropertySheetQuestionEdit::accept() {
    if (ok_->isEnabled())
        ValidateAndSaveQuestion();
}

void CPropertySheetQuestionEdit::reject() {
    StoreLastPage();
    QDialog::reject();
}

// The key is not consumed: the base result is returned, so the focus still moves on, and the
// queued call runs after that focus change has been handled.
bool CPropertySheetQuestionEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == name_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        // Once the key has moved the focus on.
        QMetaObject::invokeMethod(
            this, [this] { commands_->Activate(questionText_); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

// Does nothing when the question cannot be locked. setChecked does not emit triggered, so updating
// the menu mark does not loop back into this method.
void CPropertySheetQuestionEdit::SetQuestionLock(bool locked) {
    if (!form_.CanLockQuestion())
        return;
    toolBar_->SetLockButton(locked);
    form_.SetQuestionLock(locked);
    if (lockAction_)
        lockAction_->setChecked(locked);
}

void CPropertySheetQuestionEdit::OnKeywordList() {
    if (!inputs_.system || !inputs_.keywordListDialog || !form_.CanEditKeywordList())
        return;
    // A Keyword page that has already been created keeps its ticked keywords before the list can
    // change under it.
    IQuestionPage* keywords = Page(QuestionPageKind::Keyword);
    if (keywords && keywords->IsCreated())
        keywords->KeepKeywordSelections();
    // Only a dialog result of 1 leads on; any other result leaves the pack and the page as they
    // were.
    if (inputs_.system->EditItemBankKeywordList(inputs_.system->GetOpenItemBank(),
                                                inputs_.keywordListDialog) != 1)
        return;
    // The refreshed pack replaces the one that was handed in, and the Keyword page gets it even if
    // its widgets have not been created yet.
    inputs_.keywordPack = inputs_.system->GetItemBankKeywords();
    if (keywords)
        keywords->SetKeywordPack(inputs_.keywordPack);
}

void CPropertySheetQuestionEdit::EnableOk(bool enable) {
    ok_->setEnabled(enable);
}

bool CPropertySheetQuestionEdit::IsOkEnabled() const {
    return ok_->isEnabled();
}

// Pages attach their own editors here, so the shared toolbar and menu act on them as well.
void CPropertySheetQuestionEdit::AttachEditor(CRichTextEx* editor, int helpDialog, int helpControl) {
    commands_->AttachEditor(editor, helpDialog, helpControl);
}

CRichTextEx* CPropertySheetQuestionEdit::ActiveEditor() const {
    return commands_->ActiveEditor();
}

void CPropertySheetQuestionEdit::SetActiveEditor(CRichTextEx* editor) {
    commands_->SetActiveEditor(editor);
}
