// exambry-datafolder: the installer step. "create DIR" makes a data folder with the system
// databases, the templates, the report databases and the Administrator's account; the password is
// asked for on the terminal (twice, without echo) or read from the first line of a file. "check DIR"
// lists what a data folder lacks; "update DIR" adds to an existing data folder the files a newer
// program needs there (the XML test package schema); "where DIR" names the data folder of the
// program started in the start-up folder DIR, by the rule the program follows.
//
// The data folder is shared by the users of its group: the tool runs with the program's file-mode
// mask, so what it makes is the owner's and the group's alone, and it tells how to give users the
// group.
#include "platform/Files.h"
#include "platform/Paths.h"
#include "system/DataFolderSetup.h"
#include "system/UserSettings.h"
#include "tools/TerminalPassword.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace {

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;          // create failed, or check found parts missing
constexpr int kExitUsage = 2;           // the command line is wrong
constexpr int kExitAlreadyThere = 3;    // the folder holds a data folder already
constexpr int kExitPasswordRefused = 4; // no acceptable password was given

constexpr int kTerminalTries = 3;
constexpr qint64 kMaxPasswordFileBytes = 4096;

const char* const kUsage =
    "Usage: exambry-datafolder create DIR [--password-file FILE]\n"
    "       exambry-datafolder check DIR\n"
    "       exambry-datafolder update DIR\n"
    "       exambry-datafolder where DIR\n"
    "\n"
    "create  makes the data folder DIR (created when missing) with the system databases, the\n"
    "        templates, the report databases and the Administrator's account. The Administrator's\n"
    "        password is asked for twice on the terminal, or read from the first line of FILE.\n"
    "        A folder that holds a data folder's database already is left alone.\n"
    "check   lists what the data folder DIR lacks.\n"
    "update  adds the XML test package schema (exambry.xsd) to the data folder DIR when it lacks it.\n"
    "where   prints the data folder of the program started in the folder DIR: the folder that\n"
    "        \"DataBasePath\" of DIR's ExambryWIN.ini names (relative to DIR), else DIR itself.\n"
    "\n"
    "Exit codes: 0 done; 1 failed, or something is missing (check); 2 wrong command line;\n"
    "3 DIR holds a data folder already; 4 no acceptable password.\n";

void Print(std::FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
    std::fputc('\n', stream);
}

// Every message is a sentence: one that does not end as one gets its full stop.
void Error(const QString& text) {
    const bool ended = text.endsWith(u'.') || text.endsWith(u'?') || text.endsWith(u'!');
    Print(stderr, QStringLiteral("exambry-datafolder: ") + text + (ended ? QString() : QStringLiteral(".")));
}

int Usage(const QString& problem) {
    Error(problem);
    std::fputs(kUsage, stderr);
    return kExitUsage;
}

struct CommandLine {
    QString command;
    QString folder;
    std::optional<QString> passwordFile;
};

// The parsed command line, or the problem with it.
std::optional<CommandLine> Parse(const QStringList& arguments, QString& problem) {
    CommandLine line;
    QStringList positional;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--password-file" || argument.startsWith(QStringLiteral("--password-file="))) {
            if (line.passwordFile) {
                problem = QStringLiteral("--password-file is given twice.");
                return std::nullopt;
            }
            if (argument.contains(u'=')) {
                line.passwordFile = argument.section(u'=', 1);
            } else if (i + 1 < arguments.size()) {
                line.passwordFile = arguments[++i];
            } else {
                problem = QStringLiteral("--password-file needs a file name.");
                return std::nullopt;
            }
            if (line.passwordFile->isEmpty()) {
                problem = QStringLiteral("--password-file needs a file name.");
                return std::nullopt;
            }
        } else if (argument.startsWith(u'-') && argument.size() > 1) {
            problem = QStringLiteral("Unknown option %1.").arg(argument);
            return std::nullopt;
        } else {
            positional << argument;
        }
    }
    if (positional.size() != 2) {
        problem = positional.isEmpty() ? QStringLiteral("No command given.")
                                       : QStringLiteral("Give one command and one folder.");
        return std::nullopt;
    }
    line.command = positional[0];
    line.folder = positional[1];
    if (line.command != u"create" && line.command != u"check" && line.command != u"update" &&
        line.command != u"where") {
        problem = QStringLiteral("Unknown command %1.").arg(line.command);
        return std::nullopt;
    }
    if (line.command != u"create" && line.passwordFile) {
        problem = QStringLiteral("%1 takes no password file.").arg(line.command);
        return std::nullopt;
    }
    if (line.folder.isEmpty()) {
        problem = QStringLiteral("The folder name is empty.");
        return std::nullopt;
    }
    return line;
}

