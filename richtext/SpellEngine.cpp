/*
 * Checks plain text against Hunspell's system dictionary, the user dictionary files and a set of
 * words ignored for the engine's life. NextFinding splits the text into words with
 * QTextBoundaryFinder. For each word from the start position on, it first tests for a doubled
 * word, then the ignore options, then the dictionaries, and it returns the first word that fails.
 * User dictionaries are kept in memory both as a set for lookup and as a list in file order. Every
 * change rewrites the whole file before memory is updated. Suggestions come from Hunspell, and
 * each one is sorted by EditDistance and by splitting into one of three kinds that the options
 * switch on or off.
 */
#include "richtext/SpellEngine.h"

#include "platform/Files.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <hunspell.hxx>

namespace {

bool HasLetter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

bool HasDigit(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// A letter is required, so a string such as "123" is not all capitals. "NASA" and "A1" both count
// as all capitals.
bool IsAllCaps(const QString& word) {
    return HasLetter(word) && word == word.toUpper();
}

// A capital after the first letter, in a word that is not all capitals.
bool IsMixedCase(const QString& word) {
    // Starting at the second character skips an initial capital. For example, "iPod" has 'P' and
    // is mixed case, while "Hello" has no later capital and is not.
    return !IsAllCaps(word) && std::any_of(word.begin() + 1, word.end(), [](QChar c) { return c.isUpper(); });
}

// Lowercases the whole word and then uppercases the first character, so "LONDON" and "lONDON" both
// become "London".
QString Capitalized(const QString& word) {
    QString result = word.toLower();
    if (!result.isEmpty())
        result[0] = result[0].toUpper();
    return result;
}

// Apostrophes and the like that the word finder leaves at the ends of a word.
bool IsWordEdge(QChar c) {
    return c == u'\'' || c == u'\u2019' || c == u'\u2018';
}

// The blank-free run of the text around a position.
QString RunAround(const QString& text, int start, int end) {
    int first = start;
    while (first > 0 && !text[first - 1].isSpace())
        --first;
    int last = end;
    while (last < text.size() && !text[last].isSpace())
        ++last;
    return text.mid(first, last - first);
}

struct Word {
    int start = 0;
    int end = 0;
};

// The words of the text in order: stretches between word boundaries that hold a letter, without
// the quotes around them.
std::vector<Word> WordsOf(const QString& text) {
    // Each stretch between two consecutive boundaries is a candidate, starting from position 0.
    // toNextBoundary returns -1 at the end of the text. Stretches of blanks or punctuation are
    // dropped because they hold no letter, and apostrophes at either end are trimmed off, so
    // "'hello'" becomes "hello".
    std::vector<Word> words;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    int previous = 0;
    for (int position = finder.toNextBoundary(); position >= 0; position = finder.toNextBoundary()) {
        Word word{previous, position};
        previous = position;
        while (word.start < word.end && IsWordEdge(text[word.start]))
            ++word.start;
        while (word.end > word.start && IsWordEdge(text[word.end - 1]))
            --word.end;
        if (word.end > word.start && HasLetter(text.mid(word.start, word.end - word.start)))
            words.push_back(word);
    }
    return words;
}

// Only blanks (no line or paragraph end, no punctuation) between two positions.
bool OnlySpacesBetween(const QString& text, int from, int to) {
    // Words with nothing between them do not count as a repeated pair.
    if (from >= to)
        return false;
    for (int i = from; i < to; ++i) {
        const QChar c = text[i];
        // Only space, tab and no-break space count. A line break or any punctuation between two
        // equal words means they are not doubled.
        if (c != u' ' && c != u'\t' && c != u'\u00a0')
            return false;
    }
    return true;
}

} // namespace

// The keys follow the Option enum order, so kKeys[i] is the key for values[i].
const std::array<const char*, CSpellOptions::kCount> CSpellOptions::kKeys = {
    "IgnoreCap",           "IgnoreAllCaps",   "IgnoreNumber",      "IgnoreMixedCase",
    "IgnoreDomain",        "CatchDW",         "CatchSensitive",    "AutoCorrect",
    "PhoneticSuggestions", "TypoSuggestions", "SuggestSplitWords",
};

CSpellOptions CSpellOptions::Defaults() {
    CSpellOptions options;
    // Off by default are the first four ignore options and phonetic suggestions. Every other
    // option is on.
    options.values = {false, false, false, false, true, true, true, true, false, true, true};
    return options;
}

CSpellEngine::CSpellEngine(const QString& dictionaryBase) {
    const QString aff = dictionaryBase + QStringLiteral(".aff");
    const QString dic = dictionaryBase + QStringLiteral(".dic");
    // Both files have to exist. Otherwise hunspell_ stays null, and only the user dictionaries
    // decide which words are known.
    if (QFileInfo::exists(aff) && QFileInfo::exists(dic))
        hunspell_ = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                               QFile::encodeName(dic).constData());
}

