#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace testing_support {

// The visible labels and buttons of a shown window that are narrower or lower than their text
// needs, by object name (or text when unnamed): empty when nothing is cut off.
inline QStringList CutOffControls(const QWidget& window) {
    QStringList cut;
    const auto check = [&cut](const QWidget* widget, const QString& text) {
        if (!widget->isVisible() || text.isEmpty())
            return;
        const QSize needed = widget->sizeHint();
        if (widget->width() < needed.width() || widget->height() < needed.height())
            cut << (widget->objectName().isEmpty() ? text : widget->objectName());
    };
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (!label->wordWrap())
            check(label, label->text());
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        check(button, button->text());
    return cut;
}

} // namespace testing_support
