#include "dialogs/EditorCommands.h"

#include "model/FontSetting.h"
#include "model/ui/FontResources.h"
#include "richtext/RichTextEx.h"
#include "richtext/WindowsInput.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <cmath>

namespace {

constexpr int kFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// Controls that keep the toolbar alive when they take the focus from an editor: the two font boxes
// and the question text.
constexpr int kQuestionTextId = 3209;

int ControlIdOf(const QWidget* window) {
    const QString name = window ? window->objectName() : QString();
    qsizetype digits = name.size();
    while (digits > 0 && name.at(digits - 1).isDigit())
        --digits;
    return digits < name.size() ? name.mid(digits).toInt() : 0;
}

} // namespace

void CFindState::Start(const QString& text) {
    text_ = text;
    position_ = 0;
}

int CFindState::Next(const std::function<int(const QString& text, int from)>& search) {
    if (position_ >= 0)
        ++position_;
    position_ = search(text_, position_);
    if (position_ < 0)
        position_ = search(text_, 0);
    return position_;
}

CToolBarCtrlTextFormat::CToolBarCtrlTextFormat(const CFontList* fonts, bool withLock, QWidget* parent)
    : QToolBar(parent) {
    setObjectName(QStringLiteral("toolbar190"));
    fontName_ = new QComboBox(this);
    fontName_->setObjectName(QStringLiteral("cmb601"));
    fontName_->setToolTip(QStringLiteral("Font type"));
    if (fonts) {
        for (int i = 0; i < fonts->GetSize(); ++i)
            fontName_->addItem(fonts->GetAt(i)->faceName);
    }
    addWidget(fontName_);
    fontSize_ = new QComboBox(this);
    fontSize_->setObjectName(QStringLiteral("cmb602"));
    fontSize_->setToolTip(QStringLiteral("Font size"));
    for (const int size : kFontSizes)
        fontSize_->addItem(QString::number(size));
    addWidget(fontSize_);

    AddButton(kBold, QStringLiteral("Bold"), true);
    AddButton(kItalic, QStringLiteral("Italic"), true);
    AddButton(kUnderline, QStringLiteral("Underline"), true);
    alignment_ = new QActionGroup(this);
    alignment_->addAction(AddButton(kAlignLeft, QStringLiteral("Align Left"), true));
    alignment_->addAction(AddButton(kAlignCenter, QStringLiteral("Align Center"), true));
    alignment_->addAction(AddButton(kAlignRight, QStringLiteral("Align Right"), true));
    if (withLock)
        AddButton(kLock, QStringLiteral("Question Lock"), true);

    connect(fontName_, &QComboBox::activated, this, [this](int index) {
        if (!showing_)
            emit FontNameChosen(fontName_->itemText(index));
    });
    connect(fontSize_, &QComboBox::activated, this, [this](int index) {
        if (!showing_)
            emit FontSizeChosen(static_cast<int>(std::trunc(fontSize_->itemText(index).toDouble())));
    });
}

QAction* CToolBarCtrlTextFormat::AddButton(int command, const QString& text, bool checkable) {
    QAction* action = addAction(text);
    action->setObjectName(QStringLiteral("btn%1").arg(command));
    action->setToolTip(text);
    action->setCheckable(checkable);
    connect(action, &QAction::triggered, this, [this, command](bool checked) {
        if (!showing_)
            emit CommandTriggered(command, checked);
    });
    buttons_[command] = action;
    return action;
}

QAction* CToolBarCtrlTextFormat::Button(int command) const {
    const auto found = buttons_.find(command);
    return found == buttons_.end() ? nullptr : found->second;
}

void CToolBarCtrlTextFormat::EnableAll(bool enable) {
    for (const auto& [command, action] : buttons_) {
        if (command != kLock)
            action->setEnabled(enable);
    }
    fontName_->setEnabled(enable);
    fontSize_->setEnabled(enable);
}

void CToolBarCtrlTextFormat::RemoveLockButton() {
    if (QAction* lock = Button(kLock)) {
        removeAction(lock);
        buttons_.erase(kLock);
        delete lock;
    }
}

void CToolBarCtrlTextFormat::SetLockButton(bool locked) {
    if (QAction* lock = Button(kLock))
        lock->setChecked(locked);
}

void CToolBarCtrlTextFormat::ShowFontSetting(CRichTextEx& editor) {
    CFontSetting setting;
    editor.GetFontSetting(setting);
    showing_ = true;
    for (int command = kBold; command <= kAlignRight; ++command) {
        if (QAction* action = Button(command)) {
            action->setEnabled(true);
            action->setChecked(setting.IsStyleSet(CFontSetting::StyleBitOfCommand(command)) != 0);
        }
    }
    fontName_->setEnabled(true);
    fontSize_->setEnabled(true);
    const int face = fontName_->findText(setting.GetFaceName(), Qt::MatchFixedString);
    if (face >= 0)
        fontName_->setCurrentIndex(face);
    const int size = fontSize_->findText(QString::number(static_cast<int>(setting.GetSize())));
    if (size >= 0)
        fontSize_->setCurrentIndex(size);
    showing_ = false;
}

