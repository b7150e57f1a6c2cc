/*
 * Provides the rich-text formatting toolbar and a command hub that ties the toolbar, the Edit and
 * Tools menus and the keyboard to whichever attached editor is active. Editors join through
 * AttachEditor, which makes this object their event filter and callback target. Focus, click and
 * key callbacks make an editor active_, and RefreshFormatControls then mirrors its font setting
 * into the toolbar and the menu checks. Toolbar buttons and menu items both end in RunCommand,
 * which acts on active_ only. While the toolbar shows a setting its showing_ flag is set, and no
 * signal is emitted while it is set.
 */
#include "dialogs/EditorCommands.h"

#include "dialogs/DialogZoomIn.h"
#include "dialogs/EditorText.h"
#include "dialogs/SpellCheckDlg.h"
#include "model/FontSetting.h"
#include "model/ui/FontResources.h"
#include "model/ui/HelpWindow.h"
#include "model/ui/ThemeIcon.h"
#include "platform/Services.h"
#include "richtext/FindReplaceDlg.h"
#include "richtext/MultimediaInsert.h"
#include "richtext/RichTextEx.h"
#include "richtext/SymbolMapDlg.h"
#include "richtext/WindowsInput.h"
#include "richtext/image/ImageConversion.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <span>

namespace {

// The sizes of the font-size box, top to bottom.
constexpr int kFontSizes[] = {72, 48, 36, 28, 26, 24, 22, 20, 18, 16, 14, 12, 11, 10, 9, 8};
// The font-name box is wide enough for this many characters of a face name.
constexpr int kFontNameCharacters = 16;
// Controls that keep the toolbar alive when they take the focus from an editor: the two font boxes
// and the question text.
constexpr int kQuestionTextId = 3209;

// One toolbar button: the command it emits, its label (also its tooltip), and whether it can be
// checked.
struct ButtonSpec {
    int command;
    const char* text;
    bool checkable;
    // Its picture: the first of these icon-theme names the theme has, else our own picture.
    std::initializer_list<const char*> themeIcons;
    const char* resourceIcon;
};
// The buttons in toolbar order; a toolbar of n buttons has the first n.
const ButtonSpec kButtons[] = {
    {CToolBarCtrlTextFormat::kBold, "Bold", true, {"format-text-bold"}, "bold"},
    {CToolBarCtrlTextFormat::kItalic, "Italic", true, {"format-text-italic"}, "italic"},
    {CToolBarCtrlTextFormat::kUnderline, "Underline", true, {"format-text-underline"}, "underline"},
    {CToolBarCtrlTextFormat::kAlignLeft, "Align Left", true, {"format-justify-left"}, "align-left"},
    {CToolBarCtrlTextFormat::kAlignCenter, "Align Center", true, {"format-justify-center"}, "align-center"},
    {CToolBarCtrlTextFormat::kAlignRight, "Align Right", true, {"format-justify-right"}, "align-right"},
    {CToolBarCtrlTextFormat::kZoomIn, "Zoom In", false, {"view-fullscreen"}, "zoom-in"},
    {CToolBarCtrlTextFormat::kInsertMultimedia,
     "Insert Multimedia File",
     false,
     {"insert-object"},
     "multimedia"},
    {CToolBarCtrlTextFormat::kInsertSymbol, "Insert Symbol", false, {"accessories-character-map"}, "symbol"},
    {CToolBarCtrlTextFormat::kLock, "Question Lock", true, {"changes-prevent", "system-lock-screen"}, "lock"},
};

// A linear search of kButtons that returns null for a command without a spec; AddButton
// dereferences the result, so it is only given commands listed there.
const ButtonSpec* SpecOf(int command) {
    for (const ButtonSpec& button : kButtons)
        if (button.command == command)
            return &button;
    return nullptr;
}

// Falls back to the bundled SVG named after resourceIcon when the theme has none of the listed
// names.
QIcon ButtonIcon(const ButtonSpec& button) {
    return theme_icon::FirstOf(
        std::span(button.themeIcons.begin(), button.themeIcons.size()),
        QIcon(QStringLiteral(":/exambry/format/%1.svg").arg(QLatin1String(button.resourceIcon))));
}

// Takes the trailing digits of the object name as the control id: cmb601 gives 601, while a null
// window or a name without trailing digits gives 0.
int ControlIdOf(const QWidget* window) {
    const QString name = window ? window->objectName() : QString();
    qsizetype digits = name.size();
    while (digits > 0 && name.at(digits - 1).isDigit())
        --digits;
    return digits < name.size() ? name.mid(digits).toInt() : 0;
}

// Relies on the three alignment commands being consecutive values from left to right.
bool IsAlignment(int command) {
    return command >= CToolBarCtrlTextFormat::kAlignLeft && command <= CToolBarCtrlTextFormat::kAlignRight;
}

// The first entry from the second on, going round to the first, whose text begins with the given
// one; -1 when none does.
int FindEntryStartingWith(const QComboBox& box, const QString& text) {
    // Starts at index 1 and wraps round to index 0 last. For example, the text 12 matches index 11
    // in the size box. An empty box returns -1 without ever dividing by its count.
    const int count = box.count();
    for (int k = 1; k <= count; ++k) {
        const int index = k % count;
        if (box.itemText(index).startsWith(text, Qt::CaseInsensitive))
            return index;
    }
    return -1;
}

// The formatting command of a key: Ctrl+B, Ctrl+I, Ctrl+U, Ctrl+L, Ctrl+E, Ctrl+R, Ctrl+= (subscript)
// and Ctrl+Shift+= (superscript, Ctrl++ on the keypad); 0 for any other key.
int FormattingCommandOfKey(const QKeyEvent& key) {
    // The keypad flag is dropped, so Ctrl with a keypad key counts as plain Ctrl.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool shift = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    if (modifiers != Qt::ControlModifier && !shift)
        return 0;
    // Ctrl+Plus is superscript even without Shift, and so is Ctrl+Shift+=.
    if (key.key() == Qt::Key_Plus || (shift && key.key() == Qt::Key_Equal))
        return CToolBarCtrlTextFormat::kSuperscript;
    // Any other Ctrl+Shift key is not a formatting key.
    if (shift)
        return 0;
    static const std::map<int, int> kCommands = {
        {Qt::Key_B, CToolBarCtrlTextFormat::kBold},         {Qt::Key_I, CToolBarCtrlTextFormat::kItalic},
        {Qt::Key_U, CToolBarCtrlTextFormat::kUnderline},    {Qt::Key_L, CToolBarCtrlTextFormat::kAlignLeft},
        {Qt::Key_E, CToolBarCtrlTextFormat::kAlignCenter},  {Qt::Key_R, CToolBarCtrlTextFormat::kAlignRight},
        {Qt::Key_Equal, CToolBarCtrlTextFormat::kSubscript}};
    const auto found = kCommands.find(key.key());
    return found == kCommands.end() ? 0 : found->second;
}

} // namespace

