#include "richtext/MediaPlayer.h"

#include "platform/Services.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

int Refuse(const QString& text, int result) {
    platform::Prompt().Ok(text);
    return result;
}

// Writes the bytes into a new file (never one that exists) that only the user may read.
bool WriteCopy(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        file.remove();
        return false;
    }
    return true;
}

} // namespace

CMediaPlayer::CMediaPlayer(Opener opener) : opener_(std::move(opener)) {
    if (!opener_)
        opener_ = [](const QUrl& file) { return QDesktopServices::openUrl(file); };
}

CMediaPlayer::~CMediaPlayer() = default;

int CMediaPlayer::Play(const rtf::MediaClip& clip) {
    // QTemporaryDir makes the folder with a random name, readable by the user only.
    auto folder =
        std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("exambry-media-XXXXXX")));
    // The name comes from the text: a plain file name, no folder (DecodeMedia refuses others).
    const bool plainName = !clip.fileName.isEmpty() && !clip.fileName.contains(u'/') &&
                           clip.fileName != u"." && clip.fileName != u"..";
    if (!folder->isValid() || !plainName || !WriteCopy(folder->filePath(clip.fileName), clip.bytes))
        return Refuse(QStringLiteral("Unable to write a copy of the media file \"%1\" to play it.\n"
                                     "The temporary folder may be full or not writable.")
                          .arg(clip.fileName),
                      kNotWritten);
    const QString path = folder->filePath(clip.fileName);
    copies_.push_back(std::move(folder));
    if (!opener_(QUrl::fromLocalFile(path)))
        return Refuse(
            QStringLiteral("No program was found to play the media file \"%1\".").arg(clip.fileName),
            kNotOpened);
    return kPlayed;
}
