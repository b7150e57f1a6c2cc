#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <vector>

// One switch the program takes on its command line.
struct CCommandLineSwitch {
    QString name;        // "/i"
    QString description; // "Import an XML file"
    bool singleValue = true;
};

// The splitting of a command line into switches and their values. "-" and "/" are the same
// switch prefix, letter case does not matter and a token need only begin with the switch
// ("/I", "-i" and "/import" are all "/i"). A switch takes the next token that is not a switch as
// its value; one that is followed by another switch, or ends the line, gets the empty value.
class CommandLineSwitches {
public:
    struct Result {
        // Switch tokens seen.
        int count = 0;
        // One list of values per row of the table.
        std::vector<QStringList> values;
        // Set when the parse failed; nothing may be taken from a failed parse.
        QString error;
        bool Failed() const { return !error.isEmpty(); }
    };

    // The program's table: "/i", "Import an XML file", one value.
    static std::span<const CCommandLineSwitch> ProgramSwitches();
    static constexpr int kImportRow = 0;

    static Result Parse(const QString& text, std::span<const CCommandLineSwitch> table);
    // The row of the first switch the token matches, or no value.
    static std::optional<int> MatchSwitch(const QString& token, std::span<const CCommandLineSwitch> table);

    // The file that "/i" names: no value when the line has no "/i" or its parse failed (the error
    // text then goes to `error`); an empty text when "/i" has no value.
    static std::optional<QString> ImportFile(const QString& text, QString* error = nullptr);
};

// The command line as one text, from the program's arguments (the program name left out); an
// argument holding a blank is quoted.
QString JoinCommandLine(const QStringList& arguments);
