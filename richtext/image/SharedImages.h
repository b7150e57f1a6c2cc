#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <functional>
#include <mutex>

namespace image {

// The decoded images of one job (a print): each picture is decoded once and every document that
// shows it holds the same image. Sharing one image lets a PDF writer see that the pictures are the
// same and write each of them once. Documents laid out on several threads at once may share it.
class SharedImages {
public:
    SharedImages() = default;
    SharedImages(const SharedImages&) = delete;
    SharedImages& operator=(const SharedImages&) = delete;

    // The image kept under the key, made by decode when it is the first request for the key; a
    // request for a key being decoded waits for it.
    QImage Get(const QString& key, const std::function<QImage()>& decode);

private:
    std::mutex mutex_;
    QHash<QString, QImage> images_;
};

} // namespace image