CToolBarCtrlTextFormat::CToolBarCtrlTextFormat(const CFontList* fonts, int buttonCount, QWidget* parent)
    : QToolBar(parent), fonts_(fonts) {
    setObjectName(QStringLiteral("toolbar190"));
    alignment_ = new QActionGroup(this);
    // Only the first buttonCount specs are added, capped at the table's size. The alignment
    // buttons join an action group, which is exclusive by default in Qt, so checking one unchecks
    // the others.
    for (int i = 0; i < buttonCount && i < static_cast<int>(std::size(kButtons)); ++i) {
        const ButtonSpec& button = kButtons[i];
        QAction* action = AddButton(button.command);
        if (IsAlignment(button.command))
            alignment_->addAction(action);
    }

    fontName_ = new QComboBox(this);
    fontName_->setObjectName(QStringLiteral("cmb601"));
    fontName_->setToolTip(QStringLiteral("Font type"));
    fontName_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fontName_->setMinimumContentsLength(kFontNameCharacters);
    SetFontList(fonts);
    // boxes_ marks the font-name box's action. It is still null during the loop above, so those
    // buttons are appended; buttons added later are inserted before the boxes.
    boxes_ = addWidget(fontName_);
    fontSize_ = new QComboBox(this);
    fontSize_->setObjectName(QStringLiteral("cmb602"));
    fontSize_->setToolTip(QStringLiteral("Font size"));
    for (const int size : kFontSizes)
        fontSize_->addItem(QString::number(size));
    // No size is selected at first, so GetSelectedFontSize returns 0 until the user picks one.
    fontSize_->setCurrentIndex(-1);
    addWidget(fontSize_);

    // activated fires only on a user's choice; showing_ also holds back the signal while the
    // toolbar mirrors an editor.
    connect(fontName_, &QComboBox::activated, this, [this] {
        if (!showing_)
            emit FontNameChosen();
    });
    connect(fontSize_, &QComboBox::activated, this, [this] {
        if (!showing_)
            emit FontSizeChosen(GetSelectedFontSize());
    });
}

CToolBarCtrlTextFormat::~CToolBarCtrlTextFormat() {
    delete symbolMap_;
}