// The first line of the file, without its line ending.
std::optional<QString> ReadPasswordFile(const QString& path, QString& problem) {
    QFile file(path);
    switch (platform::OpenForReading(file)) {
    case platform::ReadOpen::Ok:
        break;
    case platform::ReadOpen::NotRegular:
        problem = platform::NotRegularFileMessage(path);
        return std::nullopt;
    case platform::ReadOpen::Missing:
        problem = QStringLiteral("The password file %1 cannot be read: %2.")
                      .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    const QByteArray bytes = file.read(kMaxPasswordFileBytes + 1);
    if (bytes.size() > kMaxPasswordFileBytes) {
        problem = QStringLiteral("The password file %1 is too large to hold a password.").arg(path);
        return std::nullopt;
    }
    QByteArray first = bytes.left(bytes.indexOf('\n') < 0 ? bytes.size() : bytes.indexOf('\n'));
    if (first.endsWith('\r'))
        first.chop(1);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString password = decoder.decode(first);
    if (decoder.hasError()) {
        problem = QStringLiteral("The password file %1 is not UTF-8 text.").arg(path);
        return std::nullopt;
    }
    const QString refusal = CDataFolderSetup::CheckAdministratorPassword(password);
    if (!refusal.isEmpty()) {
        problem = QStringLiteral("The password in %1 is refused: %2").arg(path, refusal);
        return std::nullopt;
    }
    return password;
}

// Asks twice on the terminal until both answers agree and the password is acceptable.
std::optional<QString> AskPassword(QString& problem) {
    for (int attempt = 0; attempt < kTerminalTries; ++attempt) {
        QString first;
        switch (ReadHiddenLine(QStringLiteral("Administrator's password: "), first)) {
        case TerminalRead::Line:
            break;
        case TerminalRead::NoTerminal:
            problem = QStringLiteral("There is no terminal to ask for the Administrator's password on; "
                                     "give it with --password-file FILE.");
            return std::nullopt;
        case TerminalRead::EndOfInput:
            problem = QStringLiteral("No password was given.");
            return std::nullopt;
        case TerminalRead::Failed:
            problem = QStringLiteral("The terminal cannot be read without echo.");
            return std::nullopt;
        }
        const QString refusal = CDataFolderSetup::CheckAdministratorPassword(first);
        if (!refusal.isEmpty()) {
            Error(refusal);
            continue;
        }
        QString second;
        if (ReadHiddenLine(QStringLiteral("Confirm the password: "), second) != TerminalRead::Line) {
            problem = QStringLiteral("No password was given.");
            return std::nullopt;
        }
        // Passwords compare without regard to case, as the login does.
        if (first.compare(second, Qt::CaseInsensitive) != 0) {
            Error(QStringLiteral("The passwords do not match."));
            continue;
        }
        return first;
    }
    problem = QStringLiteral("No acceptable password after %1 tries.").arg(kTerminalTries);
    return std::nullopt;
}

// The data folder is shared by the users of its group. The group root is no group to give users;
// a folder that was there before keeps its mode, which may not let the group in.
void TellHowToShare(const QString& folder) {
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
        return;
    const QString group = platform::FileGroupName(folder);
    if (info.st_gid == 0)
        Print(stdout, QStringLiteral("The data folder belongs to the group %1, which is no group to give the "
                                     "program's users: make a group for them and give it the folder with "
                                     "\"chgrp -R GROUP %2\", then add each user with \"usermod -aG GROUP "
                                     "USER\" (as root).")
                          .arg(group, folder));
    else
        Print(stdout, QStringLiteral("The data folder is shared by the users of the group %1: add each user "
                                     "of the program to it with \"usermod -aG %1 USER\" (as root); it "
                                     "takes effect at the user's next login.")
                          .arg(group));
    constexpr mode_t kShared = S_ISGID | S_IRWXG;
    if ((info.st_mode & kShared) != kShared)
        Print(stdout, QStringLiteral("The folder %1 was there before and keeps its mode, which does not let "
                                     "the group in: \"chmod 2770 %1\" does.")
                          .arg(folder));
}

int Create(const CommandLine& line) {
    QString problem;
    const std::optional<QString> password =
        line.passwordFile ? ReadPasswordFile(*line.passwordFile, problem) : AskPassword(problem);
    if (!password) {
        Error(problem + QStringLiteral(" Nothing was created."));
        return kExitPasswordRefused;
    }
    CDataFolderSetup setup;
    switch (setup.Create(line.folder, *password)) {
    case CDataFolderSetup::kCreated:
        Print(stdout,
              QStringLiteral("Created the data folder %1; the Administrator's folder is %2.")
                  .arg(setup.GetDataFolder(), QDir(setup.GetDataFolder())
                                                  .filePath(platform::ToNativePath(platform::StripSeparator(
                                                      setup.GetAdministratorFolder())))));
        TellHowToShare(setup.GetDataFolder());
        return kExitOk;
    case CDataFolderSetup::kAlreadyInstalled:
        Error(setup.GetErrorText());
        return kExitAlreadyThere;
    case CDataFolderSetup::kPasswordRefused:
        Error(setup.GetErrorText() + QStringLiteral(" Nothing was created."));
        return kExitPasswordRefused;
    default:
        Error(setup.GetErrorText() + QStringLiteral(" Nothing was created."));
        return kExitFailed;
    }
}

int Check(const CommandLine& line) {
    const QString folder = CDataFolderSetup::NativeFolder(line.folder);
    const QStringList missing = CDataFolderSetup::FindMissingParts(line.folder);
    if (missing.isEmpty()) {
        Print(stdout, QStringLiteral("The data folder %1 is complete.").arg(folder));
        return kExitOk;
    }
    Print(stdout, QStringLiteral("The data folder %1 is not complete.").arg(folder));
    for (const QString& part : missing)
        Print(stdout, QStringLiteral("Missing: %1.").arg(part));
    return kExitFailed;
}

int Update(const CommandLine& line) {
    CDataFolderSetup setup;
    switch (setup.AddPackageSchema(line.folder)) {
    case CDataFolderSetup::kSchemaAdded:
        Print(stdout, QStringLiteral("Added %1 to the data folder %2.")
                          .arg(CDataFolderSetup::PackageSchemaFileName(),
                               CDataFolderSetup::NativeFolder(line.folder)));
        return kExitOk;
    case CDataFolderSetup::kSchemaPresent:
        Print(stdout, QStringLiteral("The data folder %1 holds %2 already; it was left as it is.")
                          .arg(CDataFolderSetup::NativeFolder(line.folder),
                               CDataFolderSetup::PackageSchemaFileName()));
        return kExitOk;
    default:
        Error(setup.GetErrorText());
        return kExitFailed;
    }
}

int Where(const CommandLine& line) {
    Print(stdout, DataFolderOfStartupFolder(QDir(line.folder).absolutePath()));
    return kExitOk;
}

} // namespace

int main(int argc, char* argv[]) {
    platform::UseSharedFileMask();
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    QString problem;
    const std::optional<CommandLine> line = Parse(arguments, problem);
    if (!line)
        return Usage(problem);
    if (line->command == u"create")
        return Create(*line);
    if (line->command == u"where")
        return Where(*line);
    return line->command == u"update" ? Update(*line) : Check(*line);
}
