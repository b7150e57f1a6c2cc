#pragma once

#include "database/AdoError.h"

#include <QString>

// The retry of a write that another workstation gets in the way of (a locked row, or a new id
// that has just been taken): the write is tried again at once, and after 68 failures in a row the
// user is asked whether to go on; Yes allows 68 more tries.
class CConflictRetry {
public:
    static constexpr int kTriesBeforeAsking = 68;

    // `question` is the Yes/No text shown after the 68th failure in a row.
    explicit CConflictRetry(QString question);

    // Counts a failure: true to try again, false when the user has answered No.
    bool Again();

private:
    QString question_;
    int failures_ = 0;
};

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