// Adds the multimedia and symbol buttons after the first kEditorButtons buttons; each add is
// skipped when that button already exists.
CToolBarCtrlTextFormat* CToolBarCtrlTextFormat::CreateEditorToolBar(const CFontList* fonts, QWidget* parent) {
    auto* toolBar = new CToolBarCtrlTextFormat(fonts, kEditorButtons, parent);
    toolBar->AddMultimediaButton();
    toolBar->AddSymbolButton();
    return toolBar;
}

void CToolBarCtrlTextFormat::SetFontList(const CFontList* fonts) {
    fonts_ = fonts;
    fontName_->clear();
    if (fonts) {
        for (int i = 0; i < fonts->GetSize(); ++i) {
            // Only TrueType faces are listed. Each item's data is its index in the font list,
            // which survives the alphabetical sort and lets GetSelectedFontEntry find the record.
            if (fonts->GetAt(i)->fontType & kTrueTypeFontType)
                fontName_->addItem(fonts->GetAt(i)->faceName, i);
        }
        fontName_->model()->sort(0);
    }
    fontName_->setCurrentIndex(-1);
}

void CToolBarCtrlTextFormat::AddMultimediaButton() {
    if (!Button(kInsertMultimedia))
        AddButton(kInsertMultimedia);
}

void CToolBarCtrlTextFormat::AddSymbolButton() {
    if (!Button(kInsertSymbol))
        AddButton(kInsertSymbol);
}

CSymbolMapDlg* CToolBarCtrlTextFormat::SymbolMap() const {
    return symbolMap_;
}

void CToolBarCtrlTextFormat::InsertSymbol() {
    // The symbol map is created on first use and then reused; later calls only show and raise it.
    if (!symbolMap_)
        symbolMap_ = new CSymbolMapDlg(window());
    symbolMap_->show();
    symbolMap_->raise();
    symbolMap_->activateWindow();
}

QAction* CToolBarCtrlTextFormat::AddButton(int command) {
    const ButtonSpec& button = *SpecOf(command);
    const QString text = QString::fromLatin1(button.text);
    auto* action = new QAction(ButtonIcon(button), text, this);
    // Before the boxes exist, buttons are appended; afterwards they are inserted ahead of the
    // font-name box, so added buttons stay to the left of the boxes.
    if (boxes_)
        insertAction(boxes_, action);
    else
        addAction(action);
    action->setObjectName(QStringLiteral("btn%1").arg(command));
    action->setToolTip(text);
    action->setCheckable(button.checkable);
    connect(action, &QAction::triggered, this, [this, command](bool checked) {
        if (!showing_)
            emit CommandTriggered(command, checked);
    });
    // The button is kept by command so that Button can find it; adding the same command again
    // replaces the map entry.
    buttons_[command] = action;
    return action;
}

QAction* CToolBarCtrlTextFormat::Button(int command) const {
    const auto found = buttons_.find(command);
    return found == buttons_.end() ? nullptr : found->second;
}

void CToolBarCtrlTextFormat::EnableAll(bool enable) {
    for (const auto& [command, action] : buttons_) {
        // The lock button keeps its state; every other button is unchecked as well as enabled or
        // disabled.
        if (command == kLock)
            continue;
        action->setChecked(false);
        action->setEnabled(enable);
    }
    fontName_->setEnabled(enable);
    fontSize_->setEnabled(enable);
}

void CToolBarCtrlTextFormat::RemoveLockButton() {
    if (QAction* lock = Button(kLock)) {
        // The action is removed from the toolbar and from the map before it is deleted, so Button
        // no longer returns it.
        removeAction(lock);
        buttons_.erase(kLock);
        delete lock;
    }
}

void CToolBarCtrlTextFormat::SetLockButton(bool locked) {
    if (QAction* lock = Button(kLock))
        lock->setChecked(locked);
}

