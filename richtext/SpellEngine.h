#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class Hunspell;

// The eleven options of the spell checker, in the order the settings file stores them.
struct CSpellOptions {
    enum Option {
        kIgnoreCap,           // words that begin with a capital letter
        kIgnoreAllCaps,       // words in capitals only
        kIgnoreNumber,        // words holding a digit
        kIgnoreMixedCase,     // words with a capital after their first letter ("iPod", "McKay")
        kIgnoreDomain,        // addresses: "www.", "://" or "@" in the blank-free run around the word
        kCatchDW,             // a word written twice in a row
        kCatchSensitive,      // a word in the wrong case ("london"); off, any case of a known word passes
        kAutoCorrect,         // Change All holds for the rest of the run, not only for the one text
        kPhoneticSuggestions, // suggestions that sound alike (further than two typing slips away)
        kTypoSuggestions,     // suggestions within two typing slips
        kSuggestSplitWords,   // suggestions that split the word in two
        kCount
    };
    // The settings keys, in order.
    static const std::array<const char*, kCount> kKeys;
    // The values a new settings file starts with.
    static CSpellOptions Defaults();

    bool Get(Option option) const { return values[option]; }
    void Set(Option option, bool on) { values[option] = on; }
    bool operator==(const CSpellOptions&) const = default;

    std::array<bool, kCount> values{};
};

// One finding of the checker: a word that is not in any dictionary, or a doubled word.
struct CSpellFinding {
    int start = 0;
    int length = 0;
    QString word;
    bool doubled = false; // the second of two equal words; the fix is to delete it
};

// The spell checker's dictionaries and word rules: Hunspell with a system dictionary (Debian's
// en_US), the user dictionaries (files of one word per line, UTF-8), and the words ignored for the
// life of the engine. It works on plain text; CWSpell walks a rich-text control with it.
class CSpellEngine {
public:
    // The system dictionary: "<base>.aff" and "<base>.dic".
    inline static const QString kDefaultDictionary = QStringLiteral("/usr/share/hunspell/en_US");

    explicit CSpellEngine(const QString& dictionaryBase = kDefaultDictionary);
    ~CSpellEngine();
    CSpellEngine(const CSpellEngine&) = delete;
    CSpellEngine& operator=(const CSpellEngine&) = delete;

    // False when the system dictionary could not be read: then only the user dictionaries count.
    bool HasSystemDictionary() const { return hunspell_ != nullptr; }

    const CSpellOptions& Options() const { return options_; }
    void SetOptions(const CSpellOptions& options) { options_ = options; }

    // User dictionaries, by full path. Adding a file already listed (same path) or one that cannot
    // be read changes nothing and gives false; a missing file is listed empty (it is made when a
    // word is added).
    bool AddUserDictionary(const QString& path);
    bool RemoveUserDictionary(const QString& path);
    int GetUserDictionaryCount() const { return static_cast<int>(dictionaries_.size()); }
    QString GetUserDictionaryPath(int index) const;
    QStringList GetUserDictionaryWords(int index) const;
    // Replaces a user dictionary's words and writes its file: false when it cannot be written.
    bool SetUserDictionaryWords(int index, const QStringList& words);
    // Adds the word to a user dictionary and appends it to its file: false when the word is blank,
    // the index is outside the list or the file cannot be written.
    bool AddWord(int index, const QString& word);

    // The word counts as spelt right for the rest of the engine's life.
    void IgnoreAll(const QString& word) { ignored_.insert(word); }

    // True when the word passes: a dictionary holds it, the options let it pass, or it was ignored.
    bool IsAcceptable(const QString& word) const;
    // The first finding at or after `from` in the text, with the options in force.
    std::optional<CSpellFinding> NextFinding(const QString& text, int from) const;
    // Suggestions for a misspelt word, best first, as the suggestion options allow.
    QStringList Suggestions(const QString& word) const;

private:
    struct UserDictionary {
        QString path;
        QSet<QString> words;
        QStringList order; // the words in file order
    };
    bool InDictionaries(const QString& word) const;
    bool InUserDictionaries(const QString& word) const;
    bool Ignored(const QString& word, const QString& run) const;

    std::unique_ptr<Hunspell> hunspell_;
    CSpellOptions options_ = CSpellOptions::Defaults();
    std::vector<UserDictionary> dictionaries_;
    QSet<QString> ignored_;
};

// The number of single-character edits (insert, delete, substitute, swap of neighbours) between two
// words.
int EditDistance(const QString& a, const QString& b);
