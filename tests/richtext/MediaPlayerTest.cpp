// Playing the sound and video of rich text: a double click on a clip's object hands the desktop's
// player a private copy of the clip, byte for byte; a double click anywhere else keeps the control's
// own behaviour.
#include "richtext/MediaPlayer.h"

#include "richtext/RichTextEx.h"
#include "richtext/RichTextExListener.h"
#include "richtext/rtf/RtfWriter.h"
#include "tests/richtext/RichTextTestSupport.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

using testing_support::FakePrompt;
using testing_support::ReadFileBytes;

namespace {

// What the opener was handed, read while the copy exists.
struct Handed {
    QString path;
    QString folder;
    QByteArray bytes;
    QFileDevice::Permissions folderPermissions;
    QFileDevice::Permissions filePermissions;
};

class RecordingOpener {
public:
    explicit RecordingOpener(bool opens = true) : opens_(opens) {}

    CMediaPlayer::Opener Opener() {
        // The returned function captures this, so the RecordingOpener must outlive every player
        // holding it; the fixture declares opener_ before control_ so the control is destroyed
        // first.
        return [this](const QUrl& url) {
            // The player must hand over a local file, not a clip in memory; the file is read at
            // once, while it still exists.
            EXPECT_TRUE(url.isLocalFile()) << url.toString().toStdString();
            const QFileInfo file(url.toLocalFile());
            handed.push_back(Handed{file.absoluteFilePath(), file.absolutePath(),
                                    ReadFileBytes(file.absoluteFilePath()),
                                    QFileInfo(file.absolutePath()).permissions(), file.permissions()});
            // False makes Play report kNotOpened, as the "no program" case shows, even though the
            // copy was already written and handed over.
            return opens_;
        };
    }

    std::vector<Handed> handed;

private:
    bool opens_;
};

// The group and other permission bits; a private copy has none of them set, leaving only the
// owner's.
constexpr QFileDevice::Permissions kOthersBits = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                 QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                 QFileDevice::WriteOther | QFileDevice::ExeOther;

// The copy lives in a folder of its own inside the system's temporary folder that only the user
// may enter, under the clip's name, and holds exactly the clip.
void ExpectPrivateCopy(const Handed& handed, const rtf::MediaClip& clip) {
    EXPECT_EQ(QFileInfo(handed.path).fileName(), clip.fileName);
    EXPECT_EQ(handed.bytes, clip.bytes);
    // The folder's parent must be the temporary folder itself; canonical paths are compared so a
    // temporary path reached through a symbolic link still matches.
    EXPECT_EQ(QFileInfo(handed.folder).dir().canonicalPath(), QDir(QDir::tempPath()).canonicalPath());
    EXPECT_EQ(handed.folderPermissions & kOthersBits, QFileDevice::Permissions());
    EXPECT_EQ(handed.filePermissions & kOthersBits, QFileDevice::Permissions());
}

// Counts the double clicks the control still reports to its listeners; the other callbacks do
// nothing and exist to satisfy the interface.
class CountingListener final : public IRichTextExListener {
public:
    void OnRichTextSetFocus(QWidget*, CRichTextEx*) override {}
    void OnRichTextKillFocus(CRichTextEx*, QWidget*) override {}
    void OnRichTextLButtonDblClk(CRichTextEx*, unsigned, int, int) override { ++doubleClicks; }
    void OnRichTextLButtonDown(CRichTextEx*, unsigned, int, int) override {}
    void OnRichTextLButtonUp(CRichTextEx*, unsigned, int, int) override {}
    void OnRichTextKeyDown(CRichTextEx*, unsigned, unsigned, unsigned) override {}
    void OnRichTextKeyUp(CRichTextEx*, unsigned, unsigned, unsigned) override {}
    int doubleClicks = 0;
};

class MediaPlayerTest : public ::testing::Test {
protected:
    MediaPlayerTest() : scoped_(prompt_) {
        using namespace richtext_testing;
        // The question's items are, in order, a sound, a 40 x 30 picture and a video, so
        // ItemCentre(0), (1) and (2) find them in that order.
        const rtf::Document stored = StoredQuestion(QStringLiteral("Listen"),
                                                    {Sound(), Png(Sample(QSize(40, 30), Qt::blue)), Video()});
        control_ = std::make_unique<CRichTextEx>();
        control_->resize(640, 400);
        // The document goes through WriteRtf and SetRTF, so the media objects clicked are the ones
        // read back from RTF.
        control_->SetRTF(rtf::WriteRtf(stored));
        control_->show();
        // The player gets the recording opener, so every play lands in opener_.handed instead of
        // starting a program.
        control_->SetMediaPlayer(std::make_unique<CMediaPlayer>(opener_.Opener()));
        control_->Attach(&listener_);
    }