void CToolBarCtrlTextFormat::ShowFontSetting(const CFontSetting& setting) {
    showing_ = true;
    // Walks every command value from kBold to kInsertSymbol. Values without a button are skipped;
    // each present button is re-enabled and checked from the style bit its command maps to.
    for (int command = kBold; command <= kInsertSymbol; ++command) {
        if (QAction* action = Button(command)) {
            action->setEnabled(true);
            action->setChecked(setting.IsStyleSet(CFontSetting::StyleBitOfCommand(command)) != 0);
        }
    }
    fontName_->setEnabled(true);
    // A face that is not installed (a Windows name on a system without it) shows the installed
    // family the text is drawn with.
    const QString face = setting.GetFaceName();
    int faceIndex = fontName_->findText(face, Qt::MatchFixedString);
    if (faceIndex < 0 && !face.isEmpty())
        faceIndex = fontName_->findText(QFontInfo(QFont(face)).family(), Qt::MatchFixedString);
    fontName_->setCurrentIndex(faceIndex);
    fontSize_->setEnabled(true);
    // Sizes round up to whole points: 10.5 becomes 11, while 12.0 stays 12 because 12.99 truncates
    // to 12. The matching box entry is then the first, from index 1 on, whose text begins with
    // those digits.
    const int points = static_cast<int>(setting.GetSize() + 0.99);
    fontSize_->setCurrentIndex(FindEntryStartingWith(*fontSize_, QString::number(points)));
    showing_ = false;
}

void CToolBarCtrlTextFormat::ShowFontSetting(CRichTextEx& editor) {
    CFontSetting setting;
    editor.GetFontSetting(setting);
    ShowFontSetting(setting);
}

int CToolBarCtrlTextFormat::GetSelectedFontSize() const {
    if (fontSize_->currentIndex() < 0)
        return 0;
    // Whole points only: the shown text is truncated toward zero.
    return static_cast<int>(std::trunc(fontSize_->currentText().toDouble()));
}

QString CToolBarCtrlTextFormat::GetSelectedFontName() const {
    // With no face chosen, the fallback face name is returned.
    return fontName_->currentIndex() < 0 ? kFallbackFace : fontName_->currentText();
}

const CFontEntry* CToolBarCtrlTextFormat::GetSelectedFontEntry() const {
    if (!fonts_ || fontName_->currentIndex() < 0)
        return nullptr;
    bool ok = false;
    const int index = fontName_->currentData().toInt(&ok);
    // The item's data is the index into the font list; a missing list, no selection, or an index
    // out of range gives null.
    return ok && index >= 0 && index < fonts_->GetSize() ? fonts_->GetAt(index) : nullptr;
}

CEditorCommands::CEditorCommands(QWidget* dialog) : QObject(dialog), dialog_(dialog) {}

void CEditorCommands::SetToolBar(CToolBarCtrlTextFormat* toolBar) {
    toolBar_ = toolBar;
    if (!toolBar)
        return;
    // Toolbar buttons run through the same RunCommand as the menu items.
    connect(toolBar, &CToolBarCtrlTextFormat::CommandTriggered, this, &CEditorCommands::RunCommand);
    // A font choice applies to the active editor only. A face that has a font record is applied
    // from that record with the shown size; otherwise only the face name changes. Afterwards the
    // controls are re-read and the focus goes back to the editor.
    connect(toolBar, &CToolBarCtrlTextFormat::FontNameChosen, this, [this] {
        if (!active_)
            return;
        if (const CFontEntry* entry = toolBar_->GetSelectedFontEntry())
            active_->SetFontFromRecord(*entry, toolBar_->GetSelectedFontSize());
        else
            active_->SetFontFace(toolBar_->GetSelectedFontName());
        RefreshFormatControls();
        active_->setFocus();
    });
    connect(toolBar, &CToolBarCtrlTextFormat::FontSizeChosen, this, [this](int points) {
        if (!active_)
            return;
        active_->SetFontSize(points);
        RefreshFormatControls();
        active_->setFocus();
    });
}

QAction* CEditorCommands::AddMenuCommand(QMenu* menu, const QString& text, int command, bool checkable) {
    QAction* action = menu->addAction(text);
    // Each item is named after its command and kept by command in menuCommands_, which MenuCommand
    // and the check updates use.
    action->setObjectName(QStringLiteral("cmd%1").arg(command));
    action->setCheckable(checkable);
    connect(action, &QAction::triggered, this,
            [this, command](bool checked) { RunCommand(command, checked); });
    menuCommands_[command] = action;
    return action;
}