CSpellEngine::~CSpellEngine() = default;

bool CSpellEngine::AddUserDictionary(const QString& path) {
    // Paths are compared as exact strings, so two spellings of the same file are both added.
    const bool listed = std::any_of(dictionaries_.begin(), dictionaries_.end(),
                                    [&path](const UserDictionary& d) { return d.path == path; });
    if (path.isEmpty() || listed)
        return false;
    UserDictionary dictionary{path, {}, {}};
    QFile file(path);
    if (file.exists()) {
        // An existing file that cannot be opened is not listed. A missing file is listed as an
        // empty dictionary.
        if (!(platform::OpenForReading(file) == platform::ReadOpen::Ok))
            return false;
        // Each line is trimmed, which also removes a trailing carriage return. Blank lines and
        // repeated words are dropped, and the first occurrence keeps its place in the order.
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            const QString word = line.trimmed();
            if (!word.isEmpty() && !dictionary.words.contains(word)) {
                dictionary.words.insert(word);
                dictionary.order << word;
            }
        }
    }
    dictionaries_.push_back(std::move(dictionary));
    return true;
}

bool CSpellEngine::RemoveUserDictionary(const QString& path) {
    const auto found = std::find_if(dictionaries_.begin(), dictionaries_.end(),
                                    [&path](const UserDictionary& d) { return d.path == path; });
    if (found == dictionaries_.end())
        return false;
    // The file is left on disk. The dictionaries after the removed one each move down one index.
    dictionaries_.erase(found);
    return true;
}

QString CSpellEngine::GetUserDictionaryPath(int index) const {
    return index >= 0 && index < GetUserDictionaryCount() ? dictionaries_[index].path : QString();
}

QStringList CSpellEngine::GetUserDictionaryWords(int index) const {
    return index >= 0 && index < GetUserDictionaryCount() ? dictionaries_[index].order : QStringList();
}

bool CSpellEngine::SetUserDictionaryWords(int index, const QStringList& words) {
    if (index < 0 || index >= GetUserDictionaryCount())
        return false;
    UserDictionary& dictionary = dictionaries_[index];
    // The words are trimmed and deduplicated in their given order. The file is written before
    // memory is changed, so a failed write leaves the in-memory words as they were.
    QStringList kept;
    for (const QString& entry : words) {
        const QString word = entry.trimmed();
        if (!word.isEmpty() && !kept.contains(word))
            kept << word;
    }
    QByteArray bytes;
    for (const QString& word : kept)
        bytes += word.toUtf8() + '\n';
    if (!platform::WriteWholeFile(dictionary.path, bytes))
        return false;
    dictionary.order = kept;
    dictionary.words = QSet<QString>(kept.begin(), kept.end());
    return true;
}

bool CSpellEngine::AddWord(int index, const QString& word) {
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(u'\n') || index < 0 || index >= GetUserDictionaryCount())
        return false;
    // A word that is already present counts as a success and is not written again.
    if (dictionaries_[index].words.contains(trimmed))
        return true;
    return SetUserDictionaryWords(index, dictionaries_[index].order + QStringList{trimmed});
}

bool CSpellEngine::InUserDictionaries(const QString& word) const {
    for (const UserDictionary& dictionary : dictionaries_) {
        if (dictionary.words.contains(word))
            return true;
        // As in the system dictionary, a word stored in small letters passes capitalised or in
        // capitals.
        const QString lower = word.toLower();
        // For example, a stored "paris" lets both "Paris" and "PARIS" pass, but not "pArIs". The
        // check that lower differs from word skips a second lookup that would be identical to the
        // first.
        if (lower != word && dictionary.words.contains(lower) &&
            (word == Capitalized(word) || IsAllCaps(word)))
            return true;
    }
    return false;
}

