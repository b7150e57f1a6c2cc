/*
 * Implements IniFile by loading the whole file as a list of lines on every call. A section is the
 * span from its header to the next header, and a key is the first "key=" line inside that span.
 * Reads go through Lookup and never write. Each write or delete edits the list and saves every
 * line, so untouched lines keep their text. Loading accepts UTF-8 or, failing that, CP1252, drops
 * a byte-order mark and turns CRLF into line breaks; saving always writes UTF-8 with CRLF.
 */
#include "platform/IniFile.h"

#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <optional>

namespace platform {
namespace {

// The file's lines with line ends removed; exists is true once the file was opened as a regular
// file.
struct Lines {
    QStringList lines;
    bool exists = false;
};

Lines Load(const QString& path) {
    Lines out;
    QFile file(path);
    if (OpenForReading(file) != ReadOpen::Ok)
        return out;
    out.exists = true;
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Decoding is all or nothing: a single invalid UTF-8 sequence makes the whole file read as
    // CP1252.
    if (utf8.hasError())
        text = DecodeCp1252(bytes); // a file written by older tools
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.lines = text.split(u'\n');
    // A final line end leaves an empty last element, and dropping it keeps each save from adding a
    // blank line: "a\r\nb\r\n" gives ["a", "b"].
    if (!out.lines.isEmpty() && out.lines.back().isEmpty())
        out.lines.removeLast();
    return out;
}

bool Save(const QString& path, const QStringList& lines) {
    // A link or a FIFO in place of the file is replaced, never written through: QSaveFile would
    // follow a link to wherever it leads.
    const QFileInfo existing(path);
    if ((existing.isSymLink() || (existing.exists() && !existing.isFile())) && !QFile::remove(path))
        return false;
    // QSaveFile writes to a temporary file, and commit renames it over the path, so a failed write
    // or commit leaves the previous file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return file.write(bytes) == bytes.size() && file.commit();
}

// The section name of a "[name]" line.
std::optional<QString> SectionOf(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

// The key of a "key=value" line.
std::optional<QString> KeyOf(const QString& line) {
    const QString t = line.trimmed();
    // Blank lines and ';' comments are not keys; the key is the trimmed text before the first '='.
    if (t.isEmpty() || t.startsWith(u';'))
        return std::nullopt;
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    return t.left(eq).trimmed();
}

bool Same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Lines [begin, end) of the section's body, begin at its header; begin -1 when absent.
struct Span {
    qsizetype header = -1;
    qsizetype end = -1;
};

// The first header matching the name starts the span, and the next header of any name ends it, so
// a later section of the same name is never found.
Span FindSection(const QStringList& lines, const QString& section) {
    Span span;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = SectionOf(lines[i]);
        if (!name)
            continue;
        if (span.header >= 0) {
            span.end = i;
            return span;
        }
        if (Same(*name, section))
            span.header = i;
    }
    if (span.header >= 0)
        span.end = lines.size();
    return span;
}

qsizetype FindKey(const QStringList& lines, const Span& span, const QString& key) {
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const auto k = KeyOf(lines[i]);
        if (k && Same(*k, key))
            return i;
    }
    return -1;
}

std::optional<QString> Lookup(const QString& path, const QString& section, const QString& key) {
    const Lines file = Load(path);
    const Span span = FindSection(file.lines, section);
    if (span.header < 0)
        return std::nullopt;
    const qsizetype at = FindKey(file.lines, span, key);
    if (at < 0)
        return std::nullopt;
    const QString& line = file.lines[at];
    // The value starts after the first '=', so it may itself hold '=': a = "x=1" gives x=1.
    QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    return value;
}

} // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

QString IniFile::GetString(const QString& section, const QString& key, const QString& defaultValue) const {
    return Lookup(path_, section, key).value_or(defaultValue);
}

int IniFile::GetInt(const QString& section, const QString& key, int defaultValue) const {
    const auto value = Lookup(path_, section, key);
    return value ? static_cast<int>(LeadingInteger(*value)) : defaultValue;
}

bool IniFile::GetBool(const QString& section, const QString& key, bool defaultValue) const {
    const auto value = Lookup(path_, section, key);
    return value ? value->compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 : defaultValue;
}

bool IniFile::HasKey(const QString& section, const QString& key) const {
    return Lookup(path_, section, key).has_value();
}

QStringList IniFile::Keys(const QString& section) const {
    const Lines file = Load(path_);
    const Span span = FindSection(file.lines, section);
    QStringList keys;
    // The header test in the condition makes an absent section give no keys; duplicate keys are
    // all listed.
    for (qsizetype i = span.header + 1; span.header >= 0 && i < span.end; ++i)
        if (const auto k = KeyOf(file.lines[i]))
            keys << *k;
    return keys;
}

bool IniFile::WriteString(const QString& section, const QString& key, const QString& value) const {
    // A key holding '=' or a value holding a line end would read back as different lines, so such
    // writes fail without touching the file.
    if (section.isEmpty() || key.isEmpty() || key.contains(u'=') || key.contains(u'\n') ||
        value.contains(u'\n') || value.contains(u'\r'))
        return false;
    Lines file = Load(path_);
    const QString entry = key + u'=' + value;
    const Span span = FindSection(file.lines, section);
    if (span.header < 0) {
        // A new section goes at the end, after one blank line unless the file is empty or already
        // ends in a blank line.
        if (!file.lines.isEmpty() && !file.lines.back().trimmed().isEmpty())
            file.lines << QString();
        file.lines << u'[' + section + u']' << entry;
        return Save(path_, file.lines);
    }
    const qsizetype at = FindKey(file.lines, span, key);
    if (at >= 0) {
        file.lines[at] = entry;
    } else {
        qsizetype insertAt = span.end; // after the section's last non-blank line
        // Blank lines before the next header stay after the new entry: with ["[A]", "x=1", "",
        // "[B]"], insertAt moves from 3 to 2, and y=2 goes in before the blank line.
        while (insertAt - 1 > span.header && file.lines[insertAt - 1].trimmed().isEmpty())
            --insertAt;
        file.lines.insert(insertAt, entry);
    }
    return Save(path_, file.lines);
}

bool IniFile::WriteInt(const QString& section, const QString& key, long long value) const {
    return WriteString(section, key, QString::number(value));
}

bool IniFile::WriteBool(const QString& section, const QString& key, bool value) const {
    return WriteString(section, key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

bool IniFile::DeleteKey(const QString& section, const QString& key) const {
    Lines file = Load(path_);
    const Span span = FindSection(file.lines, section);
    // An absent section or key is already the wanted state, so true is returned and the file is
    // not rewritten.
    if (span.header < 0)
        return true;
    const qsizetype at = FindKey(file.lines, span, key);
    if (at < 0)
        return true;
    file.lines.removeAt(at);
    return Save(path_, file.lines);
}

bool IniFile::DeleteSection(const QString& section) const {
    Lines file = Load(path_);
    const Span span = FindSection(file.lines, section);
    if (span.header < 0)
        return true;
    // Everything from the header up to the next header is removed, comments and blank lines
    // included.
    file.lines.remove(span.header, span.end - span.header);
    return Save(path_, file.lines);
}

} // namespace platform
