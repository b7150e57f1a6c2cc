#pragma once

#include "richtext/rtf/RtfReader.h"

#include <QHash>
#include <QString>
#include <memory>
#include <mutex>

// The stored rich texts of one composition run, each passed through the reader and writer once
// (CFontMerge::NormaliseFragment) and kept for every later use: a question shown in 26 versions is
// read, and its pictures decoded and encoded again, once instead of 26 times. One cache serves
// one set of read options (the composition font).
//
// Composers on several threads may share a cache: a text is normalised by the first composer that
// asks for it, and a composer asking for the same text meanwhile waits for that result.
class CFragmentCache {
public:
    explicit CFragmentCache(rtf::ReadOptions options) : options_(std::move(options)) {}
    CFragmentCache(const CFragmentCache&) = delete;
    CFragmentCache& operator=(const CFragmentCache&) = delete;

    // The stored text as NormaliseFragment writes it in the cache's read options.
    QString Normalised(const QString& stored);
    const rtf::ReadOptions& GetOptions() const { return options_; }

private:
    struct Slot {
        std::once_flag once;
        QString text;
    };

    const rtf::ReadOptions options_;
    std::mutex mutex_;
    QHash<QString, std::shared_ptr<Slot>> slots_;
};