bool CSpellEngine::InDictionaries(const QString& word) const {
    const auto known = [this](const QString& w) {
        // Hunspell is only asked when a system dictionary was loaded. The user dictionaries are
        // always checked.
        return (hunspell_ && hunspell_->spell(w.toStdString())) || InUserDictionaries(w);
    };
    if (known(word))
        return true;
    // With case-sensitive checking on, only the exact spelling passes. With it off, "london" also
    // passes through its capitalised form "London".
    if (options_.Get(CSpellOptions::kCatchSensitive))
        return false;
    return known(word.toLower()) || known(Capitalized(word));
}

bool CSpellEngine::Ignored(const QString& word, const QString& run) const {
    if (ignored_.contains(word))
        return true;
    if (options_.Get(CSpellOptions::kIgnoreNumber) && HasDigit(word))
        return true;
    if (options_.Get(CSpellOptions::kIgnoreAllCaps) && IsAllCaps(word))
        return true;
    if (options_.Get(CSpellOptions::kIgnoreCap) && word[0].isUpper())
        return true;
    if (options_.Get(CSpellOptions::kIgnoreMixedCase) && IsMixedCase(word))
        return true;
    if (options_.Get(CSpellOptions::kIgnoreDomain) &&
        (run.contains(u'@') || run.contains(QStringLiteral("://")) ||
         run.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)))
        return true;
    return false;
}

bool CSpellEngine::IsAcceptable(const QString& word) const {
    // The word also serves as its own run here, so the address option sees only the word itself
    // and no surrounding text.
    return word.isEmpty() || !HasLetter(word) || Ignored(word, word) || InDictionaries(word);
}

std::optional<CSpellFinding> CSpellEngine::NextFinding(const QString& text, int from) const {
    // All words of the whole text are found on every call. This lets the doubled-word test look at
    // the word just before `from`.
    const std::vector<Word> words = WordsOf(text);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Word& w = words[i];
        if (w.start < from)
            continue;
        const QString word = text.mid(w.start, w.end - w.start);
        // The doubled test runs before the spelling test and ignores case, so in "the The" the
        // second word is reported with doubled set, even when it is misspelt.
        if (options_.Get(CSpellOptions::kCatchDW) && i > 0) {
            const Word& before = words[i - 1];
            if (OnlySpacesBetween(text, before.end, w.start) &&
                text.mid(before.start, before.end - before.start).compare(word, Qt::CaseInsensitive) == 0)
                return CSpellFinding{w.start, w.end - w.start, word, true};
        }
        if (!HasLetter(word) || Ignored(word, RunAround(text, w.start, w.end)) || InDictionaries(word))
            continue;
        return CSpellFinding{w.start, w.end - w.start, word, false};
    }
    return std::nullopt;
}

QStringList CSpellEngine::Suggestions(const QString& word) const {
    QStringList result;
    if (!hunspell_)
        return result;
    const bool typo = options_.Get(CSpellOptions::kTypoSuggestions);
    const bool phonetic = options_.Get(CSpellOptions::kPhoneticSuggestions);
    const bool split = options_.Get(CSpellOptions::kSuggestSplitWords);
    // Suggestions keep Hunspell's order and lose their duplicates. A suggestion that adds a space
    // or hyphen the word lacks counts as a split. Any other suggestion within two edits counts as
    // a typo fix, and the rest count as phonetic. For example, "teh" to "the" takes one swap, so
    // it is a typo fix.
    for (const std::string& entry : hunspell_->suggest(word.toStdString())) {
        const QString suggestion = QString::fromStdString(entry);
        const bool splits = (suggestion.contains(u' ') && !word.contains(u' ')) ||
                            (suggestion.contains(u'-') && !word.contains(u'-'));
        const bool allowed = splits ? split : (EditDistance(word, suggestion) <= 2 ? typo : phonetic);
        if (allowed && !result.contains(suggestion))
            result << suggestion;
    }
    return result;
}

int EditDistance(const QString& a, const QString& b) {
    const int n = static_cast<int>(a.size());
    const int m = static_cast<int>(b.size());
    // The table holds the distances between every prefix of a and every prefix of b. Row 0 and
    // column 0 are the costs against an empty string, so an empty a gives the length of b.
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
    for (int i = 0; i <= n; ++i)
        d[i][0] = i;
    for (int j = 0; j <= m; ++j)
        d[0][j] = j;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Swapping two neighbouring characters costs one edit instead of two substitutions,
            // which is the optimal string alignment variant of Damerau–Levenshtein.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}
