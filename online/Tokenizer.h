#pragma once

#include <QChar>
#include <QString>
#include <deque>

// Tells which characters separate tokens.
class Seps {
public:
    virtual ~Seps() = default;
    virtual bool IsSep(QChar c) const = 0;
};

// Separators given as a set of characters; the zero character always counts as one.
class PszSeps : public Seps {
public:
    explicit PszSeps(const QString& characters) : characters_(characters) {}
    bool IsSep(QChar c) const override { return c.isNull() || characters_.contains(c); }

private:
    QString characters_;
};

// Cuts a text into the runs of characters that lie between separators. Leading, trailing and
// repeated separators give no empty tokens.
class Tokenizer {
public:
    // Replaces the tokens by those of the text.
    void Tokenize(const QString& text, const Seps& seps);
    // The same with the given separator characters.
    void Tokenize(const QString& text, const QString& separators);

    const std::deque<QString>& GetTokens() const { return tokens_; }

private:
    std::deque<QString> tokens_;
    QString source_;
};
