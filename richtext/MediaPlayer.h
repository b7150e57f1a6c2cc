#pragma once

#include "richtext/rtf/MediaObject.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

class QTemporaryDir;

// Plays the sound and video clips of rich text (MediaObject.h). A clip lives only inside the text,
// so the player writes a copy of it under the clip's own file name (the desktop chooses the program
// by the extension) and hands that copy to the desktop's player for its kind of file.
//
// Each copy goes into a folder of its own, made in the system's temporary folder under a name no one
// can guess and readable by the user only, so that no other account can read the clip or plant a
// file or link where it is written; nothing is written beside the user's files. The copies stay
// while the player lives, since the outside program may open its file some time after it was handed
// over, and are removed with the player.
class CMediaPlayer {
public:
    enum PlayResult {
        kPlayed = 1,
        kNotWritten = 2, // the copy could not be written
        kNotOpened = 3,  // no program took the copy
    };

    // Opens a file with the program the desktop plays such files with; false when none took it.
    using Opener = std::function<bool(const QUrl& file)>;

    // opener: empty for the desktop's (QDesktopServices::openUrl); tests give their own.
    explicit CMediaPlayer(Opener opener = {});
    ~CMediaPlayer();
    CMediaPlayer(const CMediaPlayer&) = delete;
    CMediaPlayer& operator=(const CMediaPlayer&) = delete;

    // Writes a copy of the clip and opens it. A failure is shown, and its result returned.
    int Play(const rtf::MediaClip& clip);

private:
    Opener opener_;
    std::vector<std::unique_ptr<QTemporaryDir>> copies_;
};
