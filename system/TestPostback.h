#pragma once

#include "model/ItemStatistics.h"

#include <QString>
#include <QStringList>

class CBankSystem;
class CQuestion;
class CTestQuestion;
struct CPostbackResult;

// The postback of scored results: the scoring program leaves, for each scored test, a test file
// "pb*.mdb" in the folder "Depository" of the data folder whose POSTBACK table holds the item
// statistics of each question (of each row of a matching question). The postback adds them to the
// questions of the item banks ("last" values replaced, cumulative values increased), recomputes
// their levels and deletes each file once all its records are posted. A file that fails stays in
// the folder and is met again at the next run, except one without records, which is listed and
// deleted; the failures are listed at the end by kind.
//
// One object lives on the caller's stack for one run, on the system object of the logged-in user.
class CTestPostback {
public:
    // PostResultRecord: the question has no statistics to post (Essay/Problem, Fill-In, another
    // type, or a matching row it does not have); the Multiple-Choice question's choices changed
    // since the test was generated.
    static constexpr int kNoStatistics = 5500;
    static constexpr int kChoicesChanged = 5501;

    inline static const QString kDepositoryFolder = QStringLiteral("Depository");

    explicit CTestPostback(CBankSystem& system);
    virtual ~CTestPostback() = default;
    CTestPostback(const CTestPostback&) = delete;
    CTestPostback& operator=(const CTestPostback&) = delete;

    // The number of files "*.mdb" in the folder "Depository" of the data folder. A deposit folder
    // that is a symbolic link is refused with a message (here and by ProcessPostbackFiles).
    int CountDepositoryFiles() const;
    // Posts every "pb*.mdb" of the folder for the user (files of tests that the user neither owns
    // nor shares as first secondary user are left alone), then shows one box per kind of failure.
    // Always 1.
    int ProcessPostbackFiles(int userId);
    // Adds one record to its item-bank question (read into question with the ids of the record):
    // 1, 5500, 5501, or the status of the read, the level computation or the first write.
    int PostResultRecord(const CPostbackResult& record, CTestQuestion& entry, CQuestion& question);

private:
    // Failures of a run, by kind; each entry ends in ", ".
    struct Failures {
        QStringList testsNotFound;
        QStringList filesNotOpened;
        QStringList failedFiles;
        QStringList filesNotClosed;
        QStringList testsNotOpened;
        QStringList changedTests;
    };

    // The native deposit folder (it need not exist); empty, after the refusal message, when it is
    // a symbolic link.
    QString DepositoryFolder() const;
    // Processes one file: true when the file can go (every record was posted, or it has none).
    bool ProcessFile(const QString& path, int userId, Failures& failures);
    static void ShowFailures(const QString& folder, const Failures& failures);

    CBankSystem& system_;
    CItemStatistics statistics_;
};