CEditorCommands::CEditorCommands(QWidget* dialog) : QObject(dialog), dialog_(dialog) {
    findAsker_ = [this](QString& text) {
        bool ok = false;
        const QString typed = QInputDialog::getText(
            dialog_, QStringLiteral("Find"), QStringLiteral("Find what:"), QLineEdit::Normal, text, &ok);
        if (ok)
            text = typed;
        return ok;
    };
}

void CEditorCommands::SetToolBar(CToolBarCtrlTextFormat* toolBar) {
    toolBar_ = toolBar;
    if (!toolBar)
        return;
    connect(toolBar, &CToolBarCtrlTextFormat::CommandTriggered, this, &CEditorCommands::RunCommand);
    connect(toolBar, &CToolBarCtrlTextFormat::FontNameChosen, this, [this](const QString& face) {
        if (!active_)
            return;
        active_->SetFontFace(face);
        const int points = static_cast<int>(std::trunc(toolBar_->FontSizeBox()->currentText().toDouble()));
        if (points > 0)
            active_->SetFontSize(points);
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

void CEditorCommands::AttachEditor(CRichTextEx* editor, int helpDialog, int helpControl) {
    if (!editor)
        return;
    editor->Attach(this);
    editor->installEventFilter(this);
    editors_[editor] = Help{helpDialog, helpControl};
    connect(editor, &QObject::destroyed, this, [this, editor] {
        editors_.erase(editor);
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
    active_ = editor;
    RefreshFormatControls();
    if (!editor->hasFocus())
        editor->setFocus();
}

void CEditorCommands::RefreshFormatControls() {
    if (!active_)
        return;
    if (toolBar_)
        toolBar_->ShowFontSetting(*active_);
    for (QAction* action : editActions_)
        action->setEnabled(true);
}

void CEditorCommands::DisableFormatControls() {
    if (toolBar_)
        toolBar_->EnableAll(false);
    for (QAction* action : editActions_)
        action->setEnabled(false);
}

bool CEditorCommands::KeepsToolbar(const QWidget* window) const {
    if (!window || window == active_ || IsOwn(window))
        return true;
    if (toolBar_ && (window == toolBar_ || toolBar_->isAncestorOf(window)))
        return true;
    const int id = ControlIdOf(window);
    return id == CToolBarCtrlTextFormat::kFontName || id == CToolBarCtrlTextFormat::kFontSize ||
           id == kQuestionTextId;
}

void CEditorCommands::RunCommand(int command, bool checked) {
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
    default:
        return;
    }
    active_->setFocus();
}

void CEditorCommands::SetSuperscript(bool on) {
    if (!active_)
        return;
    active_->SetSuperscript(on);
    active_->setFocus();
}

void CEditorCommands::SetSubscript(bool on) {
    if (!active_)
        return;
    active_->SetSubscript(on);
    active_->setFocus();
}

void CEditorCommands::Find() {
    CRichTextEx* editor = active_;
    if (!editor)
        return;
    QString text = editor->GetSelectionOrWord();
    find_.Start(text);
    if (findAsker_ && findAsker_(text)) {
        find_.Start(text);
        if (!text.isEmpty())
            find_.SetPosition(editor->FindText(text, 0, -1, 0));
    }
    editor->setFocus();
    active_ = editor;
}

void CEditorCommands::FindNext() {
    if (!active_)
        return;
    if (find_.GetText().isEmpty()) {
        Find();
        return;
    }
    CRichTextEx* editor = active_;
    find_.Next([editor](const QString& text, int from) { return editor->FindText(text, from, -1, 0); });
}

void CEditorCommands::OnRichTextSetFocus(QWidget*, CRichTextEx* control) {
    if (IsOwn(control))
        Activate(control);
}

void CEditorCommands::OnRichTextKillFocus(CRichTextEx* control, QWidget* newFocus) {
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
    if (virtualKey == richtext::kVirtualKeyF1) {
        if (helpHandler_)
            helpHandler_(found->second.dialog, found->second.control);
        return;
    }
    Activate(control);
}

bool CEditorCommands::eventFilter(QObject* watched, QEvent* event) {
    auto* editor = qobject_cast<CRichTextEx*>(watched);
    if (!editor || !IsOwn(editor))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter never presses OK: it breaks the line in the editor.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ControlModifier)) {
            editor->InsertLineBreak();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::ControlModifier) {
            active_ = editor;
            if (key->key() == Qt::Key_F)
                Find();
            else if (key->key() == Qt::Key_N)
                FindNext();
        }
    }
    return QObject::eventFilter(watched, event);
}
