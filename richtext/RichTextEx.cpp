/*
 * Extends QTextEdit with an edit-control interface over RTF text. Selection, text and search calls
 * work on character positions in which each paragraph end counts as one mark. Formatting calls go
 * through ChangeSelectionFormat, which in one undo step changes the selected text fragments and
 * paragraph marks, or only the typing format when nothing is selected. RTF enters through ReadRtf
 * and LoadDocument and leaves through ReadDocument and WriteRtf, with SetDefaultFont's face and
 * size as fallbacks. Mouse, key and focus events reach an attached listener before QTextEdit
 * handles them, and double-clicking an embedded media object plays it.
 */
#include "richtext/RichTextEx.h"

#include "model/FontSetting.h"
#include "model/ui/FontResources.h"
#include "richtext/MediaPlayer.h"
#include "richtext/ScriptArithmetic.h"
#include "richtext/TextDocumentBridge.h"
#include "richtext/TextSearch.h"
#include "richtext/WindowsInput.h"
#include "richtext/rtf/RtfText.h"
#include "richtext/rtf/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// Plain text as the characters QTextCursor::insertText takes: paragraph and line marks as such,
// marks of Qt's own structure replaced.
QString InsertablePlainText(const QString& plain) {
    return richtext::InsertableText(richtext::ToPositionText(plain));
}

// Turns one effect on or off. Turning superscript or subscript off resets the position only when
// the format has that same position, so turning superscript off leaves subscript text as it is.
// Unknown effects do nothing.
void ApplyEffect(QTextCharFormat& format, unsigned effect, bool on) {
    using richtext::SetVerticalPosition;
    using richtext::VerticalPositionOf;
    switch (effect) {
    case CRichTextEx::kEffectBold:
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        break;
    case CRichTextEx::kEffectItalic:
        format.setFontItalic(on);
        break;
    case CRichTextEx::kEffectUnderline:
        format.setFontUnderline(on);
        break;
    case CRichTextEx::kEffectSuperscript:
    case CRichTextEx::kEffectSubscript: {
        const auto position = effect == CRichTextEx::kEffectSuperscript ? rtf::VerticalPosition::Superscript
                                                                        : rtf::VerticalPosition::Subscript;
        if (on)
            SetVerticalPosition(format, position);
        else if (VerticalPositionOf(format) == position)
            SetVerticalPosition(format, rtf::VerticalPosition::Normal);
        break;
    }
    default:
        break;
    }
}

// A new face: its RTF family and pitch are not known.
void SetFace(QTextCharFormat& format, const QString& face) {
    // Setting the face already in front returns early, so the RTF family and pitch stored for it
    // survive; a different face clears both.
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && families.front() == face)
        return;
    format.setFontFamilies({face});
    format.setProperty(richtext::kFontFamilyProperty, static_cast<int>(rtf::FontFamily::Nil));
    format.setProperty(richtext::kPitchProperty, 0);
}

// The format of the character at a position of the block, pictures and objects included.
QTextCharFormat CharacterFormat(const QTextBlock& block, int position) {
    // Returns the format of the fragment holding the position, or an empty format when no fragment
    // holds it, as at the paragraph mark.
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().contains(position))
            return it.fragment().charFormat();
    return {};
}

} // namespace

CRichTextEx::CRichTextEx(QWidget* parent) : QTextEdit(parent) {
    // Records the widget that most recently received focus anywhere in the application, for
    // OnSetFocus to report. Without a QApplication nothing is recorded.
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        focusTracking_ = connect(application, &QApplication::focusChanged, this,
                                 [this](QWidget*, QWidget* now) { focusWidget_ = now; });
}

CRichTextEx::~CRichTextEx() {
    // The base classes' destructors move the focus away from a control that has it, and the
    // application announces that before QObject drops this connection: by then focusWidget_ is
    // gone, and the write would land on freed memory.
    disconnect(focusTracking_);
}

