/*
 * Parses RTF into the rtf::Document model in one pass over the UTF-16 text, using a stack of group
 * states. Each '{' copies the parent's destination, character and paragraph format, and each '}'
 * restores them. Control words are looked up in a static table. At the start of a group they may
 * open a destination (font or colour table, picture, object parts, skipped groups); otherwise they
 * change formats or add text. Body text gathers in a pending string that becomes one run when the
 * format changes, at a paragraph end or before a picture or object. Font entries, colours and hex
 * picture or object data collect in reader fields and are committed when their entry or group
 * ends; reading stops at the brace closing the outer group.
 */
#include "richtext/rtf/RtfReader.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace rtf {
namespace {

// A group that would exceed this depth is not pushed; from then on the reader only counts braces
// until that group closes, so nesting cannot grow the stack without limit.
constexpr int kMaxDepth = 256;     // deeper groups are skipped with their contents
constexpr int kMaxWordLength = 32; // longer control words are unknown
// Digits after the tenth are consumed but ignored, so the value fits a long long before it is
// capped at INT_MAX; e.g. \fs99999999999 keeps 9999999999, which becomes INT_MAX.
constexpr int kMaxParameterDigits = 10;
constexpr int kMaxFontSize = 3276; // 1638 points, the largest size a control keeps
constexpr int kMaxUnicodeSkip = 64;
constexpr int kMaxNameLength = 256; // font faces and object classes

// A group's destination decides what its characters feed. Body makes text, the tables collect
// entries, Picture and ObjectData collect hex bytes, and ObjectClass collects a name. Skip
// discards everything, and nested groups inherit it by copying.
enum class Dest { Body, FontTable, ColorTable, Picture, Object, ObjectClass, ObjectData, Result, Skip };

// Control words the reader acts on; everything else is ignored.
enum class Word {
    // destinations
    FontTable,
    ColorTable,
    Pict,
    Object,
    ObjClass,
    ObjData,
    Result,
    ShpPict,
    SkipGroup,
    // document
    Rtf,
    Deff,
    Uc,
    U,
    Bin,
    // fonts and colours
    F,
    FontFamily,
    FCharset,
    Fprq,
    Red,
    Green,
    Blue,
    // character format
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Super,
    Sub,
    NoSuperSub,
    Up,
    Dn,
    Fs,
    Cf,
    // paragraphs
    Pard,
    Par,
    Line,
    Tab,
    Cell,
    Li,
    Fi,
    Ri,
    Sb,
    Sa,
    Ql,
    Qc,
    Qr,
    Qj,
    Tx,
    Tqc,
    Tqr,
    Tqdec,
    Tb,
    // special characters
    Character,
    // pictures and objects
    PictureKind,
    PicW,
    PicH,
    PicWGoal,
    PicHGoal,
    PicScaleX,
    PicScaleY,
    LinkKind,
    ObjW,
    ObjH,
};

// value is read only by words that need it: the font family, the picture kind or the UTF-16 code
// of a special character.
struct WordInfo {
    Word word;
    int value = 0; // family, picture kind or character
};

// Built once on first use; the keys are string_views over string literals, which live for the
// whole program.
const std::unordered_map<std::string_view, WordInfo>& WordTable() {
    static const std::unordered_map<std::string_view, WordInfo> table = [] {
        std::unordered_map<std::string_view, WordInfo> t = {
            {"fonttbl", {Word::FontTable}},
            {"colortbl", {Word::ColorTable}},
            {"pict", {Word::Pict}},
            {"object", {Word::Object}},
            {"objclass", {Word::ObjClass}},
            {"objdata", {Word::ObjData}},
            {"result", {Word::Result}},
            {"shppict", {Word::ShpPict}},
            {"rtf", {Word::Rtf}},
            {"deff", {Word::Deff}},
            {"uc", {Word::Uc}},
            {"u", {Word::U}},
            {"bin", {Word::Bin}},
            {"f", {Word::F}},
            {"fnil", {Word::FontFamily, static_cast<int>(FontFamily::Nil)}},
            {"froman", {Word::FontFamily, static_cast<int>(FontFamily::Roman)}},
            {"fswiss", {Word::FontFamily, static_cast<int>(FontFamily::Swiss)}},
            {"fmodern", {Word::FontFamily, static_cast<int>(FontFamily::Modern)}},
            {"fscript", {Word::FontFamily, static_cast<int>(FontFamily::Script)}},
            {"fdecor", {Word::FontFamily, static_cast<int>(FontFamily::Decor)}},
            {"ftech", {Word::FontFamily, static_cast<int>(FontFamily::Tech)}},
            {"fbidi", {Word::FontFamily, static_cast<int>(FontFamily::Bidi)}},
            {"fcharset", {Word::FCharset}},
            {"fprq", {Word::Fprq}},
            {"red", {Word::Red}},
            {"green", {Word::Green}},
            {"blue", {Word::Blue}},
            {"plain", {Word::Plain}},
            {"b", {Word::Bold}},
            {"i", {Word::Italic}},
            {"ulnone", {Word::UnderlineNone}},
            {"strike", {Word::Strike}},
            {"striked", {Word::Strike}},
            {"super", {Word::Super}},
            {"sub", {Word::Sub}},
            {"nosupersub", {Word::NoSuperSub}},
            {"up", {Word::Up}},
            {"dn", {Word::Dn}},
            {"fs", {Word::Fs}},
            {"cf", {Word::Cf}},
            {"pard", {Word::Pard}},
            {"par", {Word::Par}},
            {"sect", {Word::Par}},
            {"page", {Word::Par}},
            {"row", {Word::Par}},
            {"line", {Word::Line}},
            {"tab", {Word::Tab}},
            {"cell", {Word::Cell}},
            {"li", {Word::Li}},
            {"fi", {Word::Fi}},
            {"ri", {Word::Ri}},
            {"sb", {Word::Sb}},
            {"sa", {Word::Sa}},
            {"ql", {Word::Ql}},
            {"qc", {Word::Qc}},
            {"qr", {Word::Qr}},
            {"qj", {Word::Qj}},
            {"qd", {Word::Qj}},
            {"tx", {Word::Tx}},
            {"tqc", {Word::Tqc}},
            {"tqr", {Word::Tqr}},
            {"tqdec", {Word::Tqdec}},
            {"tb", {Word::Tb}},
            {"emdash", {Word::Character, 0x2014}},
            {"endash", {Word::Character, 0x2013}},
            {"emspace", {Word::Character, 0x2003}},
            {"enspace", {Word::Character, 0x2002}},
            {"qmspace", {Word::Character, 0x2005}},
            {"bullet", {Word::Character, 0x2022}},
            {"lquote", {Word::Character, 0x2018}},
            {"rquote", {Word::Character, 0x2019}},
            {"ldblquote", {Word::Character, 0x201C}},
            {"rdblquote", {Word::Character, 0x201D}},
            {"zwj", {Word::Character, 0x200D}},
            {"zwnj", {Word::Character, 0x200C}},
            {"ltrmark", {Word::Character, 0x200E}},
            {"rtlmark", {Word::Character, 0x200F}},
            {"pngblip", {Word::PictureKind, static_cast<int>(PictureKind::Png)}},
            {"jpegblip", {Word::PictureKind, static_cast<int>(PictureKind::Jpeg)}},
            {"dibitmap", {Word::PictureKind, static_cast<int>(PictureKind::Dib)}},
            {"wmetafile", {Word::PictureKind, static_cast<int>(PictureKind::Metafile)}},
            {"emfblip", {Word::PictureKind, static_cast<int>(PictureKind::Emf)}},
            {"picw", {Word::PicW}},
            {"pich", {Word::PicH}},
            {"picwgoal", {Word::PicWGoal}},
            {"pichgoal", {Word::PicHGoal}},
            {"picscalex", {Word::PicScaleX}},
            {"picscaley", {Word::PicScaleY}},
            {"objw", {Word::ObjW}},
            {"objh", {Word::ObjH}},
        };
        // Every underline style maps to the model's single underline flag; emplace leaves an
        // existing key as it is.
        for (const char* underline :
             {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhair", "ulhwave", "ulldash", "ulth",
              "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
            t.emplace(underline, WordInfo{Word::Underline});
        // Each of these words is stored by name as the object's link kind (see ExecuteWord).
        for (const char* link :
             {"objemb", "objlink", "objautlink", "objsub", "objpub", "objicemb", "objhtml", "objocx"})
            t.emplace(link, WordInfo{Word::LinkKind});
        // Destinations whose text is not part of the document even without \*.
        for (const char* skipped :
             {"stylesheet",        "info",    "header",    "headerl",  "headerr", "headerf",  "footer",
              "footerl",           "footerr", "footerf",   "footnote", "pn",      "pnseclvl", "listtable",
              "listoverridetable", "revtbl",  "rsidtbl",   "filetbl",  "fldinst", "xmlnstbl", "nonshppict",
              "annotation",        "atnid",   "atnauthor", "template"})
            t.emplace(skipped, WordInfo{Word::SkipGroup});
        return t;
    }();
    return table;
}

// The font stays a number until text is added, because the font table or \deff may still change
// what that number means.
struct CharState {
    int fontNumber = -1; // -1: the default font (\deff)
    CharFormat format;   // its font is filled in when text is added
};

struct GroupState {
    Dest dest = Dest::Body;
    CharState chars;
    ParagraphFormat para;
    // Set by \tqc, \tqr or \tqdec and used by the next \tx, which resets it to Left.
    TabKind pendingTab = TabKind::Left;
    int unicodeSkip = 1;
};

// A font-table entry being read.
struct FontEntry {
    int number = -1; // -1: no entry open
    // A new entry starts with an empty face, Nil family, charset 0 and pitch 0; any field the
    // table's words leave unset stays that way.
    Font font{QString(), FontFamily::Nil, 0, 0};
    bool named = false; // its ';' has been read
};

// Bytes given as hex digits, two per byte; an odd last digit is dropped.
struct HexSink {
    QByteArray bytes;
    // The high half of a byte waiting for its second digit, or -1; e.g. digits 4 then F append
    // 0x4F.
    int nibble = -1;

    void Add(int digit) {
        if (nibble < 0) {
            nibble = digit;
        } else {
            bytes.append(static_cast<char>((nibble << 4) | digit));
            nibble = -1;
        }
    }
};

// Value of a hex digit in either case, -1 for anything else; used by \'hh, by picture and object
// data, and by fallback skipping.
int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// ASCII letters only: a control word ends at the first non-letter, so \par2x parses as word par
// with parameter 2, followed by x.
bool IsLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Characters a run may hold: printable ones, tab and line break.
bool IsTextCharacter(char16_t c) {
    // Other control characters, such as a raw carriage return or NUL, never enter a run.
    return c >= 0x20 || c == u'\t' || c == u'\v';
}

// Reads exactly one text. data_ points into the QString passed in and options_ is a reference, so
// both must outlive Read.
class Reader {
public:
    // size_ counts UTF-16 code units, the units data_ is indexed by.
    Reader(const QString& text, const ReadOptions& options)
        : data_(reinterpret_cast<const char16_t*>(text.utf16())), size_(text.size()), options_(options) {}

    Document Read();

private:
    struct Token {
        bool symbol = false; // a control symbol (\{, \~, \' ...) rather than a word
        char16_t symbolChar = 0;
        // Empty for a word longer than kMaxWordLength, so it matches nothing in the table.
        std::string word;
        bool hasParameter = false;
        // 0 when hasParameter is false; ExecuteWord treats a missing parameter as "on" for
        // toggles.
        int parameter = 0;
    };

    // Needs a non-empty stack; it is called only while a group is open.
    GroupState& Top() { return stack_.back(); }
    // Outside the outermost group nothing is collected.
    Dest CurrentDest() const { return stack_.empty() ? Dest::Skip : stack_.back().dest; }

    void OpenGroup();
    void CloseGroup();
    void ReadControl();
    Token ParseControl();
    void SkipBinary(int count, HexSink* sink);
    void Execute(const Token& token);
    void ExecuteWord(const WordInfo& info, const Token& token);
    bool StartDestination(const WordInfo* info);
    void LiteralCharacter(char16_t c);
    void AddCharacter(char16_t c);
    void AddText(char16_t c);
    // Marks the cached resolved format stale; the next CurrentFormat rebuilds it from the group
    // state and the font table.
    void CharFormatChanged() { formatDirty_ = true; }
    // Sets one field of the group's character format; the text that follows takes the change.
    template <typename Field>
    void UpdateCharFormat(Field CharFormat::*field, std::type_identity_t<Field> value) {
        Top().chars.format.*field = value;
        CharFormatChanged();
    }
    void UpdateFontSize(const Token& token);
    void ResetCharFormat();
    const CharFormat& CurrentFormat();
    Font FontFor(int number) const;
    void Flush();
    void EndParagraph();
    void CommitFontEntry();
    void FinishPicture();
    void FinishObject();
    void FinishDocument();

    const char16_t* data_;
    qsizetype size_;
    qsizetype pos_ = 0;
    const ReadOptions& options_;

    std::vector<GroupState> stack_;
    int overflow_ = 0;        // groups opened beyond kMaxDepth and not closed yet
    bool groupStart_ = false; // nothing but \* read since the last '{'
    bool starred_ = false;    // \* read at the start of the current group
    int skip_ = 0;            // characters still to skip after \uN
    // Set when the outermost group closes; anything after it is ignored.
    bool done_ = false;

    Document document_;
    Paragraph paragraph_;
    // Body text not yet made into a run, with the format it was written in.
    QString pending_;
    CharFormat pendingFormat_;
    // The top group's format with its font number resolved through the font table; valid while
    // formatDirty_ is false.
    CharFormat currentFormat_;
    bool formatDirty_ = true;

    // Fonts by table number; a number declared twice keeps the later entry.
    std::map<int, Font> fonts_;
    int defaultFont_ = 0;
    FontEntry fontEntry_;
    // The colour table in the order of its ';' separators; \cfN indexes it, and an entry without
    // colour words holds kAutoColor.
    std::vector<int> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorGiven_ = false;

    // At most one picture and one object are open at a time. Each depth is the stack size when its
    // group opened, so CloseGroup can recognise that group's own '}'.
    std::optional<Picture> picture_;
    // A picture group without a recognised kind word is dropped when it ends.
    bool pictureKnown_ = false;
    std::size_t pictureDepth_ = 0;
    HexSink pictureData_;
    std::optional<Object> object_;
    std::size_t objectDepth_ = 0;
    HexSink objectData_;
};

// Skips leading whitespace and a byte-order mark, then handles each character by the innermost
// group's destination until the outer group closes or the text ends. A truncated text that never
// closes its groups is still finished, so its text is kept.
Document Reader::Read() {
    while (pos_ < size_ && (data_[pos_] == u' ' || data_[pos_] == u'\t' || data_[pos_] == u'\r' ||
                            data_[pos_] == u'\n' || data_[pos_] == 0xFEFF))
        ++pos_;
    while (pos_ < size_ && !done_) {
        const char16_t c = data_[pos_];
        if (overflow_ > 0) {
            // Inside groups nested too deep: only the structure is followed.
            if (c == u'{') {
                ++overflow_;
                ++pos_;
            } else if (c == u'}') {
                --overflow_;
                ++pos_;
            } else if (c == u'\\') {
                // Controls are parsed even here so that the raw bytes of a \bin are never taken
                // for braces.
                const Token token = ParseControl();
                if (!token.symbol && token.word == "bin")
                    SkipBinary(token.parameter, nullptr);
            } else {
                ++pos_;
            }
            continue;
        }
        switch (c) {
        case u'{':
            ++pos_;
            skip_ = 0;
            OpenGroup();
            break;
        case u'}':
            ++pos_;
            skip_ = 0;
            CloseGroup();
            break;
        case u'\\':
            ReadControl();
            break;
        // Raw line breaks are not text; only \par, or a backslash before a line break, ends a
        // paragraph.
        case u'\r':
        case u'\n':
            ++pos_;
            break;
        default:
            ++pos_;
            if (skip_ > 0) {
                --skip_;
                break;
            }
            groupStart_ = false;
            // Characters before the first '{' are ignored.
            if (!stack_.empty())
                LiteralCharacter(c);
            break;
        }
    }
    if (!stack_.empty())
        FinishDocument();
    return std::move(document_);
}

// The first group starts from the options' default font and size; each later group copies its
// parent.
void Reader::OpenGroup() {
    if (stack_.empty()) {
        GroupState first;
        first.chars.format.font = options_.defaultFont;
        first.chars.format.size = options_.defaultSize;
        stack_.push_back(first);
    } else if (static_cast<int>(stack_.size()) >= kMaxDepth) {
        overflow_ = 1;
        return;
    } else {
        stack_.push_back(stack_.back());
    }
    // groupStart_ lets the group's first control word be taken as its destination; \* keeps it
    // set.
    groupStart_ = true;
    starred_ = false;
}

// The font entry, picture and object are completed while the closing group is still on the stack,
// so FinishPicture and FinishObject can look at the parent group's destination.
void Reader::CloseGroup() {
    groupStart_ = false;
    if (stack_.empty())
        return;
    // A font table whose last entry lacks its ';' still records that entry.
    if (Top().dest == Dest::FontTable)
        CommitFontEntry();
    if (picture_ && stack_.size() == pictureDepth_)
        FinishPicture();
    if (object_ && stack_.size() == objectDepth_)
        FinishObject();
    // Closing the outer group finishes the document and stops reading.
    if (stack_.size() == 1) {
        FinishDocument();
        stack_.pop_back();
        done_ = true;
        return;
    }
    stack_.pop_back();
    // The parent's format is back in effect, so the next text must resolve it again.
    CharFormatChanged();
}

// A non-letter after the backslash makes a symbol. Otherwise letters form a word with an optional
// signed decimal parameter, and one delimiting space belongs to the control. E.g. "\fs-12 x" gives
// word fs, parameter -12, and leaves pos_ on x.
Reader::Token Reader::ParseControl() {
    Token token;
    ++pos_; // the backslash
    // A backslash at the very end gives a symbol with character 0, which Execute ignores.
    if (pos_ >= size_) {
        token.symbol = true;
        return token;
    }
    const char16_t first = data_[pos_];
    if (!IsLetter(first)) {
        token.symbol = true;
        token.symbolChar = first;
        ++pos_;
        return token;
    }
    int letters = 0;
    while (pos_ < size_ && IsLetter(data_[pos_])) {
        if (letters < kMaxWordLength)
            token.word.push_back(static_cast<char>(data_[pos_]));
        ++letters;
        ++pos_;
    }
    if (letters > kMaxWordLength)
        token.word.clear(); // unknown
    bool negative = false;
    // A minus counts only when a digit follows it; otherwise it stays in the text.
    if (pos_ + 1 < size_ && data_[pos_] == u'-' && IsDigit(data_[pos_ + 1])) {
        negative = true;
        ++pos_;
    }
    long long value = 0;
    int digits = 0;
    while (pos_ < size_ && IsDigit(data_[pos_])) {
        if (digits < kMaxParameterDigits)
            value = value * 10 + (data_[pos_] - u'0');
        ++digits;
        ++pos_;
    }
    if (digits > 0) {
        token.hasParameter = true;
        // The cap is applied before the sign, so the smallest parameter is -INT_MAX.
        value = std::min<long long>(value, INT_MAX);
        token.parameter = static_cast<int>(negative ? -value : value);
    }
    if (pos_ < size_ && data_[pos_] == u' ')
        ++pos_;
    return token;
}

// Consumes count characters, clamped to what is left (a negative count to 0), as raw bytes. When a
// sink is given, the low byte of each is kept; e.g. \bin3 followed by three characters appends
// three bytes.
void Reader::SkipBinary(int count, HexSink* sink) {
    const qsizetype n = std::clamp<qsizetype>(count, 0, size_ - pos_);
    if (sink) {
        for (qsizetype k = 0; k < n; ++k) {
            if (sink->nibble >= 0) // hex digits before raw bytes: the odd one is dropped
                sink->nibble = -1;
            sink->bytes.append(static_cast<char>(data_[pos_ + k] & 0xFF));
        }
    }
    pos_ += n;
}

void Reader::ReadControl() {
    const Token token = ParseControl();
    const bool binary = !token.symbol && token.word == "bin";
    if (skip_ > 0) {
        --skip_;
        if (binary)
            SkipBinary(token.parameter, nullptr);
        if (token.symbol && token.symbolChar == u'\'') {
            for (int k = 0; k < 2 && pos_ < size_ && HexValue(data_[pos_]) >= 0; ++k)
                ++pos_;
        }
        return;
    }
    Execute(token);
}

// Symbols are handled here directly and words through the table. Any symbol other than \* ends the
// position at the start of a group.
void Reader::Execute(const Token& token) {
    if (token.symbol) {
        const bool wasStart = groupStart_;
        groupStart_ = false;
        switch (token.symbolChar) {
        // \* matters only right after '{'. It makes the group skipped when its first word is
        // unknown or is not a destination handled here.
        case u'*':
            if (wasStart) {
                starred_ = true;
                groupStart_ = true;
            }
            return;
        // \'hh reads up to two hex digits as a code page 1252 byte; \' with no digit adds nothing.
        case u'\'': {
            int value = 0;
            int digits = 0;
            while (digits < 2 && pos_ < size_ && HexValue(data_[pos_]) >= 0) {
                value = value * 16 + HexValue(data_[pos_]);
                ++digits;
                ++pos_;
            }
            if (digits > 0)
                AddCharacter(platform::Cp1252ToUnicode(static_cast<unsigned char>(value)).unicode());
            return;
        }
        case u'\\':
        case u'{':
        case u'}':
            AddCharacter(token.symbolChar);
            return;
        case u'~':
            AddCharacter(0x00A0);
            return;
        case u'_':
            AddCharacter(0x2011);
            return;
        // A backslash before a raw line break counts as \par.
        case u'\r':
        case u'\n':
            if (CurrentDest() == Dest::Body)
                EndParagraph();
            return;
        case u'\t':
            AddCharacter(u'\t');
            return;
        default: // \- optional hyphen, \: and \| index marks, anything else
            return;
        }
    }
    const auto& table = WordTable();
    const auto found = table.find(token.word);
    const WordInfo* info = found == table.end() ? nullptr : &found->second;
    if (info && info->word == Word::Bin) {
        // Raw bytes follow whatever the destination: they must never be read as RTF.
        groupStart_ = false;
        const Dest dest = CurrentDest();
        // Bytes go into the open picture or object data; anywhere else they are discarded.
        SkipBinary(token.parameter, dest == Dest::Picture      ? &pictureData_
                                    : dest == Dest::ObjectData ? &objectData_
                                                               : nullptr);
        return;
    }
    // The group's first word may start a destination; if it does not, it is still executed as an
    // ordinary word.
    if (groupStart_) {
        groupStart_ = false;
        if (StartDestination(info))
            return;
    }
    if (info)
        ExecuteWord(*info, token);
}

// A destination word at the start of a group, or a skipped starred group. True when the word has
// been dealt with.
bool Reader::StartDestination(const WordInfo* info) {
    GroupState& top = Top();
    const Dest dest = top.dest;
    const bool starred = starred_;
    starred_ = false;
    // Setting Skip on the top group also covers every group opened inside it, since each copies
    // its parent.
    auto skipGroup = [&top] {
        top.dest = Dest::Skip;
        return true;
    };
    // A group inside a skipped group stays skipped.
    if (dest == Dest::Skip)
        return true;
    // An unknown word after \* skips the group; an unknown word without it leaves the group as it
    // is.
    if (!info)
        return starred ? skipGroup() : false;
    switch (info->word) {
    case Word::FontTable:
        // A font table is read only directly under body text; anywhere else it is skipped.
        if (dest != Dest::Body)
            return skipGroup();
        top.dest = Dest::FontTable;
        fontEntry_ = FontEntry();
        return true;
    case Word::ColorTable:
        if (dest != Dest::Body)
            return skipGroup();
        top.dest = Dest::ColorTable;
        colors_.clear();
        red_ = green_ = blue_ = 0;
        colorGiven_ = false;
        return true;
    case Word::Pict:
        // A second picture inside an open one, or a picture outside body text and object results,
        // is skipped.
        if (picture_ || (dest != Dest::Body && dest != Dest::Result))
            return skipGroup();
        top.dest = Dest::Picture;
        picture_.emplace();
        pictureKnown_ = false;
        // pictureDepth_ records the stack size so CloseGroup finishes the picture at its own '}'.
        pictureDepth_ = stack_.size();
        pictureData_ = HexSink();
        return true;
    case Word::Object:
        if (object_ || dest != Dest::Body)
            return skipGroup();
        top.dest = Dest::Object;
        object_.emplace();
        objectDepth_ = stack_.size();
        objectData_ = HexSink();
        return true;
    case Word::ObjClass:
        if (dest != Dest::Object)
            return skipGroup();
        top.dest = Dest::ObjectClass;
        // The Object destination exists only while object_ is open, so object_ is set here.
        object_->objectClass.clear();
        return true;
    case Word::ObjData:
        if (dest != Dest::Object)
            return skipGroup();
        top.dest = Dest::ObjectData;
        return true;
    case Word::Result:
        if (dest == Dest::Object) {
            top.dest = Dest::Result;
            return true;
        }
        // Outside an object, an unstarred \result group is read as part of the enclosing
        // destination, and a starred one is skipped.
        return starred ? skipGroup() : true;
    case Word::ShpPict:
        return true; // its \pict is read; the \nonshppict beside it is skipped
    case Word::SkipGroup:
        return skipGroup();
    default:
        // Any other word at a group start is skipped after \*, and otherwise executed as usual.
        return starred ? skipGroup() : false;
    }
}

// Applies a word to the top group's state or to the open table, picture or object; a word outside
// the destination it belongs to is ignored. on follows RTF toggles: \b and \b1 set the flag, \b0
// clears it.
void Reader::ExecuteWord(const WordInfo& info, const Token& token) {
    GroupState& top = Top();
    const Dest dest = top.dest;
    if (dest == Dest::Skip)
        return;
    const int p = token.parameter;
    const bool on = !token.hasParameter || p != 0;
    ParagraphFormat& para = top.para;
    switch (info.word) {
    case Word::Deff:
        defaultFont_ = p;
        CharFormatChanged();
        break;
    case Word::Uc:
        // Takes effect for this group and the groups opened inside it.
        top.unicodeSkip = std::clamp(p, 0, kMaxUnicodeSkip);
        break;
    case Word::U: {
        const int code = p < 0 ? p + 65536 : p;
        AddCharacter(code >= 0 && code <= 0xFFFF ? static_cast<char16_t>(code) : u'?');
        // The next unicodeSkip characters or controls are the fallback for readers without Unicode
        // and are dropped.
        skip_ = top.unicodeSkip;
        break;
    }
    case Word::F:
        // In the table, \fN commits the previous entry and opens a new one; a negative number is
        // stored as 0. In text, \fN selects a font by number, which FontFor resolves later.
        if (dest == Dest::FontTable) {
            CommitFontEntry();
            fontEntry_.number = std::max(p, 0);
        } else {
            top.chars.fontNumber = p;
            CharFormatChanged();
        }
        break;
    case Word::FontFamily:
        if (dest == Dest::FontTable)
            fontEntry_.font.family = static_cast<FontFamily>(info.value);
        break;
    case Word::FCharset:
        if (dest == Dest::FontTable)
            fontEntry_.font.charset = std::clamp(p, 0, 255);
        break;
    case Word::Fprq:
        if (dest == Dest::FontTable)
            fontEntry_.font.pitch = std::clamp(p, 0, 2);
        break;
    case Word::Red:
    case Word::Green:
    case Word::Blue:
        if (dest == Dest::ColorTable) {
            (info.word == Word::Red     ? red_
             : info.word == Word::Green ? green_
                                        : blue_) = std::clamp(p, 0, 255);
            // Lets an entry with explicit zero values (black) be told apart from an empty entry
            // (the automatic colour).
            colorGiven_ = true;
        }
        break;
    case Word::Plain:
        ResetCharFormat();
        break;
    case Word::Bold:
        UpdateCharFormat(&CharFormat::bold, on);
        break;
    case Word::Italic:
        UpdateCharFormat(&CharFormat::italic, on);
        break;
    case Word::Underline:
        UpdateCharFormat(&CharFormat::underline, on);
        break;
    case Word::UnderlineNone:
        UpdateCharFormat(&CharFormat::underline, false);
        break;
    case Word::Strike:
        UpdateCharFormat(&CharFormat::strike, on);
        break;
    case Word::Super:
        UpdateCharFormat(&CharFormat::vertical, VerticalPosition::Superscript);
        break;
    case Word::Sub:
        UpdateCharFormat(&CharFormat::vertical, VerticalPosition::Subscript);
        break;
    case Word::NoSuperSub:
        UpdateCharFormat(&CharFormat::vertical, VerticalPosition::Normal);
        break;
    case Word::Up:
        UpdateCharFormat(&CharFormat::offset, token.hasParameter ? p : 6);
        break;
    case Word::Dn:
        UpdateCharFormat(&CharFormat::offset, token.hasParameter ? -p : -6);
        break;
    case Word::Fs:
        UpdateFontSize(token);
        break;
    case Word::Cf:
        UpdateCharFormat(&CharFormat::color,
                         p >= 0 && p < static_cast<int>(colors_.size()) ? colors_[p] : kAutoColor);
        break;
    case Word::Pard:
        // Resets the group's paragraph format, its tab stops included.
        para = ParagraphFormat();
        top.pendingTab = TabKind::Left;
        break;
    case Word::Par:
        // Paragraph ends count only in body text; \sect, \page and \row arrive here too.
        if (dest == Dest::Body)
            EndParagraph();
        break;
    case Word::Line:
        AddCharacter(u'\v');
        break;
    case Word::Tab:
    // Table cells become tabs, and \row ends the paragraph through Par.
    case Word::Cell:
        AddCharacter(u'\t');
        break;
    case Word::Character:
        AddCharacter(static_cast<char16_t>(info.value));
        break;
    case Word::Li:
        para.leftIndent = p;
        break;
    case Word::Fi:
        para.firstIndent = p;
        break;
    case Word::Ri:
        para.rightIndent = p;
        break;
    case Word::Sb:
        para.spaceBefore = p;
        break;
    case Word::Sa:
        para.spaceAfter = p;
        break;
    case Word::Ql:
        para.alignment = Alignment::Left;
        break;
    case Word::Qc:
        para.alignment = Alignment::Center;
        break;
    case Word::Qr:
        para.alignment = Alignment::Right;
        break;
    case Word::Qj:
        para.alignment = Alignment::Justify;
        break;
    case Word::Tx:
        para.AddTabStop({p, top.pendingTab});
        top.pendingTab = TabKind::Left;
        break;
    case Word::Tqc:
        top.pendingTab = TabKind::Center;
        break;
    case Word::Tqr:
        top.pendingTab = TabKind::Right;
        break;
    case Word::Tqdec:
        top.pendingTab = TabKind::Decimal;
        break;
    case Word::Tb:
        top.pendingTab = TabKind::Left;
        break;
    case Word::PictureKind:
        if (dest == Dest::Picture) {
            picture_->kind = static_cast<PictureKind>(info.value);
            const bool parameterised =
                picture_->kind == PictureKind::Dib || picture_->kind == PictureKind::Metafile;
            // Only DIB and metafile kinds keep their parameter, and a negative one becomes 0.
            picture_->kindParameter = parameterised ? std::max(p, 0) : 0;
            pictureKnown_ = true;
        }
        break;
    case Word::PicW:
    case Word::PicH:
    case Word::PicWGoal:
    case Word::PicHGoal:
    case Word::PicScaleX:
    case Word::PicScaleY:
        if (dest == Dest::Picture) {
            Picture& pic = *picture_;
            int& field = info.word == Word::PicW        ? pic.width
                         : info.word == Word::PicH      ? pic.height
                         : info.word == Word::PicWGoal  ? pic.goalWidth
                         : info.word == Word::PicHGoal  ? pic.goalHeight
                         : info.word == Word::PicScaleX ? pic.scaleX
                                                        : pic.scaleY;
            field = std::max(p, 0);
        }
        break;
    case Word::LinkKind:
        if (dest == Dest::Object)
            object_->linkKind =
                QString::fromLatin1(token.word.data(), static_cast<qsizetype>(token.word.size()));
        break;
    case Word::ObjW:
    case Word::ObjH:
        if (dest == Dest::Object)
            (info.word == Word::ObjW ? object_->width : object_->height) = std::max(p, 0);
        break;
    default: // destinations met outside the start of a group, \rtf
        break;
    }
}

// \plain: the default font and size, no other formatting.
void Reader::ResetCharFormat() {
    // This also resets fontNumber to -1, so the text that follows resolves to the \deff font when
    // the table declares it.
    CharState& chars = Top().chars;
    chars = CharState();
    chars.format.font = options_.defaultFont;
    chars.format.size = options_.defaultSize;
    CharFormatChanged();
}

// \fs: without a number the standard 12 points; a size of 0 or less leaves the size alone.
void Reader::UpdateFontSize(const Token& token) {
    // E.g. \fs0 and \fs-4 keep the current size, and \fs5000 becomes 3276.
    if (!token.hasParameter)
        UpdateCharFormat(&CharFormat::size, 24);
    else if (token.parameter > 0)
        UpdateCharFormat(&CharFormat::size, std::min(token.parameter, kMaxFontSize));
}

// A character as it stands in the text (not escaped).
void Reader::LiteralCharacter(char16_t c) {
    // Data destinations take only hex digits and ignore spaces and line breaks between them. The
    // tables treat ';' as the end of an entry.
    switch (CurrentDest()) {
    case Dest::Picture:
    case Dest::ObjectData:
        if (const int digit = HexValue(c); digit >= 0)
            (CurrentDest() == Dest::Picture ? pictureData_ : objectData_).Add(digit);
        return;
    case Dest::ColorTable:
        if (c == u';') {
            // Each ';' closes one colour entry; e.g. \red255\green0\blue0; adds 0xFF0000 at the
            // next index.
            colors_.push_back(colorGiven_ ? (red_ << 16) | (green_ << 8) | blue_ : kAutoColor);
            red_ = green_ = blue_ = 0;
            colorGiven_ = false;
        }
        return;
    case Dest::FontTable:
        if (c == u';') {
            // Only the first ';' of an open entry commits it; later ones are ignored.
            if (fontEntry_.number >= 0 && !fontEntry_.named) {
                fontEntry_.named = true;
                CommitFontEntry();
            }
            return;
        }
        AddCharacter(c);
        return;
    default:
        AddCharacter(c);
        return;
    }
}

// A character of text, however it was written.
void Reader::AddCharacter(char16_t c) {
    // A character is routed by destination: body text, the open font's face (up to kMaxNameLength,
    // without control characters or ';'), or the object's class name. Any other destination drops
    // it.
    switch (CurrentDest()) {
    case Dest::Body:
        AddText(c);
        return;
    case Dest::FontTable:
        if (fontEntry_.number >= 0 && !fontEntry_.named && c >= 0x20 && c != u';' &&
            fontEntry_.font.face.size() < kMaxNameLength)
            fontEntry_.font.face.append(QChar(c));
        return;
    case Dest::ObjectClass:
        if (c >= 0x20 && object_->objectClass.size() < kMaxNameLength)
            object_->objectClass.append(QChar(c));
        return;
    default:
        return;
    }
}

// A new run starts only when the format differs from that of the pending text. formatDirty_ is
// read before CurrentFormat clears it, so an unchanged format needs no comparison.
void Reader::AddText(char16_t c) {
    if (!IsTextCharacter(c))
        return;
    const bool changed = formatDirty_;
    const CharFormat& format = CurrentFormat();
    if (pending_.isEmpty()) {
        pendingFormat_ = format;
    } else if (changed && !(format == pendingFormat_)) {
        Flush();
        pendingFormat_ = format;
    }
    pending_.append(QChar(c));
}

// The returned reference stays valid only until the next rebuild; callers copy it.
const CharFormat& Reader::CurrentFormat() {
    if (formatDirty_) {
        currentFormat_ = Top().chars.format;
        currentFormat_.font = FontFor(Top().chars.fontNumber);
        formatDirty_ = false;
    }
    return currentFormat_;
}

// An undeclared number falls back to the \deff font, then to the options' default font.
Font Reader::FontFor(int number) const {
    if (const auto found = fonts_.find(number); found != fonts_.end())
        return found->second;
    if (const auto found = fonts_.find(defaultFont_); found != fonts_.end())
        return found->second;
    return options_.defaultFont;
}

void Reader::Flush() {
    if (pending_.isEmpty())
        return;
    paragraph_.AppendText(pending_, pendingFormat_);
    pending_.clear();
}

// The paragraph takes the top group's paragraph format as it stands at \par, and its mark takes
// the current character format. An empty paragraph is still added.
void Reader::EndParagraph() {
    Flush();
    paragraph_.format = Top().para;
    paragraph_.markFormat = CurrentFormat();
    document_.paragraphs.push_back(std::move(paragraph_));
    paragraph_ = Paragraph();
}

// The face is trimmed so spaces before ';' are not part of the name. The format is marked stale
// because text that uses this number may now resolve to a different font.
void Reader::CommitFontEntry() {
    if (fontEntry_.number < 0)
        return;
    fontEntry_.font.face = fontEntry_.font.face.trimmed();
    fonts_[fontEntry_.number] = fontEntry_.font;
    fontEntry_ = FontEntry();
    CharFormatChanged();
}

// Runs while the picture group is still on the stack, so the entry below the top is its parent. In
// an object's result the picture becomes that result; in body text it follows the pending text
// inline; anywhere else it is dropped.
void Reader::FinishPicture() {
    Picture picture = std::move(*picture_);
    picture_.reset();
    if (!pictureKnown_)
        return;
    picture.data = std::move(pictureData_.bytes);
    pictureData_ = HexSink();
    const Dest parent = stack_.size() >= 2 ? stack_[stack_.size() - 2].dest : Dest::Skip;
    if (parent == Dest::Result && object_) {
        object_->result = std::move(picture);
    } else if (parent == Dest::Body) {
        Flush();
        paragraph_.content.emplace_back(std::move(picture));
    }
}

// The class name is trimmed and the data taken from the hex sink; only an object directly in body
// text is kept.
void Reader::FinishObject() {
    Object object = std::move(*object_);
    object_.reset();
    object.objectClass = object.objectClass.trimmed();
    object.data = std::move(objectData_.bytes);
    objectData_ = HexSink();
    const Dest parent = stack_.size() >= 2 ? stack_[stack_.size() - 2].dest : Dest::Skip;
    if (parent == Dest::Body) {
        Flush();
        paragraph_.content.emplace_back(std::move(object));
    }
}

void Reader::FinishDocument() {
    // Unclosed pictures and objects of a truncated text are dropped.
    Flush();
    // The last paragraph is added only when it has content or the document has none yet. A text
    // ending in \par gains no empty paragraph, and every read document has at least one.
    if (!paragraph_.content.empty() || document_.paragraphs.empty()) {
        paragraph_.format = Top().para;
        paragraph_.markFormat = CurrentFormat();
        document_.paragraphs.push_back(std::move(paragraph_));
        paragraph_ = Paragraph();
    }
}

} // namespace

// Skips the same leading whitespace and byte-order mark as Reader::Read, then tests for the
// "{\rtf" opening.
bool IsRtf(const QString& text) {
    qsizetype pos = 0;
    while (pos < text.size() && (text[pos] == u' ' || text[pos] == u'\t' || text[pos] == u'\r' ||
                                 text[pos] == u'\n' || text[pos] == QChar(0xFEFF)))
        ++pos;
    return QStringView(text).mid(pos).startsWith(u"{\\rtf");
}

// Text that is not RTF becomes one paragraph per line in the options' default font and size.
Document ReadRtf(const QString& text, const ReadOptions& options) {
    if (!IsRtf(text)) {
        CharFormat format;
        format.font = options.defaultFont;
        format.size = options.defaultSize;
        return PlainTextDocument(text, format);
    }
    return Reader(text, options).Read();
}

// Splits at CRLF, CR or LF and drops control characters other than tab and vertical tab. There is
// always one more paragraph than line breaks: an empty text gives one empty paragraph, and "a\n"
// gives "a" followed by an empty paragraph.
Document PlainTextDocument(const QString& text, const CharFormat& format) {
    Document document;
    Paragraph paragraph;
    paragraph.markFormat = format;
    QString line;
    auto endLine = [&] {
        paragraph.AppendText(line, format);
        paragraph.markFormat = format;
        document.paragraphs.push_back(std::move(paragraph));
        paragraph = Paragraph();
        paragraph.markFormat = format;
        line.clear();
    };
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = text[k].unicode();
        if (c == u'\r') {
            if (k + 1 < text.size() && text[k + 1] == u'\n')
                ++k;
            endLine();
        } else if (c == u'\n') {
            endLine();
        } else if (IsTextCharacter(c)) {
            line.append(QChar(c));
        }
    }
    endLine();
    return document;
}

} // namespace rtf
