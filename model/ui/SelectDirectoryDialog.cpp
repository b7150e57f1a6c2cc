/*
 * Runs the folder picker on a non-native QFileDialog and adds a status label below its grid
 * layout. The constructor notes whether the initial folder ended in a separator. DoModal shows the
 * box, and the dialog's currentChanged and directoryEntered signals both go through
 * OnBrowseMessage to OnSelChanged. After the box closes, the result is converted to the stored
 * form, and GetFolder puts the trailing separator back when the initial folder had one.
 */
#include "model/ui/SelectDirectoryDialog.h"

#include "platform/Paths.h"
#include "platform/Prompt.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

CSelectDirectoryDialog::CSelectDirectoryDialog(const QString& initialFolder, const QString& title, int flags,
                                               QWidget* owner)
    : title_(title.isEmpty() ? QStringLiteral("Select Directory") : title), flags_(flags), owner_(owner) {
    initialFolder_ = initialFolder;
    // The size check keeps a lone "\" or "/" root intact. "C:\Data\" becomes "C:\Data" and sets
    // the flag.
    if (initialFolder_.size() > 1 && (initialFolder_.endsWith(u'\\') || initialFolder_.endsWith(u'/'))) {
        initialFolder_.chop(1);
        initialHadSeparator_ = true;
    }
}

CSelectDirectoryDialog::~CSelectDirectoryDialog() = default;

QString CSelectDirectoryDialog::StatusText(const QString& path) {
    // A 40-character path becomes its first 35 characters followed by "...", which is 38
    // characters in all.
    if (path.size() <= kStatusTextLength)
        return path;
    return path.left(kStatusTextLength) + QStringLiteral("...");
}

int CSelectDirectoryDialog::DoModal() {
    // On a cancel, GetFolder still returns the initial folder.
    chosenFolder_ = initialFolder_;
    QFileDialog dialog(owner_, title_);
    dialog.setObjectName(QStringLiteral("selectDirectory"));
    // Only the non-native dialog has a widget layout that the status label can be placed in. If
    // that layout is not a QGridLayout, the label is created but never placed.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    auto* status = new QLabel(&dialog);
    status->setObjectName(QStringLiteral("status"));
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(status, grid->rowCount(), 0, 1, grid->columnCount());
    // These point at the dialog on the stack only while exec runs, and they are cleared before it
    // is destroyed.
    window_ = &dialog;
    status_ = status;
    QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, [this, &dialog](const QString& path) {
        OnBrowseMessage(&dialog, kSelectionChanged, path);
    });
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [this, &dialog](const QString& path) {
        OnBrowseMessage(&dialog, kSelectionChanged, path);
    });
    OnBrowseMessage(&dialog, kInitialized, QString());
    const int result = dialog.exec();
    window_ = nullptr;
    status_ = nullptr;
    const QStringList chosen = dialog.selectedFiles();
    // A rejected box, or one with no selection or an empty path, counts as cancelled.
    if (result != QDialog::Accepted || chosen.isEmpty() || chosen.first().isEmpty())
        return platform::IDCANCEL;
    chosenFolder_ = platform::ToStoredPath(platform::StripSeparator(chosen.first()));
    return platform::IDOK;
}

QString CSelectDirectoryDialog::GetFolder() const {
    // A chosen folder that already ends in "\" gets no second separator.
    if (initialHadSeparator_ && !chosenFolder_.endsWith(u'\\'))
        return chosenFolder_ + u'\\';
    return chosenFolder_;
}

int CSelectDirectoryDialog::OnBrowseMessage(QWidget* window, int message, const QString& parameter) {
    // The window is recorded again on every message, and the result is always 0.
    window_ = qobject_cast<QFileDialog*>(window);
    if (message == kInitialized)
        OnInitialized();
    else if (message == kSelectionChanged)
        OnSelChanged(parameter);
    return 0;
}

void CSelectDirectoryDialog::OnInitialized() {
    // With no initial folder, the dialog keeps its default directory and the status line stays
    // empty.
    if (!window_ || initialFolder_.isEmpty())
        return;
    window_->setDirectory(platform::ToNativePath(initialFolder_));
    if (status_)
        status_->setText(StatusText(initialFolder_));
}

void CSelectDirectoryDialog::OnSelChanged(const QString& path) {
    if (status_)
        status_->setText(StatusText(platform::ToStoredPath(path)));
}
