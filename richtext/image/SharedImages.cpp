#include "richtext/image/SharedImages.h"

namespace image {

QImage SharedImages::Get(const QString& key, const std::function<QImage()>& decode) {
    // Decoding under the lock keeps one decode per key; pictures are few and small next to the text.
    const std::lock_guard lock(mutex_);
    const auto found = images_.constFind(key);
    if (found != images_.constEnd())
        return *found;
    QImage decoded = decode();
    images_.insert(key, decoded);
    return decoded;
}

} // namespace image
