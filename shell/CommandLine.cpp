/*
 * Splits a command line into tokens and matches each unquoted token against a switch table. A
 * matched switch takes the next token as its value, or an empty value when another switch or the
 * end comes first. ImportFile applies this to the program's single "/i" switch and returns its
 * value.
 */
#include "shell/CommandLine.h"

#include <array>

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool IsSwitchPrefix(QChar c) {
    return c == u'-' || c == u'/';
}

} // namespace

std::span<const CCommandLineSwitch> CommandLineSwitches::ProgramSwitches() {
    static const std::array<CCommandLineSwitch, 1> table{
        CCommandLineSwitch{QStringLiteral("/i"), QStringLiteral("Import an XML file"), true}};
    return table;
}

// Returns the first row whose name starts the token, ignoring case. When both begin with '-' or
// '/', the prefix is dropped, so "-i", "/I" and "/import" all match "/i".
std::optional<int> CommandLineSwitches::MatchSwitch(const QString& token,
                                                    std::span<const CCommandLineSwitch> table) {
    for (std::size_t row = 0; row < table.size(); ++row) {
        QStringView name = table[row].name;
        QStringView candidate = token;
        if (!name.isEmpty() && !candidate.isEmpty() && IsSwitchPrefix(name.front()) &&
            IsSwitchPrefix(candidate.front())) {
            // An absolute path ("/imports/a.xml") is a value, not a switch.
            if (candidate.front() == u'/' && candidate.mid(1).contains(u'/'))
                continue;
            name = name.mid(1);
            candidate = candidate.mid(1);
        }
        // A name that was only a prefix character is empty after the cut and matches nothing.
        if (!name.isEmpty() && candidate.startsWith(name, Qt::CaseInsensitive))
            return static_cast<int>(row);
    }
    return std::nullopt;
}

// `waiting` holds the row of the last switch until its value is read. For `/i "a b.xml"`, row 0
// gets "a b.xml" and count becomes 1.
CommandLineSwitches::Result CommandLineSwitches::Parse(const QString& text,
                                                       std::span<const CCommandLineSwitch> table) {
    Result result;
    result.values.resize(table.size());
    std::optional<int> waiting;
    qsizetype at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsBlank(text[at]))
            ++at;
        if (at >= text.size())
            break;
        QString token;
        bool quoted = false;
        if (text[at] == u'"') {
            // A quoted token runs to the next quote; the quotes are not part of it.
            quoted = true;
            const qsizetype end = text.indexOf(u'"', at + 1);
            // A quote with no closing partner takes the rest of the text.
            token = text.mid(at + 1, end < 0 ? -1 : end - at - 1);
            at = end < 0 ? text.size() : end + 1;
        } else {
            const qsizetype start = at;
            // A quote inside an unquoted token ends it and then opens a quoted token.
            while (at < text.size() && !IsBlank(text[at]) && text[at] != u'"')
                ++at;
            token = text.mid(start, at - start);
        }
        // A quoted token is never a switch, so a quoted "/i" is taken as a value.
        const std::optional<int> row = quoted ? std::nullopt : MatchSwitch(token, table);
        if (waiting) {
            if (!row) {
                result.values[*waiting].append(token);
                waiting.reset();
                continue;
            }
            // A switch followed directly by another switch records an empty value for the first.
            result.values[*waiting].append(QString());
            waiting.reset();
        }
        if (!row)
            continue;
        QStringList& values = result.values[*row];
        // "/i /i" fails here: the first /i already holds an empty value when the second arrives.
        if (table[*row].singleValue && !values.isEmpty()) {
            result.error = QStringLiteral("Only one %1 arg is allowed. First is: %2. Also found: %3")
                               .arg(table[*row].name, values.front(), token);
            return result;
        }
        waiting = *row;
        ++result.count;
    }
    if (waiting)
        result.values[*waiting].append(QString());
    return result;
}

// error is set even on success, to the empty string. A bare "/i" yields an empty string rather
// than nullopt.
std::optional<QString> CommandLineSwitches::ImportFile(const QString& text, QString* error) {
    const Result parsed = Parse(text, ProgramSwitches());
    if (error)
        *error = parsed.error;
    if (parsed.Failed() || parsed.values[kImportRow].isEmpty())
        return std::nullopt;
    return parsed.values[kImportRow].front();
}

// Arguments that are empty or contain a blank or tab are wrapped in quotes, so Parse reads each
// back as one token.
QString JoinCommandLine(const QStringList& arguments) {
    QStringList parts;
    for (const QString& argument : arguments) {
        if (argument.isEmpty() || argument.contains(u' ') || argument.contains(u'\t'))
            parts.append(u'"' + argument + u'"');
        else
            parts.append(argument);
    }
    return parts.join(u' ');
}
