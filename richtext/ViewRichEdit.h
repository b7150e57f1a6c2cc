#pragma once

#include "richtext/RichTextEx.h"

// The hidden print view: the rich-text view of the print document into which tests and item-bank
// listings are composed for printing, previewing and exporting. The user never types into it.
class CViewRichEdit : public CRichTextEx {
    Q_OBJECT

public:
    explicit CViewRichEdit(QWidget* parent = nullptr);
};
