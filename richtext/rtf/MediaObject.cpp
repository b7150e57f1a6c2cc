/*
 * Encodes a sound or video clip into the data of an RTF object and decodes it back, using the byte
 * layout given in the header. EncodeMedia checks the file name and the clip size. It then writes
 * the magic, version, kind, name length, name, clip length and clip, and wraps them in an object
 * of the media class shown at icon size. DecodeMedia checks the same fields in the same order and
 * rejects data that do not fit the layout exactly. MediaKindForFile picks the kind from the
 * lower-cased extension alone.
 */
#include "richtext/rtf/MediaObject.h"

#include "platform/Paths.h"

#include <QFileInfo>
#include <QtEndian>
#include <cstdint>
#include <limits>

namespace rtf {
namespace {

constexpr char kMagic[] = "EXMD";
constexpr char kVersion = 1;
constexpr int kMaxNameBytes = 1024;
// Magic 4 bytes, version 1, kind 1 and name length 2: the fixed part before the name.
constexpr int kHeaderSize = 8;
constexpr int kIconTwips = 480; // the size the object is shown at: a 32-pixel icon

bool IsUsableName(const QString& name) {
    if (!platform::IsPlainFileName(name))
        return false;
    // Control characters are refused on top of the platform's plain-name check.
    for (const QChar c : name)
        if (c.unicode() < 0x20)
            return false;
    return true;
}

} // namespace

std::optional<MediaKind> MediaKindForFile(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    static const QStringList sound = {"aif", "aifc", "aiff", "mid", "midi", "wav", "mp3", "ogg"};
    static const QStringList video = {"avi", "mpg", "mpeg", "m1v", "mp2", "mpa",
                                      "mpe", "mov", "qt",   "mp4", "webm"};
    if (sound.contains(suffix))
        return MediaKind::Sound;
    if (video.contains(suffix))
        return MediaKind::Video;
    return std::nullopt;
}

std::optional<Object> EncodeMedia(const MediaClip& clip) {
    const QByteArray name = clip.fileName.toUtf8();
    // The limits keep the name length within its 2-byte field and the clip length within its
    // 4-byte field.
    if (!IsUsableName(clip.fileName) || name.size() > kMaxNameBytes ||
        static_cast<quint64>(clip.bytes.size()) > std::numeric_limits<quint32>::max())
        return std::nullopt;
    QByteArray data;
    data.reserve(kHeaderSize + name.size() + 4 + clip.bytes.size());
    data.append(kMagic, 4);
    data.append(kVersion);
    data.append(static_cast<char>(clip.kind));
    char length[4];
    // One buffer serves both lengths: 2 bytes of it for the name, then all 4 for the clip.
    qToLittleEndian<quint16>(static_cast<quint16>(name.size()), length);
    data.append(length, 2);
    data.append(name);
    qToLittleEndian<quint32>(static_cast<quint32>(clip.bytes.size()), length);
    data.append(length, 4);
    data.append(clip.bytes);

    Object object;
    object.objectClass = QString::fromLatin1(kMediaClass);
    object.width = kIconTwips;
    object.height = kIconTwips;
    object.data = std::move(data);
    return object;
}

std::optional<MediaClip> DecodeMedia(const Object& object) {
    const QByteArray& data = object.data;
    if (object.objectClass != QLatin1String(kMediaClass) || data.size() < kHeaderSize ||
        !data.startsWith(QByteArray(kMagic, 4)) || data[4] != kVersion)
        return std::nullopt;
    const int kind = static_cast<unsigned char>(data[5]);
    if (kind != static_cast<int>(MediaKind::Sound) && kind != static_cast<int>(MediaKind::Video))
        return std::nullopt;
    const qsizetype nameSize = qFromLittleEndian<quint16>(data.constData() + 6);
    // An empty name is refused, and the data must hold the name and the 4-byte clip length. For a
    // 5-byte name "a.wav" the clip starts at 8 + 5 + 4 = 17.
    if (nameSize < 1 || nameSize > kMaxNameBytes || data.size() < kHeaderSize + nameSize + 4)
        return std::nullopt;
    const qsizetype clipAt = kHeaderSize + nameSize + 4;
    const quint32 clipSize = qFromLittleEndian<quint32>(data.constData() + kHeaderSize + nameSize);
    // Requiring an exact match refuses both a cut-off clip and any bytes after it.
    if (static_cast<quint64>(data.size() - clipAt) != clipSize)
        return std::nullopt;
    const QByteArray nameBytes = data.mid(kHeaderSize, nameSize);
    const QString name = QString::fromUtf8(nameBytes);
    // Bytes that are not valid UTF-8 decode to replacement characters, which do not encode back to
    // the same bytes, so the round trip refuses them.
    if (name.toUtf8() != nameBytes || !IsUsableName(name))
        return std::nullopt;
    return MediaClip{static_cast<MediaKind>(kind), name, data.mid(clipAt)};
}

} // namespace rtf
