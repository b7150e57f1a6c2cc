#pragma once

#include "database/AdoConnection.h"
#include "database/AdoError.h"

#include <QString>

// The retry of a write that another workstation gets in the way of (a locked row, or a new id
// that has just been taken): the write is tried again at once, and after 68 failures in a row the
// user is asked whether to go on; Yes allows 68 more tries.
//
// A write inside a transaction of the caller's (a batch of question writes, CQuestionBatch) runs
// while this workstation holds the file's write lock: a lock conflict there cannot be waited out,
// and no question may wait for the user while every other workstation waits for the lock. Such a
// retry is made with lockHeld set: it gives up at the first failure without asking, and the
// conflict goes up to the owner of the transaction, which rolls back and reports after the lock
// is gone.
class CConflictRetry {
public:
    static constexpr int kTriesBeforeAsking = 68;

    // `question` is the Yes/No text shown after the 68th failure in a row.
    explicit CConflictRetry(QString question, bool lockHeld = false);

    // Counts a failure: true to try again, false when the user has answered No (at once when the
    // lock is held).
    bool Again();

private:
    QString question_;
    bool lockHeld_;
    int failures_ = 0;
};

// True while a transaction of the connection is open, that is while this workstation holds the
// file's write lock.
inline bool HoldsWriteLock(const AdoConnectionPtr& connection) {
    return connection && connection->IsOpen() && connection->TransactionLevel() > 0;
}

// Stores a new row under the next id of a counter: `last` (the last id handed out) + 1. While no
// id is recorded (last is -1), and after an id was found taken by another workstation, the
// largest id in use counts as well (readLargest(int&) -> status). add(id) -> status stores the row;
// a duplicate-key result takes a fresh id and tries again as `retry` allows. On success `last` is
// the id stored. The result is that of the last call that ran.
template <typename ReadLargest, typename Add>
int AddUnderNextId(int& last, CConflictRetry& retry, ReadLargest&& readLargest, Add&& add) {
    bool taken = false;
    for (;;) {
        if (last == -1 || taken) {
            int largest = 0;
            const int status = readLargest(largest);
            if (status != 1)
                return status;
            last = last > largest ? last : largest;
        }
        const int status = add(++last);
        if (status != ado::DB_E_INTEGRITYVIOLATION || !retry.Again())
            return status;
        taken = true;
    }
}
