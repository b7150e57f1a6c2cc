/*
 * Splits a copy of the text into maximal runs of non-separator characters. With "," as the
 * separator, ",,a,,b" yields "a" and "b"; the string overload wraps the characters in PszSeps.
 */
#include "online/Tokenizer.h"

void Tokenizer::Tokenize(const QString& text, const Seps& seps) {
    tokens_.clear();
    source_ = text;
    const qsizetype end = source_.size();
    qsizetype at = 0;
    while (true) {
        while (at < end && seps.IsSep(source_[at]))
            ++at;
        if (at == end)
            return;
        const qsizetype start = at;
        while (at < end && !seps.IsSep(source_[at]))
            ++at;
        tokens_.push_back(source_.mid(start, at - start));
    }
}

void Tokenizer::Tokenize(const QString& text, const QString& separators) {
    Tokenize(text, PszSeps(separators));
}
