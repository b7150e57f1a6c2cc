/*
 * Builds two preference dialogs whose values live in form objects that also do the applying. The
 * tabbed sheet creates all four pages at construction, but it fills a page's controls from its
 * form only the first time that page is visible, either on show or on a tab change while visible,
 * and it records this in the form. On OK it copies back only the pages marked shown and lets the
 * form apply them. If the form names a refused page, the sheet switches to that page and stays
 * open. The administrator dialog builds its controls only in exec or Ok, after the setters supply
 * the preferences, font list and administrator flag.
 */
#include "dialogs/PreferencesDlg.h"

#include "dialogs/DialogWidgets.h"
#include "model/ui/HelpWindow.h"
#include "model/ui/SelectDirectoryDialog.h"
#include "system/UserPreference.h"

#include <QComboBox>
#include <QFontInfo>
#include <QGridLayout>
#include <QTabWidget>

namespace {

using dialog_widgets::CommandButton;
using dialog_widgets::ControlName;

// Each helper here names its widget through ControlName from a kind word and the numeric id, the
// scheme behind names such as page1553 and btn1045 in the header.
QCheckBox* CheckBox(QWidget* parent, const QString& text, int id) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(ControlName("check", id));
    return box;
}

QComboBox* Combo(QWidget* parent, int id, const QStringList& entries = {}) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(ControlName("combo", id));
    combo->addItems(entries);
    return combo;
}

// Selects the entry of that text (ignoring case); none when it is not listed.
void Select(QComboBox* combo, const QString& text) {
    // findText gives -1 when the text is absent, and setCurrentIndex(-1) clears the selection, so
    // an unknown text leaves currentText() empty. For example, "10" in the list "8", "10", "12"
    // selects index 1.
    combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
}

// Selects the face; a face that is not installed selects the installed one the system draws it
// with, so the box never opens blank (and OK never writes an empty face) over a face that text is
// still shown in.
void SelectFace(QComboBox* combo, const QString& face) {
    int index = combo->findText(face, Qt::MatchFixedString);
    if (index < 0 && !face.isEmpty())
        index = combo->findText(QFontInfo(QFont(face)).family(), Qt::MatchFixedString);
    combo->setCurrentIndex(index);
}

// A page's controls, the sizes of the boxes filled in when it is shown.
QWidget* Page(QWidget* parent, int id) {
    auto* page = new QWidget(parent);
    page->setObjectName(ControlName("page", id));
    return page;
}

// The font group of the Font Options page: type and size boxes under a title.
QGroupBox* FontGroup(QWidget* parent, const QString& title, QComboBox* face, QComboBox* size) {
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QFormLayout(group);
    layout->addRow(QStringLiteral("Font Type:"), face);
    layout->addRow(QStringLiteral("Font Size:"), size);
    return group;
}

// Holds one control id per Quick Preview part, indexed in step with
// CPreferenceQuickPreviewForm::kTexts and parts_.
constexpr std::array<int, CPreferenceQuickPreviewForm::kParts> kPartIds = {1048, 1049, 1050, 1051, 1052,
                                                                           1053, 1054, 1055, 1056, 1057};

} // namespace