    // Where the n-th picture or object of the text is drawn, in viewport coordinates.
    QRect ItemRect(int n) const {
        QTextDocument* doc = control_->document();
        // Every character of a fragment with image format is one item, so n counts down across
        // characters, not fragments; the character where it reaches zero is the n-th item.
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat())
                    for (int i = 0; i < it.fragment().length(); ++i)
                        if (n-- == 0) {
                            QTextCursor cursor(doc);
                            cursor.setPosition(it.fragment().position() + i);
                            // The item spans from the caret before its character to the caret
                            // after it: with carets at x 100 and x 140, the rect covers x 100 to
                            // 139, at the height of the first caret.
                            const QRect before = control_->cursorRect(cursor);
                            cursor.setPosition(it.fragment().position() + i + 1);
                            const QRect after = control_->cursorRect(cursor);
                            return QRect(QPoint(before.left(), before.top()),
                                         QPoint(after.left() - 1, before.bottom()));
                        }
        // Reached when the text has too few items; the failure is recorded and an empty rect is
        // returned.
        ADD_FAILURE() << "the text has no item " << n;
        return {};
    }
    QPoint ItemCentre(int n) const { return ItemRect(n).center(); }

    // The middle of the first letter of a word of the text.
    QPoint WordPoint(const QString& word) const {
        // Only the first occurrence counts, so the word chosen should appear once in the text.
        const int at = control_->document()->toPlainText().indexOf(word);
        EXPECT_GE(at, 0);
        QTextCursor cursor(control_->document());
        // The caret after the first letter lies inside the word, so a double click at its centre
        // lands on the word.
        cursor.setPosition(at + 1);
        return control_->cursorRect(cursor).center();
    }

    FakePrompt prompt_;
    // Routes the messages the code under test shows to prompt_ for the fixture's lifetime; prompt_
    // is declared first so it exists before this is built.
    platform::ScopedPrompt scoped_;
    RecordingOpener opener_;
    CountingListener listener_;
    // Declared last, so it is destroyed before the opener and listener it refers to.
    std::unique_ptr<CRichTextEx> control_;
};

// Decodes a stored media object into the clip the opener should receive; the dereference requires
// that the object decodes.
rtf::MediaClip Clip(const rtf::Object& object) {
    return *rtf::DecodeMedia(object);
}

TEST_F(MediaPlayerTest, ADoubleClickPlaysTheClipUnderTheMouseAndOnlyThere) {
    struct Case {
        const char* where;
        QPoint point;
        std::optional<rtf::MediaClip> played;
    };
    // The tab case clicks 6 pixels right of the video's right edge at half its height: beside the
    // object but outside it.
    const Case cases[] = {
        {"the sound", ItemCentre(0), Clip(richtext_testing::Sound())},
        {"the picture", ItemCentre(1), std::nullopt},
        {"the video", ItemCentre(2), Clip(richtext_testing::Video())},
        {"the tab just beside the video", ItemRect(2).topRight() + QPoint(6, ItemRect(2).height() / 2),
         std::nullopt},
        {"a word", WordPoint(QStringLiteral("water")), std::nullopt},
    };
    int clicks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        opener_.handed.clear();
        // Collapsing the selection before each click makes the checks below depend on that click
        // alone.
        control_->SetSel(0, 0);
        QTest::mouseDClick(control_->viewport(), Qt::LeftButton, {}, c.point);
        // Every double click, played or not, still reaches the listener, so the count rises by one
        // per case.
        EXPECT_EQ(listener_.doubleClicks, ++clicks);
        if (c.played) {
            ASSERT_EQ(opener_.handed.size(), 1u);
            ExpectPrivateCopy(opener_.handed[0], *c.played);
            // The clip is played, not selected as a word would be.
            EXPECT_EQ(control_->textCursor().selectionStart(), control_->textCursor().selectionEnd());
        } else {
            EXPECT_TRUE(opener_.handed.empty());
        }
    }
    // A double click on a word still selects it.
    EXPECT_EQ(control_->GetSelText(), QStringLiteral("water"));
    // A successful play shows no message.
    EXPECT_TRUE(prompt_.Texts().isEmpty());
}