void CEditorCommands::BuildMenus(QMenuBar* bar, const std::function<void(QMenu* tools)>& ownTools) {
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit         "));
    edit->setObjectName(QStringLiteral("menuEdit"));
    AddMenuCommand(edit, QStringLiteral("&Undo\tCtrl+Z"), kUndo);
    edit->addSeparator();
    AddMenuCommand(edit, QStringLiteral("Cu&t\tCtrl+X"), kCut);
    AddMenuCommand(edit, QStringLiteral("&Copy\tCtrl+C"), kCopy);
    AddMenuCommand(edit, QStringLiteral("&Paste\tCtrl+V"), kPaste);
    AddMenuCommand(edit, QStringLiteral("&Delete      \tDel"), kDelete);
    edit->addSeparator();
    AddMenuCommand(edit, QStringLiteral("&Find...\tCtrl+F"), kFind);
    AddMenuCommand(edit, QStringLiteral("Find &Next\tCtrl+N"), kFindNext);
    AddMenuCommand(edit, QStringLiteral("&Replace...\tCtrl+H"), kReplace);

    QMenu* tools = bar->addMenu(QStringLiteral("&Tools    "));
    tools->setObjectName(QStringLiteral("menuTools"));
    QMenu* align = tools->addMenu(QStringLiteral("&Align..."));
    AddMenuCommand(align, QStringLiteral("&Left"), CToolBarCtrlTextFormat::kAlignLeft, true);
    AddMenuCommand(align, QStringLiteral("&Center"), CToolBarCtrlTextFormat::kAlignCenter, true);
    AddMenuCommand(align, QStringLiteral("&Right"), CToolBarCtrlTextFormat::kAlignRight, true);
    QMenu* effect = tools->addMenu(QStringLiteral("Effect..."));
    AddMenuCommand(effect, QStringLiteral("Superscript"), CToolBarCtrlTextFormat::kSuperscript, true);
    AddMenuCommand(effect, QStringLiteral("Subscript"), CToolBarCtrlTextFormat::kSubscript, true);
    tools->addSeparator();
    AddMenuCommand(tools, QStringLiteral("&Spell Check..."), kSpellCheck);
    // ownTools lets the caller put its own Tools items between Spell Check and the insert
    // commands.
    if (ownTools)
        ownTools(tools);
    tools->addSeparator();
    AddMenuCommand(tools, QStringLiteral("&Insert Multimedia File..."),
                   CToolBarCtrlTextFormat::kInsertMultimedia);
    AddMenuCommand(tools, QStringLiteral("Insert S&ymbol..."), CToolBarCtrlTextFormat::kInsertSymbol);
    // The items start enabled only when an editor is already active.
    SetEditMenuEnabled(active_ != nullptr);
}

QAction* CEditorCommands::MenuCommand(int command) const {
    const auto found = menuCommands_.find(command);
    return found == menuCommands_.end() ? nullptr : found->second;
}

void CEditorCommands::SetEditMenuEnabled(bool enable) {
    for (const auto& [command, action] : menuCommands_)
        action->setEnabled(enable);
}

void CEditorCommands::SetZoomInContext(const CFontList* fonts, int questionType,
                                       const QString& multimediaFolder) {
    // Keeps the fonts, question type and folder for Zoom In; the same folder is where Insert
    // Multimedia File starts.
    zoomIn_ = ZoomInContext{fonts, questionType, multimediaFolder};
}

void CEditorCommands::AttachEditor(CRichTextEx* editor, int helpDialog, int helpControl) {
    if (!editor)
        return;
    // The editor's callbacks and key events come here from now on, and its help ids are kept for
    // F1. joined_ keeps the order of attaching for Spell Check.
    editor->Attach(this);
    editor->installEventFilter(this);
    editors_[editor] = Help{helpDialog, helpControl};
    joined_.emplace_back(editor);
    help::SetHelpContext(*editor, helpDialog, helpControl);
    // The toolbar follows the caret: the face, size and effects of the text it stands in.
    connect(editor, &QTextEdit::cursorPositionChanged, this, [this, editor] {
        // Caret moves refresh the controls only for the active editor while it has the focus.
        if (active_ == editor && editor->hasFocus())
            RefreshFormatControls();
    });
    // A destroyed editor leaves both lists and stops being active_.
    connect(editor, &QObject::destroyed, this, [this, editor] {
        editors_.erase(editor);
        joined_.erase(std::remove(joined_.begin(), joined_.end(), editor), joined_.end());
        if (active_ == editor)
            active_ = nullptr;
    });
}

bool CEditorCommands::IsOwn(const QObject* object) const {
    for (const auto& [editor, help] : editors_) {
        if (editor == object)
            return true;
    }
    return false;
}

void CEditorCommands::Activate(CRichTextEx* editor) {
    if (!editor)
        return;
    // Activating an editor mirrors its setting into the toolbar and menus, then gives it the focus
    // if it lacks it.
    active_ = editor;
    RefreshFormatControls();
    if (!editor->hasFocus())
        editor->setFocus();
}