CPropertySheetPreferenceEdit::CPropertySheetPreferenceEdit(QWidget* parent, CUserPreference& preferences,
                                                           CFontList* fonts, const QStringList& keywordLabels,
                                                           int* pageStore)
    : QDialog(parent), form_(preferences, fonts, keywordLabels, pageStore) {
    setObjectName(QStringLiteral("dlgPreferences"));
    setWindowTitle(QStringLiteral("Preferences"));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabPreferences"));
    // Each page has one help topic for all its controls; the sheet's own buttons have none.
    const struct {
        QWidget* page;
        const char* title;
        int helpId;
    } pages[] = {{MakeGeneralPage(), "General", 8009},
                 {MakeQuickPreviewPage(), "Quick Preview", 8015},
                 {MakeTestWindowPage(), "Test Window", 8017},
                 {MakeFontPage(), "Font Options", 5007}};
    for (const auto& page : pages) {
        help::SetFixedHelpId(*page.page, page.helpId);
        tabs_->addTab(page.page, QString::fromLatin1(page.title));
    }
    // The start page is set before currentChanged is connected, so neither this call nor the
    // addTab calls above fill any page. The current page is filled later in showEvent.
    tabs_->setCurrentIndex(form_.StartPage());
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int page) {
        // The guard keeps tab changes made before the dialog is visible, for example through
        // Tabs(), from filling pages early.
        if (isVisible())
            ShowPage(page);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    QDialogButtonBox* buttons = dialog_widgets::OkCancel(this, [this] { Ok(); });
    help::SetFixedHelpId(*buttons, help::kNoHelp);
    layout->addWidget(buttons);
}

void CPropertySheetPreferenceEdit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // ShowPage returns at once for a page already shown, so showing the dialog again does not
    // reload its controls over the user's edits.
    ShowPage(tabs_->currentIndex());
}

QWidget* CPropertySheetPreferenceEdit::MakeGeneralPage() {
    QWidget* page = Page(this, 1553);
    autoPrompt_ = CheckBox(page, QStringLiteral("Auto prompt to select Question Type"), 1070);
    autoLoad_ = CheckBox(page, QStringLiteral("Auto load the last test"), 1071);
    showAccess_ =
        CheckBox(page, QStringLiteral("Show User Access Rights on Instruction, Item Bank and Test"), 1083);
    // The General page only displays the multimedia folder, sized to 40 characters. TakeShownPages
    // never reads it back, so this page cannot change the folder.
    multimedia_ = dialog_widgets::ReadOnlyEdit(page, 803, QString());
    dialog_widgets::ShowCharacters(multimedia_, 40);
    QPushButton* browse = CommandButton(page, QStringLiteral("Browse..."), 1045);
    browse->hide();
    auto* folder = new QHBoxLayout;
    folder->addWidget(multimedia_, 1);
    folder->addWidget(browse);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(autoPrompt_);
    layout->addWidget(autoLoad_);
    layout->addWidget(showAccess_);
    layout->addWidget(new QLabel(QStringLiteral("Multimedia File Path:"), page));
    layout->addLayout(folder);
    layout->addStretch();
    return page;
}

