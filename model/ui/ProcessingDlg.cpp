/*
 * Implements the progress box and the wait cursor that long operations drive through the platform
 * interfaces. Create sizes and centres the box, and Show fills it and raises it. While an open
 * message box lies above the operation, StepAside and ComeBack hide the progress box and bring it
 * back through a depth count. CWaitCursor keeps its own count of the override cursors it pushed,
 * so that End never pops one it did not push.
 */
#include "model/ui/ProcessingDlg.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The box's size in dialog units (a quarter of the average character width across, an eighth of
// the character height down).
constexpr int kWidthUnits = 267;
constexpr int kHeightUnits = 48;

} // namespace

CProcessingDlg::CProcessingDlg()
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // The object names are built from the template and control ids, for example "dialog165" and
    // "static2031".
    setObjectName(QStringLiteral("dialog%1").arg(kTemplateId));
    setModal(false);
    setFont(QFont(QStringLiteral("Times New Roman"), 10));
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("static%1").arg(kTextControlId));
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(label_);
}

void CProcessingDlg::Create() {
    const QFontMetrics metrics(font());
    // Dialog units are turned into pixels with integer division. With an average character width
    // of 6 and a height of 16, the width is 267 * 6 / 4 = 400 (400.5 truncated) and the height is
    // 48 * 16 / 8 = 96.
    setFixedSize(kWidthUnits * metrics.averageCharWidth() / 4, kHeightUnits * metrics.height() / 8);
    CenterOnScreen();
}

void CProcessingDlg::SetText(const QString& text) {
    text_ = text;
    label_->setText(text);
    // A hidden label is only given the text; it is painted when the box shows.
    if (isVisible())
        label_->repaint(); // the operation keeps the event loop busy until it is done
}

void CProcessingDlg::Show(const QString& text) {
    Create();
    SetText(text);
    if (asideDepth_ > 0) {
        // A box is open: the window appears when it closes.
        shownBeforeAside_ = true;
        return;
    }
    show();
    raise();
    label_->repaint();
}

void CProcessingDlg::Hide() {
    // Clearing the flag keeps a pending ComeBack from showing a box the operation has already
    // hidden.
    shownBeforeAside_ = false;
    hide();
}

void CProcessingDlg::StepAside() {
    // Only the first of nested calls records whether the box was visible; the later ones just
    // deepen the count.
    if (asideDepth_++ > 0)
        return;
    shownBeforeAside_ = isVisible();
    hide();
}

void CProcessingDlg::ComeBack() {
    // A ComeBack without a matching StepAside does nothing, and only the outermost one may show
    // the box again.
    if (asideDepth_ == 0 || --asideDepth_ > 0)
        return;
    if (!shownBeforeAside_)
        return;
    shownBeforeAside_ = false;
    show();
    raise();
    label_->repaint();
}

void CProcessingDlg::CenterOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

CWaitCursor::~CWaitCursor() {
    // Pops every cursor this object still has pushed, so that an operation left by an exception
    // does not leave the hourglass behind.
    while (depth_ > 0)
        End();
}

void CWaitCursor::Begin() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++depth_;
}

void CWaitCursor::End() {
    // An End without a matching Begin is ignored, so no cursor pushed by other code is restored.
    if (depth_ == 0)
        return;
    QApplication::restoreOverrideCursor();
    --depth_;
}
