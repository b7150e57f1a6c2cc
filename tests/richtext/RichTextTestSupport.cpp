/*
 * Builds rich-text fixtures for tests: small sample images stored as PNG, JPEG and DIB pictures, a
 * fixed metafile picture, sound and video objects, a three-paragraph stored question, and a whole
 * test as the composer writes it. The picture builders share two helpers: Encoded turns an image
 * into file bytes through Qt's image writers, and Shown fills in the kind, pixel size, goal size
 * and payload. StoredQuestion puts the inlines it is given into its second paragraph.
 * WithInsertedText and ParagraphWith let tests edit such documents and find paragraphs in them.
 */
#include "RichTextTestSupport.h"

#include "model/Question.h"
#include "richtext/rtf/MediaObject.h"
#include "richtext/rtf/RtfComposer.h"
#include "richtext/rtf/RtfWriter.h"
#include "tests/support/rtf/ComposerTestSupport.h"
#include "tests/support/rtf/RtfTestSupport.h"

#include <QBuffer>
#include <QPainter>

namespace richtext_testing {
namespace {

// Saves into an in-memory QBuffer; the result of save is not checked, so a failed encode returns
// empty bytes.
QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

rtf::Picture Shown(rtf::PictureKind kind, const QImage& image, QByteArray data) {
    rtf::Picture picture;
    picture.kind = kind;
    picture.width = image.width();
    picture.height = image.height();
    // The goal size is 15 per pixel, so a 40x20 image gets a goal of 600x300.
    picture.goalWidth = image.width() * 15;
    picture.goalHeight = image.height() * 15;
    picture.data = std::move(data);
    return picture;
}

} // namespace

QImage Sample(QSize size, QColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QPainter painter(&image);
    // Integer halves blacken the top-left quarter, so the image is not one colour; a 9x5 image
    // gets a 4x2 black block.
    painter.fillRect(0, 0, size.width() / 2, size.height() / 2, Qt::black);
    return image;
}

rtf::Picture Png(const QImage& image) {
    return Shown(rtf::PictureKind::Png, image, Encoded(image, "PNG"));
}

rtf::Picture Jpeg(const QImage& image) {
    return Shown(rtf::PictureKind::Jpeg, image, Encoded(image, "JPEG"));
}

rtf::Picture Dib(const QImage& image) {
    // The image is saved as BMP, and mid(14) cuts off the 14-byte file header, which leaves the
    // DIB bytes.
    rtf::Picture picture = Shown(rtf::PictureKind::Dib, image, Encoded(image, "BMP").mid(14));
    picture.scaleX = 50;
    picture.scaleY = 200;
    return picture;
}

rtf::Picture Wmf() {
    rtf::Picture picture;
    picture.kind = rtf::PictureKind::Metafile;
    picture.kindParameter = 8;
    picture.width = 2540; // hundredths of a millimetre
    picture.height = 1270;
    // 2540 hundredths of a millimetre is one inch, which is 1440 twips, so the goal size matches
    // the stated size.
    picture.goalWidth = 1440;
    picture.goalHeight = 720;
    picture.data = QByteArray::fromHex("d7cdc69a0000000000001027e80300000000000000000100090000035200");
    return picture;
}

// The length of 12 is passed explicitly so the embedded zero bytes stay in the data.
rtf::Object Sound() {
    return *rtf::EncodeMedia(
        {rtf::MediaKind::Sound, QStringLiteral("bell.wav"), QByteArray("RIFF\x10\0\0\0WAVE", 12)});
}

rtf::Object Video() {
    // The payload is 3000 identical bytes.
    return *rtf::EncodeMedia({rtf::MediaKind::Video, QStringLiteral("lab.mp4"), QByteArray(3000, '\x21')});
}

rtf::CharFormat Arial(int halfPoints) {
    rtf::CharFormat format;
    format.font = rtf::Font{QStringLiteral("Arial"), rtf::FontFamily::Swiss, 0, 2};
    // The size is in half-points, so the default of 24 is 12 points.
    format.size = halfPoints;
    return format;
}

rtf::Document StoredQuestion(const QString& name, const std::vector<rtf::Inline>& items) {
    const rtf::CharFormat plain = Arial();
    rtf::CharFormat lowered = plain;
    lowered.vertical = rtf::VerticalPosition::Subscript;
    lowered.offset = -4;
    // Sizes of 16 half-points make the subscript and superscript 8 points, beside the 12-point
    // body.
    lowered.size = 16;
    rtf::CharFormat raised = plain;
    raised.vertical = rtf::VerticalPosition::Superscript;
    raised.offset = 12;
    raised.size = 16;
    rtf::CharFormat emphasis = plain;
    emphasis.bold = true;
    emphasis.color = 0xC00000;
    rtf::CharFormat styled = plain;
    styled.italic = true;
    styled.underline = true;

    rtf::Paragraph first;
    // The name prefix gives each question's text its own wording, so ParagraphWith can find it.
    first.AppendText(name + QStringLiteral(": The water is H"), plain);
    first.AppendText(QStringLiteral("2"), lowered);
    first.AppendText(QStringLiteral("O and E = mc"), plain);
    first.AppendText(QStringLiteral("2"), raised);
    first.AppendText(QStringLiteral(". Which is "), plain);
    first.AppendText(QStringLiteral("true"), emphasis);
    first.AppendText(QStringLiteral("?"), styled);

    rtf::CharFormat courier;
    courier.font = rtf::Font{QStringLiteral("Courier New"), rtf::FontFamily::Modern, 0, 1};
    courier.size = 20;
    courier.color = 0x008000;
    rtf::Paragraph second;
    second.format.leftIndent = 720;
    // A first-line indent of -360 with a left indent of 720 makes a hanging indent: the first line
    // starts at 360 and later lines start at 720.
    second.format.firstIndent = -360;
    second.format.AddTabStop({720, rtf::TabKind::Left});
    second.format.AddTabStop({2880, rtf::TabKind::Decimal});
    second.format.AddTabStop({5040, rtf::TabKind::Right});
    second.AppendText(QStringLiteral("a)\tfigure\t3.25\v"), courier);
    // The caller's inlines sit between the tabbed text and the closing "\tend" run.
    for (const rtf::Inline& item : items)
        second.content.push_back(item);
    second.AppendText(QStringLiteral("\tend"), courier);

    rtf::Paragraph third;
    third.format.alignment = rtf::Alignment::Center;
    third.format.spaceBefore = 120;
    rtf::CharFormat large = plain;
    large.size = 32;
    large.strike = true;
    third.AppendText(QStringLiteral("centred caf\u00e9 \u20ac"), large);

    rtf::Document document;
    document.paragraphs = {first, second, third};
    return document;
}

QString ComposedTest(const std::vector<QString>& storedTexts, int questions) {
    using namespace composer_testing;
    QString out;
    CRTFComposer composer;
    composer.SetOutput(&out);
    composer.SetFont(QStringLiteral("Times New Roman"), 12);
    composer.SetFlags(CRTFComposer::kQuestionText | CRTFComposer::kChoices | CRTFComposer::kCorrectAnswer |
                      CRTFComposer::kNumberInFront | CRTFComposer::kTestNumbering);
    // The document header and the questions are wrapped in one outer brace group.
    out = QStringLiteral("{");
    composer.AppendDocumentHeader();
    int number = 1;
    for (int n = 0; n < questions; ++n) {
        const QString name = QStringLiteral("Q%1").arg(n + 1);
        std::unique_ptr<CQuestion> question;
        // The question type cycles with n % 5, so five or more questions cover all five types.
        switch (n % 5) {
        case 0:
            // The correct-answer mask is 1u << (n % 4): question 1 (n=0) gets 1, question 6 (n=5)
            // gets 2.
            question = MultipleChoice(name, name, 4, 1u << (n % 4));
            break;
        case 1:
            question = TrueFalse(name, name, n % 2 == 0);
            break;
        case 2:
            question = Matching(name, name, 3);
            break;
        case 3:
            question = Essay(name, name);
            break;
        default:
            question = FillIn(name, name);
            break;
        }
        // Stored texts are given out in turn, so with two texts, questions 1, 3 and 5 get the
        // first.
        const std::size_t text = static_cast<std::size_t>(n) % storedTexts.size();
        question->SetText(storedTexts[text]);
        composer.SetQuestion(question.get());
        composer.SetNumber(number);
        composer.ComposeQuestion();
        // A matching question uses one number per pair, so a three-pair question numbered 3 makes
        // the next number 6.
        number += question->GetType() == kMatchingType ? question->GetPairCount() : 1;
    }
    out += u'}';
    return out;
}

rtf::Paragraph WithInsertedText(const rtf::Paragraph& paragraph, int offset, const QString& text,
                                const rtf::CharFormat& format) {
    rtf::Paragraph out;
    out.format = paragraph.format;
    int at = 0;
    bool inserted = false;
    // Fires at most once, when the count of characters already copied equals offset.
    auto insertHere = [&] {
        if (!inserted && at == offset) {
            out.AppendText(text, format);
            inserted = true;
        }
    };
    for (const rtf::Inline& item : paragraph.content) {
        if (const auto* run = std::get_if<rtf::Run>(&item)) {
            for (const QChar c : run->text) {
                insertHere();
                // Each character is appended as its own run in its original format.
                out.AppendText(QString(c), run->format);
                ++at;
            }
        } else {
            insertHere();
            out.content.push_back(item);
            ++at;
        }
    }
    // The final call handles an offset equal to the paragraph's length; a negative or larger
    // offset inserts nothing.
    insertHere();
    out.markFormat = paragraph.markFormat;
    return out;
}

int ParagraphWith(const rtf::Document& document, const QString& text) {
    // Scans paragraphs in order and returns the first whose text contains the match.
    for (std::size_t p = 0; p < document.paragraphs.size(); ++p)
        if (rtf_testing::TextOf(document, p).contains(text))
            return static_cast<int>(p);
    return -1;
}

} // namespace richtext_testing