void CEditorCommands::RefreshFormatControls() {
    if (!active_)
        return;
    CFontSetting setting;
    active_->GetFontSetting(setting);
    if (toolBar_)
        toolBar_->ShowFontSetting(setting);
    // The menu items are enabled first. Then only the checkable items from kBold to kSubscript are
    // checked, from the same style bits the toolbar uses.
    SetEditMenuEnabled(true);
    for (int command = CToolBarCtrlTextFormat::kBold; command <= CToolBarCtrlTextFormat::kSubscript;
         ++command) {
        QAction* action = MenuCommand(command);
        if (action && action->isCheckable())
            action->setChecked(setting.IsStyleSet(CFontSetting::StyleBitOfCommand(command)) != 0);
    }
}

void CEditorCommands::DisableFormatControls() {
    if (toolBar_)
        toolBar_->EnableAll(false);
    SetEditMenuEnabled(false);
}

bool CEditorCommands::KeepsToolbar(const QWidget* window) const {
    // Decides whether the focus leaving an editor keeps the controls enabled. This holds for no
    // new focus, the active or another attached editor, the toolbar or one of its children, or a
    // control whose trailing id is a font box or the question text. Any other widget disables
    // them.
    if (!window || window == active_ || IsOwn(window))
        return true;
    if (toolBar_ && (window == toolBar_ || toolBar_->isAncestorOf(window)))
        return true;
    const int id = ControlIdOf(window);
    return id == CToolBarCtrlTextFormat::kFontName || id == CToolBarCtrlTextFormat::kFontSize ||
           id == kQuestionTextId;
}

void CEditorCommands::RunCommand(int command, bool checked) {
    // Nothing happens without an active editor. Style and alignment commands leave the switch and
    // give the focus back to the editor; every other command returns early.
    if (!active_)
        return;
    switch (command) {
    case CToolBarCtrlTextFormat::kBold:
        active_->SetBold(checked);
        break;
    case CToolBarCtrlTextFormat::kItalic:
        active_->SetItalic(checked);
        break;
    case CToolBarCtrlTextFormat::kUnderline:
        active_->SetUnderline(checked);
        break;
    case CToolBarCtrlTextFormat::kAlignLeft:
        // Alignment refreshes the controls, so the toolbar group and the menu checks show the new
        // alignment.
        active_->SetAlignment(CRichTextEx::kAlignmentLeft);
        RefreshFormatControls();
        break;
    case CToolBarCtrlTextFormat::kAlignCenter:
        active_->SetAlignment(CRichTextEx::kAlignmentCenter);
        RefreshFormatControls();
        break;
    case CToolBarCtrlTextFormat::kAlignRight:
        active_->SetAlignment(CRichTextEx::kAlignmentRight);
        RefreshFormatControls();
        break;
    case CToolBarCtrlTextFormat::kZoomIn:
        ZoomIn();
        return;
    case CToolBarCtrlTextFormat::kSuperscript:
    case CToolBarCtrlTextFormat::kSubscript:
        ToggleScript(command);
        return;
    case CToolBarCtrlTextFormat::kInsertSymbol:
        if (toolBar_)
            toolBar_->InsertSymbol();
        return;
    case CToolBarCtrlTextFormat::kInsertMultimedia:
        InsertMultimedia();
        return;
    // Editing commands leave the focus where it is.
    case kUndo:
        active_->undo();
        return;
    case kCut:
        active_->cut();
        return;
    case kCopy:
        active_->copy();
        return;
    case kPaste:
        active_->paste();
        return;
    case kDelete:
        active_->DeleteSelection();
        return;
    case kFind:
        Find();
        return;
    case kFindNext:
        FindNext();
        return;
    case kReplace:
        Replace();
        return;
    case kSpellCheck:
        SpellCheck();
        return;
    default:
        return;
    }
    active_->setFocus();
}

void CEditorCommands::ToggleScript(int command) {
    // The new state is read from the menu item's check, which Qt has already toggled when the item
    // triggered. Without menus nothing happens. Turning one script on unchecks the other item.
    QAction* item = MenuCommand(command);
    if (!active_ || !item)
        return;
    const bool on = item->isChecked();
    const bool superscript = command == CToolBarCtrlTextFormat::kSuperscript;
    if (superscript)
        active_->SetSuperscript(on);
    else
        active_->SetSubscript(on);
    QAction* other =
        MenuCommand(superscript ? CToolBarCtrlTextFormat::kSubscript : CToolBarCtrlTextFormat::kSuperscript);
    if (on && other)
        other->setChecked(false);
    active_->setFocus();
}

void CEditorCommands::Return(CRichTextEx* editor) {
    // Runs after each modal tool: the editor becomes active again, the controls are refreshed, and
    // the focus returns to it.
    active_ = editor;
    RefreshFormatControls();
    editor->setFocus();
}

