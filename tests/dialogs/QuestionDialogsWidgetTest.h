#pragma once

// Helpers of the question editor's widget tests: finding controls by their ids, typing into the
// rich-text controls and answering the modal dialogs a click opens.
#include "model/ui/FontResources.h"
#include "richtext/RichTextEx.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QComboBox>
#include <QStringList>

namespace question_editor_testing {

using testing_support::AnswerNextModal;
using testing_support::Control;
using testing_support::TypeInto;

// Installed faces of the editors' tests: two TrueType faces (Arial the default, 12 points) and a
// raster face the font-name boxes leave out.
inline CFontList Fonts() {
    CFontList fonts;
    fonts.AddFace(kTrueTypeFontType, QStringLiteral("Times New Roman"), kAnsiCharset);
    fonts.AddFace(kRasterFontType, QStringLiteral("Fixedsys"), kAnsiCharset);
    fonts.AddFace(kTrueTypeFontType, QStringLiteral("Arial"), kAnsiCharset);
    fonts.SetDefaultFontName(QStringLiteral("Arial"));
    fonts.SetDefaultFontSize(12);
    return fonts;
}

// The entries of a box, top to bottom.
inline QStringList Entries(const QComboBox& box) {
    QStringList entries;
    for (int i = 0; i < box.count(); ++i)
        entries << box.itemText(i);
    return entries;
}

} // namespace question_editor_testing
