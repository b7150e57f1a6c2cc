#pragma once

#include "richtext/rtf/RtfReader.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The font numbering of one composed document. Every stored rich text is a complete RTF document
// with its own font table numbered from 0; before it is pasted into a larger document its fonts
// are renumbered into one numbering shared by the whole document: from 90 upwards, above the
// document's own fonts 77 and 88, the same face always with the same number. The composer owns
// one CFontMerge per document.
//
// All operations work on RTF text. A font entry is a group "{\fN ... face;}" without nested
// groups, as the RTF writer makes them.
class CFontMerge {
public:
    static constexpr int kFirstFontNumber = 90;

    // The test's own print font, which replaces every font and size of a fragment.
    struct ForcedFont {
        QString face;
        QString charsetText = QStringLiteral("0"); // the face's character set, in decimal
        int halfPoints = 24;                       // the size written after \fs
    };

    // Renumbers the fonts of the fragment in place: each entry's face keeps the number it was
    // given before or gets the next one, and every \fN of the text follows its entry. Entries
    // are applied in reading order, so a fragment that repeats font tables (a whole composed
    // document) keeps each reference with the entry in force where it stands.
    void MergeFonts(QString& fragment);

    // The same with every font entry declaring the forced face under that face's number, and
    // every \fs followed by digits carrying the forced size.
    void MergeFonts(QString& fragment, const ForcedFont& font);

    // "\f" and the next font number; the number goes up by one.
    QString NextFontTag();
    // The position of the face among the merged faces (exact comparison), -1 when none.
    qsizetype FindMergedFace(const QString& face) const;

    int GetNextFontNumber() const { return nextFontNumber_; }
    const QStringList& GetMergedFaces() const { return mergedFaces_; }
    const QStringList& GetMergedTags() const { return mergedTags_; }

    // Position of the first \pard at or after `from` that is a control word (not preceded by an
    // escaping backslash); -1 when none.
    static qsizetype FindParagraphStart(const QString& text, qsizetype from);
    // Position of the first \par at or after `from` that is a control word; -1 when none, and
    // also -1 when that \par is the start of a \pard.
    static qsizetype FindParagraphEnd(const QString& text, qsizetype from);
    // Position of the first font entry at or after `from`, with its text (from "{" up to and
    // including its "}"), its old tag ("\f" and the number) and its face (after the first blank
    // that follows the number, up to the ";"); -1 when none.
    static qsizetype ParseFontEntry(const QString& text, qsizetype from, QString* entry, QString* oldTag,
                                    QString* face);
    // Passes a fragment through a rich-text control: reads it (a text that is not RTF as plain
    // text in the default font) and writes it back. `in` and `out` may be the same string.
    static void NormaliseFragment(const QString& in, QString& out, const rtf::ReadOptions& options = {});

private:
    QString TagForFace(const QString& face);
    void Rewrite(QString& fragment, const ForcedFont* forced);

    int nextFontNumber_ = kFirstFontNumber;
    QStringList mergedFaces_;
    QStringList mergedTags_;
    QHash<QString, qsizetype> faceIndex_; // each merged face's position in the two lists
};
