#pragma once

#include "interchange/DosRecords.h"
#include "platform/Files.h"

#include <QFile>
#include <QString>
#include <memory>

// A text file read line by line, as the DOS version's text item banks are: lines end with CR LF
// (a lone LF is taken too) and are decoded from Windows-1252. A reader can note the position
// before a line and return to it, to leave a line it has looked at for the next read.
class CDOSTextLineFile {
public:
    enum class Line { Read, End, Unreadable };

    // Lines longer than this are taken as damage, not as text.
    static constexpr qint64 kMaxLineBytes = 1 << 20;

    platform::ReadOpen Open(const QString& path);
    void Close() { file_.reset(); }
    bool IsOpen() const { return file_ != nullptr; }
    bool AtEnd() const;

    // The next line without its line end; End when the file has no more, Unreadable for an
    // overlong line or a read error.
    Line ReadLine(QString& line);
    qint64 Position() const;
    void Seek(qint64 position);

private:
    std::unique_ptr<QFile> file_;
};

// The text item bank in the plain layout. Questions begin with the section marker line (two
// backslashes, or the two equal characters of the file's first line); their parts with the part
// marker line (the section marker's first character). A question: section marker, type line ("TF",
// "MC", "MT", "ES" or "FI"), answer line, then the parts: question text, choices A to E, answer
// explanation, and one line each for reference, figure number, figure line number, blank lines
// before and after, difficulty letter, discrimination letter, six category names, the last and
// the overall item analysis (ten numbers) and the date last used. A question may stop after any
// complete part.
class CDOSLayoutFile {
public:
    // 12002 when a file is open already or the file cannot be opened ("Error opening %s."); 12013
    // when the first line is no section marker. 1 on success.
    int Open(const QString& path);
    void Close();
    bool IsOpen() const { return file_.IsOpen(); }
    bool AtEnd() const { return file_.AtEnd(); }

    // Reads the next question: 12035 when no section marker follows, 12034 without a type line,
    // 12019 for an unknown type, else the status of the question's fields; 1 on success.
    int ReadQuestion(CDOSQuestion& record);

private:
    bool IsPartMarker(const QString& line) const;
    bool IsMarker(const QString& line) const;
    // Takes the next line when it is a part marker; otherwise leaves it for the next read.
    bool NextIsPartMarker();
    // The lines up to the next marker line (left for the next read) or the end of the file, joined
    // by CR LF; 12009 for an unreadable line.
    int ReadPart(QString& text, int& lineCount);
    int ReadAnswerLine(CDOSQuestion& record);
    int ReadParts(CDOSQuestion& record);
    int ReadFieldLines(CDOSQuestion& record);
    // One line of the last part; a missing line or a marker line gives the field's status.
    int ReadFieldLine(QString& line, int status);

    CDOSTextLineFile file_;
    QString sectionMarker_ = QStringLiteral("\\\\");
    QString partMarker_ = QStringLiteral("\\");
};

// The text item bank in the "Option II" layout: the first line names the type of all questions;
// then blocks, each a line that does not begin with two blanks followed by its continuation lines
// (beginning with two blanks) and empty lines. A block's first word is its label: "1)", "2)", ...
// for the questions, "A)" to "E)" for choices and "*)" for the correct one or the answer.
class CDOSOptionIIFile {
public:
    // 12003 when a file is open already, 12002 when it cannot be opened ("Error opening %s."),
    // 12013 when the first line names no type. 1 on success.
    int Open(const QString& path);
    void Close();
    bool IsOpen() const { return file_.IsOpen(); }
    bool AtEnd() const { return file_.AtEnd(); }

    // Reads the next question of the file's type; 12035 at the end of the file, else 1 or the
    // status of the question.
    int ReadQuestion(CDOSQuestion& record);

private:
    struct Block {
        QString label;
        QString text;
    };
    enum class BlockRead { Read, End, Bad };

    BlockRead ReadBlock(Block& block);
    int ReadMultipleChoices(CDOSQuestion& record);

    CDOSTextLineFile file_;
    int lastNumber_ = 0;
    int type_ = 0;
    qint64 blockStart_ = 0;
};

// The question type named by a type line ("TF", "MC", "MT", "ES", "FI", trimmed, in any case);
// 0 for anything else.
int DOSQuestionTypeFromText(const QString& text);
