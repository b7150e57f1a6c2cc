#pragma once

#include "richtext/RichTextEx.h"
#include "shell/WorkbenchFrames.h"

#include <QListWidget>
#include <QTreeWidget>
#include <memory>

// The three panes of the work window as plain widgets: a tree, a list and a bare rich-text control
// for the preview.
inline CWorkbenchPaneFactory PlaceholderPanes() {
    CWorkbenchPaneFactory panes;
    panes.createTreeView = [] {
        auto tree = std::make_unique<QTreeWidget>();
        tree->setObjectName(QStringLiteral("tree"));
        return std::unique_ptr<QWidget>(std::move(tree));
    };
    panes.createTestQuestionList = [] {
        auto list = std::make_unique<QListWidget>();
        list->setObjectName(QStringLiteral("testList"));
        return std::unique_ptr<QWidget>(std::move(list));
    };
    panes.createQuickPreview = [] {
        auto preview = std::make_unique<CRichTextEx>();
        preview->setObjectName(QStringLiteral("preview"));
        return std::unique_ptr<QWidget>(std::move(preview));
    };
    return panes;
}