TEST_F(MediaPlayerTest, TheCopiesGoWithTheControl) {
    QTest::mouseDClick(control_->viewport(), Qt::LeftButton, {}, ItemCentre(0));
    QTest::mouseDClick(control_->viewport(), Qt::LeftButton, {}, ItemCentre(0));
    ASSERT_EQ(opener_.handed.size(), 2u);
    // Each play has a folder of its own: an outside program that still holds the first copy keeps it.
    EXPECT_NE(opener_.handed[0].folder, opener_.handed[1].folder);
    EXPECT_TRUE(QFileInfo::exists(opener_.handed[0].path));
    // Destroying the control takes its player and every folder it made; each folder must be gone,
    // not just its file.
    control_.reset();
    for (const Handed& handed : opener_.handed)
        EXPECT_FALSE(QFileInfo::exists(handed.folder)) << handed.folder.toStdString();
}

TEST(MediaPlayerPlayTest, FailuresAreShownAndNothingIsLeftOutsideTheTemporaryFolder) {
    // The cases reuse this sound's bytes; its file name is the one the messages below quote.
    const rtf::MediaClip sound = Clip(richtext_testing::Sound());
    struct Case {
        const char* what;
        rtf::MediaClip clip;
        bool opens;
        int result;
        QString message;
        // How many times the opener is called: a copy that cannot be written never reaches it.
        size_t handed;
    } cases[] = {
        {"played", sound, true, CMediaPlayer::kPlayed, QString(), 1},
        {"no program", sound, false, CMediaPlayer::kNotOpened,
         QStringLiteral("No program was found to play the media file \"bell.wav\"."), 1},
        {"a name with a folder",
         {rtf::MediaKind::Sound, QStringLiteral("../bell.wav"), sound.bytes},
         true,
         CMediaPlayer::kNotWritten,
         QStringLiteral("Unable to write a copy of the media file \"../bell.wav\" to play it.\n"
                        "The temporary folder may be full or not writable."),
         0},
        {"an empty name",
         {rtf::MediaKind::Sound, QString(), sound.bytes},
         true,
         CMediaPlayer::kNotWritten,
         QStringLiteral("Unable to write a copy of the media file \"\" to play it.\n"
                        "The temporary folder may be full or not writable."),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePrompt prompt;
        // Boxes with only OK are allowed, so failures can show their text.
        prompt.AllowOkBoxes();
        platform::ScopedPrompt scoped(prompt);
        RecordingOpener opener(c.opens);
        // Declared after the opener, so the player is destroyed first at the end of each case.
        CMediaPlayer player(opener.Opener());
        EXPECT_EQ(player.Play(c.clip), c.result);
        // An empty message means no box at all.
        EXPECT_EQ(prompt.Texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        ASSERT_EQ(opener.handed.size(), c.handed);
        if (c.handed)
            ExpectPrivateCopy(opener.handed[0], c.clip);
    }
    // The name with a folder wrote nothing beside the private folders.
    EXPECT_FALSE(QFileInfo::exists(QDir::temp().filePath(QStringLiteral("bell.wav"))));
}

} // namespace