void CEditorCommands::Find() {
    CRichTextEx* editor = active_;
    if (!editor)
        return;
    // The search text starts as the selection, or the word at the caret.
    find_.Start(editor->GetSelectionOrWord());
    CFindDlg dialog(dialog_, editor, find_);
    dialog.exec();
    Return(editor);
}

void CEditorCommands::FindNext() {
    if (!active_)
        return;
    // With nothing searched yet, Find Next opens Find instead.
    if (find_.GetText().isEmpty()) {
        Find();
        return;
    }
    CRichTextEx* editor = active_;
    find_.Next([editor](const QString& text, int from) { return editor->FindText(text, from, -1, 0); });
}

void CEditorCommands::Replace() {
    CRichTextEx* editor = active_;
    if (!editor)
        return;
    // The position of Find Next stays where it was.
    find_.SetText(editor->GetSelectionOrWord());
    CFindReplaceDlg dialog(dialog_, editor, find_);
    dialog.exec();
    Return(editor);
}

void CEditorCommands::ZoomIn() {
    CRichTextEx* editor = active_;
    if (!editor)
        return;
    // The zoom dialog edits a copy of the RTF; the editor takes the copy back only when the dialog
    // is Accepted.
    QString text = editor->GetRTF();
    CDialogZoomIn zoom(&text, zoomIn_.fonts, dialog_);
    zoom.Commands().SetSpellCheckFolder(spellCheckFolder_);
    zoom.SetQuestionType(zoomIn_.questionType);
    zoom.SetMultimediaPath(zoomIn_.multimediaFolder);
    if (zoom.exec() == QDialog::Accepted)
        editor->SetRTF(text);
    Return(editor);
}

CEditorCommands::SpellCheckTexts CEditorCommands::OneText(int kind, CRichTextEx* editor) {
    // Each SpellCheckTexts is a pair of callbacks: fill loads the checker's form before the
    // checker runs, and takeBack writes the checked text back into the editors afterwards.
    return {[kind, editor](CSpellCheckForm& form) {
                form.SetKind(kind);
                form.Text() = editor->GetRTF();
            },
            [editor](CSpellCheckForm& form) { PutEditorText(*editor, form.Text()); }};
}

CEditorCommands::SpellCheckTexts CEditorCommands::MatchingItem(CRichTextEx* stimulus, CRichTextEx* response) {
    // One stimulus and one response go in as single-item lists; each goes back only when its list
    // is not empty.
    return {[stimulus, response](CSpellCheckForm& form) {
                form.SetKind(CSpellCheckForm::kMatchingItem);
                form.MatchingQuestions() = QStringList{stimulus->GetRTF()};
                form.MatchingChoices() = QStringList{response->GetRTF()};
            },
            [stimulus, response](CSpellCheckForm& form) {
                if (!form.MatchingQuestions().isEmpty())
                    PutEditorText(*stimulus, form.MatchingQuestions().first());
                if (!form.MatchingChoices().isEmpty())
                    PutEditorText(*response, form.MatchingChoices().first());
            }};
}

CEditorCommands::SpellCheckTexts CEditorCommands::EveryControl() {
    // The editors are listed once, in the order they were attached, and shared by both callbacks,
    // so the i-th added text returns to the i-th editor. With more than one editor, each text is
    // labelled with its editor's tooltip.
    auto controls = std::make_shared<std::vector<CRichTextEx*>>();
    for (CRichTextEx* control : joined_)
        if (editors_.count(control) != 0)
            controls->push_back(control);
    return {[controls](CSpellCheckForm& form) {
                form.SetKind(CSpellCheckForm::kTextOnly);
                for (CRichTextEx* control : *controls)
                    form.AddText(controls->size() > 1 ? control->toolTip() : QString(), control->GetRTF());
            },
            [controls](CSpellCheckForm& form) {
                for (int i = 0; i < static_cast<int>(controls->size()); ++i)
                    PutEditorText(*controls->at(static_cast<std::size_t>(i)), form.GetAddedText(i));
            }};
}

void CEditorCommands::SpellCheck() {
    CRichTextEx* editor = active_;
    if (!editor)
        return;
    // A pair set by the caller in spellTexts_ takes precedence whenever its fill is set.
    const SpellCheckTexts texts = spellTexts_.fill ? spellTexts_ : EveryControl();
    CSpellCheckDlg checker(dialog_, spellCheckFolder_);
    texts.fill(checker.Form());
    checker.exec();
    if (texts.takeBack)
        texts.takeBack(checker.Form());
    Return(editor);
}