void CRichTextEx::SetMediaPlayer(std::unique_ptr<CMediaPlayer> player) {
    mediaPlayer_ = std::move(player);
}

std::optional<rtf::MediaClip> CRichTextEx::MediaClipAt(const QPoint& point) const {
    const QTextDocument* doc = document();
    // Hit testing works in document coordinates, so the viewport point is shifted by the scroll
    // offsets.
    const QPointF at(point.x() + horizontalScrollBar()->value(), point.y() + verticalScrollBar()->value());
    const int hit = doc->documentLayout()->hitTest(at, Qt::FuzzyHit);
    if (hit < 0)
        return std::nullopt;
    // The hit is the nearest position between characters: the object may be on either side.
    for (const int position : {hit, hit - 1}) {
        const QTextBlock block = doc->findBlock(position);
        const QTextLayout* layout = block.isValid() ? block.layout() : nullptr;
        // Skips invalid blocks and positions at or past the paragraph mark, where no object sits.
        if (!layout || position < 0 || position >= block.position() + block.length() - 1)
            continue;
        const QTextCharFormat format = CharacterFormat(block, position);
        if (!format.isImageFormat())
            continue;
        const int offset = position - block.position();
        const QTextLine line = layout->lineForTextPosition(offset);
        if (!line.isValid())
            continue;
        const QPointF origin = doc->documentLayout()->blockBoundingRect(block).topLeft();
        // The object's drawn box runs from the x of its position to the x of the next position, on
        // its line's height; a click only near the object does not count.
        const qreal left = line.cursorToX(offset);
        const qreal right = line.cursorToX(offset + 1);
        const QRectF drawn(origin.x() + std::min(left, right), origin.y() + line.y(), std::abs(right - left),
                           line.height());
        if (!drawn.contains(at))
            continue;
        // The image format refers to an item kept for the document. Only an object item decodes to
        // a clip; a picture gives none.
        const auto item = richtext::KeptItemOf(*doc, format.toImageFormat());
        if (!item || !std::holds_alternative<rtf::Object>(*item))
            return std::nullopt;
        return rtf::DecodeMedia(std::get<rtf::Object>(*item));
    }
    return std::nullopt;
}

