#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>
#include <memory>

namespace database {

// Values kept under a text key, at most `capacity` of them: keeping one more drops the one that
// was used longest ago.
template <typename T>
class LruCache {
public:
    explicit LruCache(qsizetype capacity) : capacity_(capacity) {}

    // The value kept under the key; empty when there is none.
    std::shared_ptr<T> Find(const QString& key) {
        const auto found = entries_.find(key);
        if (found == entries_.end())
            return nullptr;
        found->lastUse = ++clock_;
        return found->value;
    }

    void Keep(const QString& key, std::shared_ptr<T> value) {
        if (entries_.size() >= capacity_ && !entries_.contains(key))
            DropOldest();
        entries_.insert(key, Entry{std::move(value), ++clock_});
    }

    void Clear() { entries_.clear(); }
    qsizetype Size() const { return entries_.size(); }

private:
    struct Entry {
        std::shared_ptr<T> value;
        quint64 lastUse = 0;
    };

    void DropOldest() {
        auto oldest = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        if (oldest != entries_.end())
            entries_.erase(oldest);
    }

    qsizetype capacity_;
    QHash<QString, Entry> entries_;
    quint64 clock_ = 0;
};

} // namespace database
