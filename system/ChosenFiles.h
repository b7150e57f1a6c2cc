#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class CInstruction;
class CMidMainBankEx;
class CQuestion;
class CTestQuestion;

// Helpers of the files written for the user outside the data folder: online tests, backup tests
// and instruction backups.
namespace chosen_files {

// Runs the action when the scope ends (closing a file however the writing ends).
class ScopeExit {
public:
    explicit ScopeExit(std::function<void()> action) : action_(std::move(action)) {}
    ~ScopeExit() { action_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    std::function<void()> action_;
};

// The path with the suffix appended (unless it already ends in it, ignoring case, with
// appendAlways false).
QString WithSuffix(const QString& path, const QString& suffix, bool appendAlways);

// The path the user chose with the suffix appended (unless it already ends in it, ignoring case,
// with appendAlways false). No value, after the message "The file name %s is not valid..." , when
// its file name is not a plain name or any part of it is "..": a name typed into a file box never
// climbs out of the folder the box showed.
std::optional<QString> TargetPath(const QString& path, const QString& suffix, bool appendAlways);

// True when both paths name one existing file.
bool IsSameFile(const QString& first, const QString& second);

// A question of the entry's type carrying the entry's item-bank, objective and question ids (the
// instruction id for an instruction).
std::unique_ptr<CQuestion> ScratchQuestionOf(const CTestQuestion& entry);

// The progress text of a question entry at the running number, which then moves past the entry's
// numbers: matchingForm gets the first and last number and the name, singleForm the number and
// the name.
QString EntryProgressText(const CTestQuestion& entry, int& number, const QString& matchingForm,
                          const QString& singleForm);

// Reads the instruction of an instruction entry from the main database: 1, or 7026 after the
// message that it may have been deleted.
int ReadEntryInstruction(CMidMainBankEx* mainDatabase, const CTestQuestion& entry, CInstruction& instruction);

} // namespace chosen_files