// Fails without a parent and records 0 in created_. Otherwise it takes the parent, geometry, id
// and style bits; each scroll bar appears as needed only when its style bit is set.
int CRichTextEx::Create(unsigned style, const QRect& rect, QWidget* parent, int id) {
    if (!parent)
        return created_ = 0;
    setParent(parent);
    setGeometry(rect);
    controlId_ = id;
    setReadOnly((style & kStyleReadOnly) != 0);
    setVerticalScrollBarPolicy((style & kStyleVScroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy((style & kStyleHScroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    Prepare();
    setVisible((style & kStyleVisible) != 0);
    return created_ = 1;
}

int CRichTextEx::CreateHidden(QWidget* mainWindow) {
    setParent(mainWindow);
    setGeometry(QRect());
    controlId_ = kHiddenControlId;
    Prepare();
    hide();
    return created_ = 1;
}

// For a control created elsewhere: prepares it, marks it created and sets the listener that the
// event handlers report to. A null listener silences them.
void CRichTextEx::Attach(IRichTextExListener* listener) {
    Prepare();
    created_ = 1;
    listener_ = listener;
}

void CRichTextEx::Prepare() {
    // Lines wrap at the window's edge.
    setLineWrapMode(QTextEdit::WidgetWidth);
    setUndoRedoEnabled(true);
}

// A negative start clears the selection and leaves the caret. A negative or too large end becomes
// the text's end, and start is clamped to it. SetSel(0, -1) selects everything; SetSel(5, 2)
// selects backwards with the anchor at 5.
void CRichTextEx::SetSel(int start, int end) {
    QTextCursor cursor = textCursor();
    if (start < 0) {
        cursor.clearSelection();
    } else {
        const int last = GetTextLength();
        if (end < 0 || end > last)
            end = last;
        cursor.setPosition(std::min(start, last));
        cursor.setPosition(end, QTextCursor::KeepAnchor);
    }
    setTextCursor(cursor);
}

void CRichTextEx::GetSel(int& start, int& end) const {
    const QTextCursor cursor = textCursor();
    start = cursor.selectionStart();
    end = cursor.selectionEnd();
}

QString CRichTextEx::GetSelText() const {
    return richtext::ToRangeText(textCursor().selectedText());
}

void CRichTextEx::ReplaceSel(const QString& text) {
    QTextCursor cursor = textCursor();
    // Taken before inserting, so the new text takes the format of the first selected character, or
    // the typing format when nothing is selected; object formats give way to a text format.
    const QTextCharFormat format = InsertionFormat();
    cursor.beginEditBlock();
    cursor.insertText(InsertablePlainText(text), format);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

int CRichTextEx::GetTextLength() const {
    // characterCount includes the document's final paragraph mark, which is not counted, so an
    // empty control has length 0.
    return document()->characterCount() - 1;
}

rtf::ReadOptions CRichTextEx::ReadOptions() const {
    rtf::ReadOptions options;
    if (!defaultFace_.isEmpty())
        options.defaultFont = rtf::Font{defaultFace_, rtf::FontFamily::Nil, 0, 0};
    // RTF sizes count half-points, so 12 points becomes 24.
    if (defaultSize_ > 0)
        options.defaultSize = defaultSize_ * 2;
    return options;
}

rtf::CharFormat CRichTextEx::FallbackFormat() const {
    return richtext::DefaultCharFormat(*document());
}

void CRichTextEx::SetRTF(const QString& text) {
    const rtf::Document model = rtf::ReadRtf(text, ReadOptions());
    QTextDocument* doc = document();
    // Loading replaces the contents; it is not an edit the user can undo.
    doc->setUndoRedoEnabled(false);
    richtext::LoadDocument(*doc, model);
    doc->setUndoRedoEnabled(true);
    // The caret goes to the start of the loaded text.
    SetSel(0, 0);
}

QString CRichTextEx::GetRTF() const {
    // The default format fills in what the document's own formats leave unset.
    return rtf::WriteRtf(richtext::ReadDocument(*document(), FallbackFormat()));
}

void CRichTextEx::ReplaceAllText(const QString& text) {
    // Replacing everything through ReplaceSel gives the new text the first character's format and
    // makes it one undo step.
    SetSel(0, -1);
    ReplaceSel(text);
    SetSel(0, 0);
}

// Any selection is lost: the text is read by selecting everything, and the caret is left at the
// start. Line marks and object marks become spaces.
QString CRichTextEx::GetPlainText() {
    SetSel(0, -1);
    QString text = GetSelText();
    SetSel(0, 0);
    text.replace(u'\v', u' ');
    text.replace(QChar(richtext::kObjectMark), u' ');
    return text;
}

QString CRichTextEx::RtfToPlainText(const QString& rtf) {
    SetRTF(rtf);
    return GetPlainText();
}

// Like GetPlainText, this leaves the caret at the start.
bool CRichTextEx::IsEmpty() {
    SetSel(0, -1);
    const QString text = GetSelText();
    SetSel(0, 0);
    return text.isEmpty();
}

void CRichTextEx::InsertLineBreak() {
    ReplaceSel(QStringLiteral("\r\n"));
}

void CRichTextEx::DeleteSelection() {
    ReplaceSel(QString());
}

// Builds the text so that index i is document position i: each block's text at its position, with
// one paragraph mark filling the gap before each later block. Blocks "ab" and "c" give "ab", a
// mark, then "c".
QString CRichTextEx::PositionText() const {
    QString text;
    text.reserve(GetTextLength());
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (text.size() < block.position())
            text.append(QString(block.position() - text.size(), QChar(richtext::kParagraphMark)));
        text += block.text();
    }
    return text;
}

int CRichTextEx::FindText(const QString& text, int from, int to, int flags) {
    // The search always runs downward within from..to. A hit selects the found text, its length
    // measured in positions.
    const int at = richtext::FindInText(PositionText(), text, from, to, flags | richtext::kFindDown);
    if (at >= 0)
        SetSel(at, at + static_cast<int>(richtext::ToPositionText(text).size()));
    return at;
}

int CRichTextEx::ReplaceAll(const QString& text, const QString& replacement, int flags) {
    // One cursor applies the steps in plan order inside one edit block, so the whole replace
    // undoes in one step. Each step's position is used as given, so it must already allow for the
    // lengths changed by the steps before it.
    const auto plan = richtext::PlanReplaceAll(PositionText(), text, replacement, flags);
    if (plan.empty())
        return 0;
    const QString inserted = InsertablePlainText(replacement);
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (const richtext::TextReplacement& step : plan) {
        // Each replacement takes the format of the first matched character.
        const QTextCharFormat format = FormatAt(step.position);
        cursor.setPosition(step.position);
        cursor.setPosition(step.position + step.length, QTextCursor::KeepAnchor);
        cursor.insertText(inserted, format);
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    return static_cast<int>(plan.size());
}

QString CRichTextEx::GetWordAtCaret() const {
    // The word around the start of the selection, read from the positional text.
    return richtext::WordAtCaret(PositionText(), textCursor().selectionStart());
}

QString CRichTextEx::GetSelectionOrWord() const {
    const QString selected = GetSelText();
    return selected.isEmpty() ? GetWordAtCaret() : selected;
}

QString CRichTextEx::GetFontTableEntry(const QString& face) const {
    // Read from the RTF the control would write now.
    return rtf::FontTableEntry(GetRTF(), face);
}

QTextCharFormat CRichTextEx::FormatAt(int position) const {
    QTextCursor at(document());
    at.setPosition(std::clamp(position, 0, GetTextLength()));
    // The character at the position decides; at a paragraph's end, the text before it.
    if (!at.atBlockEnd())
        at.movePosition(QTextCursor::NextCharacter);
    // An object's format never becomes a text format; TextFormat substitutes the paragraph's
    // character format.
    return TextFormat(at.charFormat(), position);
}

QTextCharFormat CRichTextEx::TextFormat(const QTextCharFormat& format, int position) const {
    if (!format.isImageFormat())
        return format;
    // For an object, the paragraph's character format is used, so text inserted next to a picture
    // does not become an object.
    return document()->findBlock(position).charFormat();
}

QTextCharFormat CRichTextEx::InsertionFormat() const {
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        return FormatAt(cursor.selectionStart());
    // With no selection, the typing format at the caret.
    return TextFormat(currentCharFormat(), cursor.position());
}

void CRichTextEx::ChangeSelectionFormat(const std::function<void(QTextCharFormat&)>& change) {
    QTextCursor cursor = textCursor();
    // With no selection, only the typing format changes, so the change reaches only text typed
    // next.
    if (!cursor.hasSelection()) {
        QTextCharFormat format = InsertionFormat();
        change(format);
        setCurrentCharFormat(format);
        return;
    }
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    struct Piece {
        int from;
        int to;
        QTextCharFormat format;
    };
    std::vector<Piece> pieces;
    // Paragraph marks inside the selection change too, through their block character format. The
    // last block's mark counts only when the selection covers it: across two paragraphs, only the
    // first paragraph's mark changes.
    std::vector<QTextBlock> marks;
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            // Each fragment is cut to the selection. Object fragments are skipped, so they keep
            // their image format.
            if (from < to && !fragment.charFormat().isImageFormat())
                pieces.push_back({from, to, fragment.charFormat()});
        }
        const int mark = block.position() + block.length() - 1;
        if (mark >= start && mark < end)
            marks.push_back(block);
    }
    // Pieces and marks are all gathered before any edit, since setting formats would change the
    // fragments being walked; all the changes make one undo step.
    cursor.beginEditBlock();
    for (Piece& piece : pieces) {
        QTextCursor range(document());
        range.setPosition(piece.from);
        range.setPosition(piece.to, QTextCursor::KeepAnchor);
        // Each piece changes from its own format, so the change touches only what it alters: bold
        // over text of mixed sizes keeps the sizes.
        change(piece.format);
        range.setCharFormat(piece.format);
    }
    for (const QTextBlock& block : marks) {
        QTextCharFormat format = block.charFormat();
        change(format);
        QTextCursor at(block);
        at.setBlockCharFormat(format);
    }
    cursor.endEditBlock();
}

void CRichTextEx::SetEffect(unsigned effect, bool on) {
    ChangeSelectionFormat([effect, on](QTextCharFormat& format) { ApplyEffect(format, effect, on); });
}

void CRichTextEx::SetSuperscript(bool on) {
    SetScript(kEffectSuperscript, on);
}

void CRichTextEx::SetSubscript(bool on) {
    SetScript(kEffectSubscript, on);
}

void CRichTextEx::SetScript(unsigned effect, bool on) {
    const auto arithmetic =
        effect == kEffectSuperscript ? richtext::SuperscriptChange : richtext::SubscriptChange;
    // The default size counts half-points, so times 10 gives twips: 24 half-points, a 12-point
    // font, give 240.
    const int fallback = FallbackFormat().size * 10;
    ChangeSelectionFormat([effect, on, arithmetic, fallback](QTextCharFormat& format) {
        ApplyEffect(format, effect, on);
        // When the arithmetic gives no new height and offset, only the vertical position changes.
        if (const auto changed =
                arithmetic(richtext::HeightTwips(format, fallback), richtext::OffsetTwips(format), on)) {
            richtext::SetHeightTwips(format, changed->height);
            richtext::SetOffsetTwips(format, changed->offset);
        }
    });
}

// Only the three kinds change alignment; any other returns with no change. The merge reaches every
// paragraph the selection touches.
void CRichTextEx::SetAlignment(int kind) {
    QTextBlockFormat format;
    switch (kind) {
    case kAlignmentLeft:
        format.setAlignment(Qt::AlignLeft);
        break;
    case kAlignmentRight:
        format.setAlignment(Qt::AlignRight);
        break;
    case kAlignmentCenter:
        format.setAlignment(Qt::AlignHCenter);
        break;
    default:
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.mergeBlockFormat(format);
}

void CRichTextEx::SetFontSize(int points) {
    // Points times 20 give twips: 10 points become 200.
    ChangeSelectionFormat(
        [points](QTextCharFormat& format) { richtext::SetHeightTwips(format, points * 20); });
}

void CRichTextEx::SetFontFace(const QString& face) {
    ChangeSelectionFormat([&face](QTextCharFormat& format) { SetFace(format, face); });
}

void CRichTextEx::GetFontSetting(CFontSetting& setting) const {
    // Reads the format at the selection's start or the caret. Style bits start cleared, and
    // justified paragraphs set no alignment bit.
    setting.ClearStyle();
    const QTextCharFormat format = InsertionFormat();
    const rtf::CharFormat fallback = FallbackFormat();
    const rtf::CharFormat model =
        richtext::FromCharFormat(format, fallback, richtext::DotsPerInch(*document()));
    setting.SetStyleBit(CFontSetting::kBold, model.bold);
    setting.SetStyleBit(CFontSetting::kItalic, model.italic);
    setting.SetStyleBit(CFontSetting::kUnderline, model.underline);
    setting.SetStyleBit(CFontSetting::kSuperscript, model.vertical == rtf::VerticalPosition::Superscript);
    setting.SetStyleBit(CFontSetting::kSubscript, model.vertical == rtf::VerticalPosition::Subscript);
    switch (richtext::AlignmentOf(document()->findBlock(textCursor().selectionStart()).blockFormat())) {
    case rtf::Alignment::Left:
        setting.SetStyleBit(CFontSetting::kAlignLeft, true);
        break;
    case rtf::Alignment::Right:
        setting.SetStyleBit(CFontSetting::kAlignRight, true);
        break;
    case rtf::Alignment::Center:
        setting.SetStyleBit(CFontSetting::kAlignCenter, true);
        break;
    case rtf::Alignment::Justify:
        break;
    }
    setting.SetFaceName(model.font.face);
    // Twips back to points: 240 twips times 0.05 give 12.
    setting.SetSize(static_cast<float>(richtext::HeightTwips(format, fallback.size * 10) * 0.05));
    setting.SetCharset(static_cast<std::int16_t>(model.font.charset));
}

void CRichTextEx::ApplyFontSetting(const CFontSetting& setting) {
    // A fractional size is cut to whole points, and 0 or less leaves sizes unchanged.
    const int points = static_cast<int>(setting.GetSize());
    ChangeSelectionFormat([&setting, points](QTextCharFormat& format) {
        ApplyEffect(format, kEffectBold, setting.IsStyleSet(CFontSetting::kBold));
        ApplyEffect(format, kEffectItalic, setting.IsStyleSet(CFontSetting::kItalic));
        ApplyEffect(format, kEffectUnderline, setting.IsStyleSet(CFontSetting::kUnderline));
        // Superscript wins when both bits are set; with neither, text goes back to the normal
        // position.
        richtext::SetVerticalPosition(
            format, setting.IsStyleSet(CFontSetting::kSuperscript) ? rtf::VerticalPosition::Superscript
                    : setting.IsStyleSet(CFontSetting::kSubscript) ? rtf::VerticalPosition::Subscript
                                                                   : rtf::VerticalPosition::Normal);
        if (points > 0)
            richtext::SetHeightTwips(format, points * 20);
        if (!setting.GetFaceName().isEmpty())
            SetFace(format, setting.GetFaceName());
        // The charset is written every time, even when no face is given.
        format.setProperty(richtext::kCharsetProperty, static_cast<int>(setting.GetCharset()));
    });
    // Alignment changes only when a bit is set, checked in the order left, right, centre.
    if (setting.IsStyleSet(CFontSetting::kAlignLeft))
        SetAlignment(kAlignmentLeft);
    else if (setting.IsStyleSet(CFontSetting::kAlignRight))
        SetAlignment(kAlignmentRight);
    else if (setting.IsStyleSet(CFontSetting::kAlignCenter))
        SetAlignment(kAlignmentCenter);
}

void CRichTextEx::SetFontFromRecord(const CFontEntry& entry, int points) {
    ChangeSelectionFormat([&entry, points](QTextCharFormat& format) {
        SetFace(format, entry.faceName);
        format.setProperty(richtext::kCharsetProperty, static_cast<int>(entry.charset));
        if (points > 0)
            richtext::SetHeightTwips(format, points * 20);
    });
}

int CRichTextEx::SetDefaultFont(const QString& face, int points) {
    QTextDocument* doc = document();
    // Starts from the current default, so an empty face or a size of 0 keeps that part; bold,
    // italic and underline are turned off.
    QFont font = doc->defaultFont();
    if (!face.isEmpty())
        font.setFamily(face);
    if (points > 0)
        font.setPointSize(points);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    doc->setDefaultFont(font);
    // Stored as given, empty or 0 included, in which case ReadOptions supplies no default for that
    // part.
    defaultFace_ = face;
    defaultSize_ = points;
    // Only an empty control gets the new format on its paragraph and as its typing format;
    // existing text keeps its formats.
    if (doc->isEmpty()) {
        // The empty control types in the default format.
        const QTextCharFormat format = richtext::ToCharFormat(FallbackFormat());
        QTextCursor(doc).setBlockCharFormat(format);
        setCurrentCharFormat(format);
    }
    return 1;
}

void CRichTextEx::ResetToDefaultFont() {
    // Empties the text first, so SetDefaultFont finds the document empty and resets the typing
    // format.
    ReplaceAllText(QString());
    SetDefaultFont(defaultFace_, defaultSize_);
}

void CRichTextEx::OnKillFocus(QFocusEvent* event) {
    if (listener_)
        listener_->OnRichTextKillFocus(this, QApplication::focusWidget());
    QTextEdit::focusOutEvent(event);
}

void CRichTextEx::OnSetFocus(QFocusEvent* event) {
    if (listener_)
        listener_->OnRichTextSetFocus(focusWidget_ == this ? nullptr : focusWidget_.data(), this);
    QTextEdit::focusInEvent(event);
}

void CRichTextEx::ListenToMouse(QMouseEvent* event,
                                void (IRichTextExListener::*handler)(CRichTextEx*, unsigned, int, int)) {
    if (!listener_)
        return;
    // The listener gets coordinates relative to the control rather than its viewport, with the
    // buttons and modifiers folded into flags.
    const QPoint at = viewport()->mapTo(this, event->position().toPoint());
    (listener_->*handler)(this, richtext::MouseFlags(event->buttons(), event->modifiers()), at.x(), at.y());
}

void CRichTextEx::OnLButtonDblClk(QMouseEvent* event) {
    ListenToMouse(event, &IRichTextExListener::OnRichTextLButtonDblClk);
    // After the listener, a double-click on a media object plays it and skips QTextEdit's own
    // double-click handling. A player is made on first use unless SetMediaPlayer supplied one.
    if (const auto clip = MediaClipAt(event->position().toPoint())) {
        event->accept();
        if (!mediaPlayer_)
            mediaPlayer_ = std::make_unique<CMediaPlayer>();
        mediaPlayer_->Play(*clip);
        return;
    }
    QTextEdit::mouseDoubleClickEvent(event);
}

void CRichTextEx::OnLButtonDown(QMouseEvent* event) {
    ListenToMouse(event, &IRichTextExListener::OnRichTextLButtonDown);
    QTextEdit::mousePressEvent(event);
}

void CRichTextEx::OnLButtonUp(QMouseEvent* event) {
    ListenToMouse(event, &IRichTextExListener::OnRichTextLButtonUp);
    QTextEdit::mouseReleaseEvent(event);
}

void CRichTextEx::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only left-button events pass through the On handlers and the listener; other buttons go
    // straight to QTextEdit.
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(event);
    else
        QTextEdit::mouseDoubleClickEvent(event);
}

void CRichTextEx::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event);
    else
        QTextEdit::mousePressEvent(event);
}

void CRichTextEx::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event);
    else
        QTextEdit::mouseReleaseEvent(event);
}

void CRichTextEx::OnKeyDown(QKeyEvent* event) {
    // Each event reports a repeat count of 1; the last KeyFlags argument is false for a key going
    // down and true for one coming up.
    if (listener_)
        listener_->OnRichTextKeyDown(this, richtext::VirtualKey(event->key()), 1,
                                     richtext::KeyFlags(event->nativeScanCode(), event->key(),
                                                        event->modifiers(), event->isAutoRepeat(), false));
    QTextEdit::keyPressEvent(event);
}

void CRichTextEx::OnKeyUp(QKeyEvent* event) {
    if (listener_)
        listener_->OnRichTextKeyUp(this, richtext::VirtualKey(event->key()), 1,
                                   richtext::KeyFlags(event->nativeScanCode(), event->key(),
                                                      event->modifiers(), event->isAutoRepeat(), true));
    QTextEdit::keyReleaseEvent(event);
}

void CRichTextEx::contextMenuEvent(QContextMenuEvent* event) {
    // Ignoring the event suppresses QTextEdit's own context menu and passes the event on to the
    // parent widget.
    event->ignore();
}
