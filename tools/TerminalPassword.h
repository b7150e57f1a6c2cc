#pragma once

#include <QString>

// Reading a password on the controlling terminal ("/dev/tty", so that it works while standard input
// is redirected) with echo turned off. The terminal's settings are restored afterwards, also when an
// interrupt or termination signal ends the program meanwhile.
enum class TerminalRead {
    Line,       // a line was read
    NoTerminal, // the process has no terminal
    EndOfInput, // end of input before a line ended
    Failed,     // the terminal could not be read or set up
};

// Shows the prompt and reads one line without echo; the line is given without its line ending.
TerminalRead ReadHiddenLine(const QString& prompt, QString& line);
