/*
 * Tests how a media clip is packed into an RTF embedded object of its own class and read back.
 * EncodeMedia produces an Object whose bytes hold a header, the file name and the clip data, and
 * DecodeMedia checks that whole layout before returning the clip. The tests also cover the round
 * trip through the writer and reader, refusal of malformed objects and unsafe file names, and
 * guessing the kind from a file extension.
 */
#include "richtext/rtf/MediaObject.h"

#include "richtext/rtf/RtfReader.h"
#include "richtext/rtf/RtfWriter.h"

#include <gtest/gtest.h>

using namespace rtf;

namespace {

TEST(MediaObject, EncodesTheDocumentedLayout) {
    const auto object = EncodeMedia({MediaKind::Video, "clip.avi", "xyz"});
    ASSERT_TRUE(object);
    EXPECT_EQ(object->objectClass, "ExambryMedia");
    // Trace: the magic takes 4 bytes, then version 1, then kind 2 for video. The name length takes
    // two bytes, low byte first, and here it is 8 for "clip.avi". After the name comes a 4-byte
    // data length of 3 and then "xyz", for 23 bytes in all.
    EXPECT_EQ(object->data, QByteArray("EXMD\x01\x02\x08\x00"
                                       "clip.avi"
                                       "\x03\x00\x00\x00"
                                       "xyz",
                                       23));
}

TEST(MediaObject, TravelsThroughRtf) {
    // A non-ASCII name and a data block starting with 5000 zero bytes both have to come back
    // unchanged.
    const MediaClip sound{MediaKind::Sound, QString::fromUtf8("chant d'\u00e9t\u00e9.wav"),
                          QByteArray(5000, '\0') + "RIFF"};
    const MediaClip video{MediaKind::Video, "clip.mov", QByteArray()};
    Document d;
    Paragraph p;
    p.AppendText("Listen: ", CharFormat());
    p.content.emplace_back(*EncodeMedia(sound));
    p.content.emplace_back(*EncodeMedia(video));
    d.paragraphs.push_back(p);
    const QString rtf = WriteRtf(d);
    EXPECT_TRUE(rtf.contains("{\\object\\objemb{\\*\\objclass ExambryMedia}\\objw480\\objh480{\\*\\objdata"));
    const Document back = ReadRtf(rtf);
    // The text run and the two objects give three items.
    ASSERT_EQ(back.paragraphs[0].content.size(), 3u);
    EXPECT_EQ(DecodeMedia(std::get<Object>(back.paragraphs[0].content[1])), sound);
    EXPECT_EQ(DecodeMedia(std::get<Object>(back.paragraphs[0].content[2])), video);
}

TEST(MediaObject, RefusesWhatIsNotAWellFormedClip) {
    const Object good = *EncodeMedia({MediaKind::Sound, "a.wav", "data"});
    ASSERT_TRUE(DecodeMedia(good));
    auto changed = [&good](auto change) {
        Object object = good;
        change(object);
        return object;
    };
    // Builds a version 1 sound clip (kind 1) around any name, putting the name length in the low
    // byte of the two-byte field.
    auto withName = [&good](const QByteArray& name) {
        Object object = good;
        object.data = QByteArray("EXMD\x01\x01", 6) + char(name.size()) + '\0' + name +
                      QByteArray("\x04\0\0\0", 4) + "data";
        return object;
    };
    EXPECT_TRUE(DecodeMedia(withName("b.wav"))) << "the helper itself makes a good clip";
    const std::vector<Object> bad = {
        changed([](Object& o) { o.objectClass = "Package"; }),
        changed([](Object& o) { o.data[0] = 'X'; }),     // magic
        changed([](Object& o) { o.data[4] = 2; }),       // version
        changed([](Object& o) { o.data[5] = 3; }),       // kind
        changed([](Object& o) { o.data.chop(1); }),      // clip shorter than its length
        changed([](Object& o) { o.data.append('!'); }),  // something after the clip
        changed([](Object& o) { o.data.truncate(10); }), // cut inside the name
        changed([](Object& o) { o.data[6] = 0; }),       // empty name
        changed([](Object& o) { o.data.clear(); }),
        withName("../a.wav"),
        withName("dir/a.wav"),
        withName("C:a.wav"),
        withName("a\x01.wav"),
        withName("\xff\xfe.wav"), // not UTF-8
    };
    for (std::size_t k = 0; k < bad.size(); ++k)
        EXPECT_FALSE(DecodeMedia(bad[k])) << "case " << k;
    // Encoding refuses the same unsafe names, and also an empty name and a 1025-character name.
    EXPECT_FALSE(EncodeMedia({MediaKind::Sound, "../evil.wav", "x"}));
    EXPECT_FALSE(EncodeMedia({MediaKind::Sound, "sub/evil.wav", "x"}));
    EXPECT_FALSE(EncodeMedia({MediaKind::Sound, "", "x"}));
    EXPECT_FALSE(EncodeMedia({MediaKind::Sound, QString(1025, u'a'), "x"}));
}

TEST(MediaObject, TellsTheKindByExtension) {
    // Extensions are matched without regard to case, and a path with backslashes still works. An
    // unknown extension, or none at all, gives no kind.
    EXPECT_EQ(MediaKindForFile("song.AIFF"), MediaKind::Sound);
    EXPECT_EQ(MediaKindForFile("tune.mid"), MediaKind::Sound);
    EXPECT_EQ(MediaKindForFile("C:\\media\\clip.Mpg"), MediaKind::Video);
    EXPECT_EQ(MediaKindForFile("movie.qt"), MediaKind::Video);
    EXPECT_FALSE(MediaKindForFile("picture.bmp"));
    EXPECT_FALSE(MediaKindForFile("noextension"));
}

} // namespace
