#pragma once

#include "richtext/rtf/RtfDocument.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Sound and video inside rich text.
//
// A clip travels in the RTF as an object of the class "ExambryMedia" whose object data hold the
// whole clip:
//
//   {\object\objemb{\*\objclass ExambryMedia}\objw480\objh480{\*\objdata <hex>}}
//
// The object data, all numbers little-endian:
//
//   offset  size  content
//   0       4     "EXMD"
//   4       1     format version, 1
//   5       1     kind: 1 sound, 2 video
//   6       2     n, the length of the file name in bytes (1 to 1024)
//   8       n     the file name, UTF-8: a plain name with its extension, no folder
//   8+n     4     m, the length of the clip in bytes
//   12+n    m     the bytes of the clip file
//
// Nothing may follow the clip. The editor shows the object as an icon and plays the clip on a double
// click (MediaPlayer.h); the HTML export writes the clip under its file name into "Audio" or "Video".
namespace rtf {

inline constexpr char kMediaClass[] = "ExambryMedia";

enum class MediaKind { Sound = 1, Video = 2 };

struct MediaClip {
    MediaKind kind = MediaKind::Sound;
    QString fileName;
    QByteArray bytes;
    bool operator==(const MediaClip&) const = default;
};

// The kind of a media file by its extension (case ignored): sound for .aif, .aifc, .aiff, .mid,
// .midi, .wav, .mp3, .ogg; video for .avi, .mpg, .mpeg, .m1v, .mp2, .mpa, .mpe, .mov, .qt, .mp4,
// .webm. No value for anything else (pictures go into the text as pictures).
std::optional<MediaKind> MediaKindForFile(const QString& fileName);

// The object that carries the clip. The clip's file name must be a plain file name; no value when
// it is not, or when the name or the clip is too long for the encoding.
std::optional<Object> EncodeMedia(const MediaClip& clip);

// The clip an object carries; no value when the object is not of the media class or its data are
// not well formed (a file name that is not a plain file name counts as not well formed).
std::optional<MediaClip> DecodeMedia(const Object& object);

} // namespace rtf
