#pragma once

#include <QDialog>

// The About box: the program's name and version with an OK button.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    inline static const QString kVersionLine = QStringLiteral("Exambry v 6.5.1.1");

    explicit CAboutDlg(QWidget* parent = nullptr);
};
