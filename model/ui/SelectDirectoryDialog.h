#pragma once

#include <QPointer>
#include <QString>

class QFileDialog;
class QLabel;
class QWidget;

// Lets the user pick a folder. The initial folder is selected when the box opens and the selected
// folder is shown below the list (cut to 35 characters and "..."). Folders are given and returned
// in the stored form ("\" separators); a chosen folder ends in "\" when the initial one did.
class CSelectDirectoryDialog {
public:
    // Messages of the browse box.
    static constexpr int kInitialized = 1;
    static constexpr int kSelectionChanged = 2;
    static constexpr int kStatusTextLength = 35;

    explicit CSelectDirectoryDialog(const QString& initialFolder = {}, const QString& title = {},
                                    int flags = 0, QWidget* owner = nullptr);
    virtual ~CSelectDirectoryDialog();
    CSelectDirectoryDialog(const CSelectDirectoryDialog&) = delete;
    CSelectDirectoryDialog& operator=(const CSelectDirectoryDialog&) = delete;

    // 1 (IDOK) when a folder was chosen, 2 (IDCANCEL) when the box was cancelled.
    virtual int DoModal();
    QString GetFolder() const;
    const QString& GetTitle() const { return title_; }
    int GetFlags() const { return flags_; }

    // The status line's text for a path.
    static QString StatusText(const QString& path);

protected:
    // Dispatches a message of the open box: kInitialized and kSelectionChanged (with the path).
    virtual int OnBrowseMessage(QWidget* window, int message, const QString& parameter);
    // Selects the initial folder and shows it in the status line.
    virtual void OnInitialized();
    // Shows the newly selected folder in the status line.
    virtual void OnSelChanged(const QString& path);

private:
    QString initialFolder_;
    QString chosenFolder_;
    QString title_;
    int flags_ = 0;
    QPointer<QWidget> owner_;
    bool initialHadSeparator_ = false;
    QPointer<QFileDialog> window_;
    QPointer<QLabel> status_;
};