QWidget* CPropertySheetPreferenceEdit::MakeQuickPreviewPage() {
    QWidget* page = Page(this, 1552);
    auto* boxes = new QGridLayout;
    for (int i = 0; i < CPreferenceQuickPreviewForm::kParts; ++i) {
        parts_[i] = CheckBox(page, QString::fromLatin1(CPreferenceQuickPreviewForm::kTexts[i]), kPartIds[i]);
        // Places part i at row i % 5 and column i / 5. With ten parts, indexes 0 to 4 fill the
        // first column and 5 to 9 the second; part 7, for instance, lands at row 2, column 1.
        boxes->addWidget(parts_[i], i % 5, i / 5);
    }
    QPushButton* all = CommandButton(page, QStringLiteral("Select All"), 1083);
    QPushButton* none = CommandButton(page, QStringLiteral("Clear All"), 1084);
    // Select All and Clear All change only the boxes. The form receives their states at OK,
    // through TakeShownPages.
    connect(all, &QPushButton::clicked, this, [this] {
        for (QCheckBox* box : parts_)
            box->setChecked(true);
    });
    connect(none, &QPushButton::clicked, this, [this] {
        for (QCheckBox* box : parts_)
            box->setChecked(false);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    layout->addStretch();
    return page;
}

QWidget* CPropertySheetPreferenceEdit::MakeTestWindowPage() {
    QWidget* page = Page(this, 1551);
    showKeywords_ = CheckBox(page, QStringLiteral("Show Keywords:"), 1113);
    column1_ = Combo(page, 301);
    column2_ = Combo(page, 302);
    itemBankName_ = CheckBox(page, QStringLiteral("Item Bank Name"), 1058);
    objectiveName_ = CheckBox(page, QStringLiteral("Objective Name"), 1059);
    questionType_ = CheckBox(page, QStringLiteral("Question Type"), 1060);
    for (QCheckBox* hidden : {itemBankName_, objectiveName_, questionType_}) {
        hidden->hide();
        hidden->setEnabled(false);
    }
    // Unlike the other controls, this box writes into the form at once. ShowPage blocks its signal
    // while loading, so only user toggles reach this handler.
    connect(showKeywords_, &QCheckBox::toggled, this, [this](bool on) {
        form_.testWindow.SetShowKeywords(on);
        if (!on) {
            // A column box can have no selection, for example after setCurrentIndex with an index
            // the list lacks. Turning keywords off puts back the form's stored column in that
            // case.
            if (column1_->currentIndex() < 0)
                column1_->setCurrentIndex(form_.testWindow.column1);
            if (column2_->currentIndex() < 0)
                column2_->setCurrentIndex(form_.testWindow.column2);
        }
        EnableKeywordColumns();
    });
    auto* columns = new QFormLayout;
    columns->addRow(QStringLiteral("Keyword Column 1:"), column1_);
    columns->addRow(QStringLiteral("Keyword Column 2:"), column2_);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(showKeywords_);
    layout->addLayout(columns);
    layout->addStretch();
    return page;
}

QWidget* CPropertySheetPreferenceEdit::MakeFontPage() {
    QWidget* page = Page(this, 1545);
    defaultFace_ = Combo(page, 1081);
    defaultSize_ = Combo(page, 1082);
    headerFace_ = Combo(page, 3626);
    headerSize_ = Combo(page, 853);
    labelFace_ = Combo(page, 3629);
    labelSize_ = Combo(page, 857);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(FontGroup(page, QStringLiteral(" New Question and DOS, Talent, and RTF Imports "),
                                defaultFace_, defaultSize_));
    layout->addWidget(
        FontGroup(page, QStringLiteral(" Header and Footer for Item Bank Details, Test, and Test Details "),
                  headerFace_, headerSize_));
    layout->addWidget(
        FontGroup(page, QStringLiteral(" Number and Answer Labels for Test Only "), labelFace_, labelSize_));
    layout->addStretch();
    return page;
}

// Both keyword column boxes are enabled only while Show Keywords is checked.
void CPropertySheetPreferenceEdit::EnableKeywordColumns() {
    column1_->setEnabled(showKeywords_->isChecked());
    column2_->setEnabled(showKeywords_->isChecked());
}

void CPropertySheetPreferenceEdit::ShowPage(int page) {
    // Each page is filled at most once per run. The form records which pages were shown, and both
    // TakeShownPages and the form's Ok rely on that record.
    if (form_.WasShown(page))
        return;
    form_.PageShown(page);
    switch (page) {
    case CPreferenceSheetForm::kGeneral: {
        const CPreferenceGeneralForm& general = form_.general;
        autoPrompt_->setChecked(general.autoPrompt);
        autoLoad_->setChecked(general.autoLoad);
        showAccess_->setChecked(general.showAccessRights);
        multimedia_->setText(general.multimediaFolder);
        multimedia_->setToolTip(general.multimediaFolder);
        break;
    }
    case CPreferenceSheetForm::kQuickPreview:
        for (int i = 0; i < CPreferenceQuickPreviewForm::kParts; ++i)
            parts_[i]->setChecked(form_.quickPreview.checks[i]);
        break;
    case CPreferenceSheetForm::kTestWindow: {
        const CPreferenceTestWindowForm& window = form_.testWindow;
        for (QComboBox* combo : {column1_, column2_}) {
            // The keyword entries are copied into both column boxes, and only then are the stored
            // column indexes selected, since an index needs its entries in place.
            combo->clear();
            combo->addItems(window.Entries());
        }
        column1_->setCurrentIndex(window.column1);
        column2_->setCurrentIndex(window.column2);
        itemBankName_->setChecked(window.itemBankName);
        objectiveName_->setChecked(window.objectiveName);
        questionType_->setChecked(window.questionType);
        // The blocker lasts until the end of this case. It keeps the toggled handler from running
        // while loading, so EnableKeywordColumns is called directly instead.
        const QSignalBlocker blocker(showKeywords_);
        showKeywords_->setChecked(window.showKeywords);
        EnableKeywordColumns();
        break;
    }
    case CPreferenceSheetForm::kFontOptions: {
        const CPreferenceFontForm& font = form_.font;
        // All three face boxes share one face list. Default size uses font.sizes, while header and
        // label sizes use font.testSizes.
        for (QComboBox* faces : {defaultFace_, headerFace_, labelFace_})
            faces->addItems(font.faces);
        defaultSize_->addItems(font.sizes);
        headerSize_->addItems(font.testSizes);
        labelSize_->addItems(font.testSizes);
        // Selections come after the lists are filled. A stored size that is not listed leaves its
        // box empty, so OK would then write an empty size text.
        SelectFace(defaultFace_, font.defaultFace);
        Select(defaultSize_, font.defaultSize);
        SelectFace(headerFace_, font.headerFace);
        Select(headerSize_, font.headerSize);
        SelectFace(labelFace_, font.labelFace);
        Select(labelSize_, font.labelSize);
        break;
    }
    default:
        break;
    }
}

// Controls of a page never shown were never loaded: their boxes are unchecked and their combos
// empty. Copying them would overwrite the form's values, which is why each page is guarded by
// WasShown.
void CPropertySheetPreferenceEdit::TakeShownPages() {
    if (form_.WasShown(CPreferenceSheetForm::kGeneral)) {
        CPreferenceGeneralForm& general = form_.general;
        general.autoPrompt = autoPrompt_->isChecked();
        general.autoLoad = autoLoad_->isChecked();
        general.showAccessRights = showAccess_->isChecked();
    }
    if (form_.WasShown(CPreferenceSheetForm::kQuickPreview))
        for (int i = 0; i < CPreferenceQuickPreviewForm::kParts; ++i)
            form_.quickPreview.checks[i] = parts_[i]->isChecked();
    if (form_.WasShown(CPreferenceSheetForm::kTestWindow)) {
        CPreferenceTestWindowForm& window = form_.testWindow;
        window.showKeywords = showKeywords_->isChecked();
        // An index of -1, meaning no entry selected, is stored unchanged.
        window.column1 = column1_->currentIndex();
        window.column2 = column2_->currentIndex();
    }
    if (form_.WasShown(CPreferenceSheetForm::kFontOptions)) {
        CPreferenceFontForm& font = form_.font;
        font.defaultFace = defaultFace_->currentText();
        font.defaultSize = defaultSize_->currentText();
        font.headerFace = headerFace_->currentText();
        font.headerSize = headerSize_->currentText();
        font.labelFace = labelFace_->currentText();
        font.labelSize = labelSize_->currentText();
    }
}

void CPropertySheetPreferenceEdit::Ok() {
    TakeShownPages();
    // The current tab is passed to the form, which returns a page index to refuse OK, or a
    // negative number to accept.
    const int refused = form_.Ok(tabs_->currentIndex());
    if (refused >= 0) {
        // The dialog stays open with the refused page in front, and the controls keep the user's
        // edits.
        tabs_->setCurrentIndex(refused);
        return;
    }
    accept();
}

void CPropertySheetPreferenceEdit::reject() {
    // Cancel and Escape keep the page for the next run; nothing is written.
    form_.Cancel(tabs_->currentIndex());
    QDialog::reject();
}

// --- Administrator ---------------------------------------------------------------------------------

CAdministratorPreferencesDlg::CAdministratorPreferencesDlg(int dialogId, QWidget* parent)
    : QDialog(parent), dialogId_(dialogId) {
    // With the default id this gives the object name the header lists as dlg1539.
    setObjectName(ControlName("dlg", dialogId));
    setWindowTitle(QStringLiteral("Preferences"));
}

int CAdministratorPreferencesDlg::exec() {
    // Build must run before the dialog shows, so the setters have to be called before exec.
    Build();
    return QDialog::exec();
}

void CAdministratorPreferencesDlg::Build() {
    // built_ makes repeat calls do nothing. Without preferences nothing is built, so exec would
    // show an empty dialog and Ok would just return.
    if (built_ || !preferences_)
        return;
    built_ = true;
    // The form has to be initialized first, because the combo entries, the selections and the
    // folder state below are all read from it.
    form_.Init(*preferences_, fonts_, administrator_);
    face_ = Combo(this, 3622, form_.faces);
    size_ = Combo(this, 851, form_.sizes);
    SelectFace(face_, form_.face);
    Select(size_, form_.size);
    auto* fonts = new QGroupBox(QStringLiteral("New Question and DOS Import"), this);
    auto* fontLayout = new QFormLayout(fonts);
    fontLayout->addRow(QStringLiteral("Default Font Type:"), face_);
    fontLayout->addRow(QStringLiteral("Default Font Size:"), size_);

    folder_ = dialog_widgets::LimitedEdit(this, 803, 255);
    folder_->setText(form_.multimediaFolder);
    // The folder is read-only unless the form allows editing, and Browse is hidden in the same
    // case. OK still reads the folder text either way.
    folder_->setReadOnly(!form_.IsFolderEditable());
    dialog_widgets::ShowCharacters(folder_, 40);
    QPushButton* browse = CommandButton(this, QStringLiteral("Browse..."), 1045);
    browse->setVisible(form_.IsFolderEditable());
    connect(browse, &QPushButton::clicked, this, [this] {
        // The picker starts at the current text. An empty result, meaning the picker was
        // cancelled, leaves the text as it was.
        const QString chosen = ChooseFolder(folder_->text());
        if (!chosen.isEmpty())
            folder_->setText(chosen);
    });
    auto* folder = new QHBoxLayout;
    folder->addWidget(folder_, 1);
    folder->addWidget(browse);

    QCheckBox* autoPrompt = CheckBox(this, QStringLiteral("Auto prompt to select Question Type"), 3623);
    QCheckBox* autoLoad = CheckBox(this, QStringLiteral("Auto load the last test"), 3624);
    autoPrompt->setChecked(form_.autoPrompt);
    autoLoad->setChecked(form_.autoLoad);
    for (QCheckBox* hidden : {autoPrompt, autoLoad}) {
        hidden->hide();
        hidden->setEnabled(false);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fonts);
    layout->addWidget(new QLabel(QStringLiteral("Multimedia File Path:"), this));
    layout->addLayout(folder);
    layout->addWidget(dialog_widgets::OkCancel(this, [this] { Ok(); }));
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString CAdministratorPreferencesDlg::ChooseFolder(const QString& current) {
    CSelectDirectoryDialog picker(current, CAdministratorPreferencesForm::kBrowseTitle, 0, this);
    // Only a DoModal result of 1 counts as a confirmed choice; any other result gives an empty
    // string.
    return picker.DoModal() == 1 ? picker.GetFolder() : QString();
}

void CAdministratorPreferencesDlg::Ok() {
    // Build runs here too, so the controls exist even when Ok is called without exec.
    Build();
    if (!preferences_)
        return;
    form_.face = face_->currentText();
    form_.size = size_->currentText();
    form_.multimediaFolder = folder_->text();
    // The form writes face, size and folder into the preferences and font list, and only then does
    // the dialog close as accepted.
    form_.Ok(*preferences_, fonts_);
    accept();
}