void CEditorCommands::InsertMultimedia() {
    CRichTextEx* editor = active_;
    if (!editor)
        return;
    const image::CQtImageConverter converter;
    CMultimediaInsert insert(converter);
    const int result = insert.InsertMultimediaFile(zoomIn_.multimediaFolder, editor);
    // Only results that multimedia::IsSilentResult accepts pass without a message.
    if (!multimedia::IsSilentResult(result))
        platform::Prompt().Ok(multimediaFailure_);
    Return(editor);
}

void CEditorCommands::OnRichTextSetFocus(QWidget*, CRichTextEx* control) {
    if (IsOwn(control))
        Activate(control);
}

void CEditorCommands::OnRichTextKillFocus(CRichTextEx* control, QWidget* newFocus) {
    // Losing the focus to a widget that does not keep the toolbar disables the toolbar and the
    // menu items.
    if (!IsOwn(control) || KeepsToolbar(newFocus))
        return;
    DisableFormatControls();
}

void CEditorCommands::OnRichTextLButtonUp(CRichTextEx* control, unsigned, int, int) {
    if (IsOwn(control))
        Activate(control);
}

void CEditorCommands::OnRichTextKeyDown(CRichTextEx* control, unsigned, unsigned, unsigned) {
    if (IsOwn(control))
        Activate(control);
}

void CEditorCommands::OnRichTextKeyUp(CRichTextEx* control, unsigned virtualKey, unsigned, unsigned) {
    const auto found = editors_.find(control);
    if (found == editors_.end())
        return;
    // F1 on release asks the help handler with the editor's registered help ids and does not
    // activate the editor; any other key release activates it.
    if (virtualKey == richtext::kVirtualKeyF1) {
        if (helpHandler_)
            helpHandler_(found->second.dialog, found->second.control);
        return;
    }
    Activate(control);
}

bool CEditorCommands::RunFormattingKey(CRichTextEx* editor, const QKeyEvent& key) {
    const int command = FormattingCommandOfKey(key);
    if (command == 0)
        return false;
    // A read-only editor swallows a formatting key without changing anything.
    if (editor->isReadOnly())
        return true;
    active_ = editor;
    CFontSetting setting;
    editor->GetFontSetting(setting);
    // Toggles from the state at the caret: Ctrl+B on bold text passes false to SetBold.
    const bool on = setting.IsStyleSet(CFontSetting::StyleBitOfCommand(command)) == 0;
    if (command == CToolBarCtrlTextFormat::kSuperscript || command == CToolBarCtrlTextFormat::kSubscript) {
        // A script key goes through its menu item when one exists, setting the check first so that
        // ToggleScript reads the new state and unchecks the other script; without menus the editor
        // is set directly.
        if (QAction* item = MenuCommand(command)) {
            item->setChecked(on);
            ToggleScript(command);
        } else if (command == CToolBarCtrlTextFormat::kSuperscript) {
            editor->SetSuperscript(on);
        } else {
            editor->SetSubscript(on);
        }
    } else {
        RunCommand(command, on);
    }
    RefreshFormatControls();
    return true;
}

bool CEditorCommands::eventFilter(QObject* watched, QEvent* event) {
    auto* editor = qobject_cast<CRichTextEx*>(watched);
    // Only attached editors are filtered; every other object is passed on.
    if (!editor || !IsOwn(editor))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // The formatting keys belong to the control, not to a shortcut of the window.
        auto* key = static_cast<QKeyEvent*>(event);
        if (FormattingCommandOfKey(*key) != 0) {
            key->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (RunFormattingKey(editor, *key))
            return true;
        // Enter never presses OK: it breaks the line in the editor.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ControlModifier)) {
            editor->InsertLineBreak();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::ControlModifier) {
            // Ctrl+F, Ctrl+N and Ctrl+H are posted: the dialogs they open run once the key is done.
            const std::map<int, int> commands = {
                {Qt::Key_F, kFind}, {Qt::Key_N, kFindNext}, {Qt::Key_H, kReplace}};
            const auto found = commands.find(key->key());
            if (found != commands.end()) {
                active_ = editor;
                // The queued call checks that the editor still exists and is still the active one
                // before it runs the command.
                QPointer<CRichTextEx> target(editor);
                QMetaObject::invokeMethod(
                    this,
                    [this, target, command = found->second] {
                        if (target && active_ == target)
                            RunCommand(command, false);
                    },
                    Qt::QueuedConnection);
            }
        }
    }
    // Events not consumed here go on to their normal handling.
    return QObject::eventFilter(watched, event);
}
