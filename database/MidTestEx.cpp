/*
 * Loads, saves, adds and stamps whole tests in an open test file, and upgrades the schema of
 * closed files. Loads read the header, footer, INFO and stamps first, and read entries only after
 * that. A guarded load reads them only when the stored entry count matches. Saves stamp the
 * record's dates and then write INFO with a retry on conflicts. Writes that touch several entries
 * run inside RunInTransaction, so a failure leaves the file as it was.
 */
#include "database/MidTestEx.h"

#include "database/FieldDefinition.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "platform/DateText.h"
#include "platform/Services.h"

#include <memory>

// Loading, saving and stamping whole tests.

int CMidTestEx::LoadTestInfo(CTest& test) {
    if (!test.IsOpen())
        return kInfoNotLoaded;
    // The steps run in order: header and footer, INFO, backup stamp, restore stamp. The item count
    // is set only when all four return 1.
    const int status =
        RunSteps({[&] { return ReadTestHeaderAndFooter(test); }, [&] { return ReadTestInfo(test); },
                  [&] { return ReadBackupStamp(test); }, [&] { return ReadRestoreStamp(test); }});
    if (status != 1)
        return status;
    test.SetItemCount(GetTestEntryCount(false));
    return 1;
}

int CMidTestEx::LoadTestQuestions(CTest& test) {
    if (!test.IsOpen())
        return kEntriesNotLoaded;
    int row = 1;
    for (int i = 0; i < test.GetQuestionCount(); ++i) {
        auto entry = std::make_unique<CTestQuestion>();
        const int status = ReadTestQuestionAtRow(row, *entry);
        if (status != 1)
            return status;
        // Each entry is added only after its read succeeded; a failed read returns at once and
        // keeps the entries added before it.
        test.GetTestQuestions().Add(std::move(entry), -1);
    }
    return 1;
}

int CMidTestEx::LoadTestWithCountCheck(CTest& test) {
    const int status = LoadTestInfo(test);
    if (status != 1)
        return status;
    // GetQuestionCount comes from the INFO just loaded. When it disagrees with the stored count,
    // no entries are read.
    if (test.GetQuestionCount() == GetStoredEntryCount())
        return LoadTestQuestions(test);
    platform::Prompt().Ok(
        QStringLiteral("The test question count does not agree\nwith the number of questions in "
                       "the test.\nThe test \"%1\" may be corrupted.\nPlease try again or "
                       "recreate the test.")
            .arg(test.GetName()));
    return kStoredCountDiffers;
}

int CMidTestEx::SaveTestInfo(CTest& test, int dateMask) {
    if (!test.IsOpen())
        return kInfoNotSaved;
    // The dates are stamped on the record first, so the header and INFO writes below carry the new
    // values.
    test.StampDates(dateMask);
    const int status = UpdateTestHeaderAndFooter(test);
    if (status != 1)
        return status;
    return UpdateTestInfoWithRetry(test);
}

int CMidTestEx::UpdateTestInfoWithRetry(const CTest& test) {
    for (int tries = 1;; ++tries) {
        const int status = UpdateTestInfo(test);
        // Only ado::E_FAIL, a lock conflict, is tried again; success and every other code return
        // at once.
        if (status != ado::E_FAIL)
            return status;
        if (tries == kRetryTries) {
            const int answer = platform::Prompt().YesNo(
                QStringLiteral(
                    "A conflict has occurred while updating the test\n\"%1\".\nThis occurs when two or "
                    "more users try to update the\nsame test at the same time.\nDo you want to retry?")
                    .arg(test.GetName()));
            if (answer != platform::IDYES)
                return ado::E_FAIL;
            // A Yes resets the counter so the loop's increment starts a fresh round of kRetryTries
            // tries.
            tries = 0;
        }
    }
}

int CMidTestEx::SaveTestVersionPositions(const CTest& test) {
    if (!test.IsOpen())
        return kEntriesNotSaved;
    const CTestQuestionList& entries = test.GetTestQuestions();
    for (int i = 0; i < entries.GetSize(); ++i) {
        const int status = UpdateTestQuestionRecordOnPosition(*entries.GetAt(i));
        if (status != 1)
            return status;
    }
    return 1;
}

int CMidTestEx::SaveGeneratedVersions(CTest& test, int dateMask) {
    if (!test.IsOpen())
        return kEntriesNotSaved;
    // SaveTestInfo runs inside the same transaction, including its retry prompt, so the versions
    // and INFO are kept or undone together.
    return RunInTransaction([&] {
        const int status = SaveTestVersionPositions(test);
        if (status != 1)
            return status;
        return SaveTestInfo(test, dateMask);
    });
}

int CMidTestEx::SaveTestQuestions(const CTest& test) {
    if (!test.IsOpen())
        return kEntriesNotSaved;
    // All entries in one transaction: the file is synced once, not once per entry, and a failure
    // leaves every entry as it was.
    return RunInTransaction([&] {
        const CTestQuestionList& entries = test.GetTestQuestions();
        for (int i = 0; i < entries.GetSize(); ++i) {
            const int status = UpdateTestQuestionRecord(*entries.GetAt(i));
            if (status != 1)
                return status;
        }
        return 1;
    });
}

int CMidTestEx::AddAllTestQuestions(CTest& test) {
    if (!test.IsOpen())
        return kEntriesNotSaved;
    // This add runs without a transaction. A failure leaves the earlier entries added and the item
    // count not updated.
    const CTestQuestionList& entries = test.GetTestQuestions();
    for (int i = 0; i < entries.GetSize(); ++i) {
        const int status = AddTestQuestion(*entries.GetAt(i));
        if (status != 1)
            return status;
    }
    test.SetItemCount(GetTestEntryCount(false));
    return 1;
}

// --- imported tests ---
int CMidTestEx::SaveImportedTest(CTest& test) {
    if (!test.IsOpen())
        return kEntriesNotSaved;
    // Records which step failed, because the transaction's own result does not say.
    int failed = 1;
    const int status = RunInTransaction([&] {
        if (UpdateTestInfoWithRetry(test) != 1)
            return failed = kInfoNotSaved;
        if (AddAllTestQuestions(test) != 1)
            return failed = kEntriesNotSaved;
        return 1;
    });
    // The result is 1 on success, or the failed step's code. When the transaction fails after both
    // steps returned 1, the result is kEntriesNotSaved. For example, an INFO write failure gives
    // kInfoNotSaved, whatever code UpdateTestInfoWithRetry returned.
    return status == 1 ? 1 : failed != 1 ? failed : kEntriesNotSaved;
}
// --- end of imported tests ---

int CMidTestEx::StampTestDates(const CTest& test, int dateMask) {
    // A user without primary access gets 1 and nothing is written.
    if (!test.IsPrimaryAccess())
        return 1;
    const struct {
        int bit;
        const char* column;
        const QString& date;
    } dates[] = {
        {CTest::kDateAccessed, "date_accessed", test.GetDateAccessed()},
        {CTest::kDateModified, "date_modified", test.GetDateModified()},
        {CTest::kDatePrinted, "date_printed", test.GetDatePrinted()},
        {CTest::kDatePostback, "DateTimePostback", test.GetDatePostback()},
        {CTest::kDateCreated, "date_created", test.GetDateCreated()},
    };
    QStringList items;
    QVariantList values;
    for (const auto& date : dates) {
        if (!(dateMask & date.bit))
            continue;
        // ParseDateText returns an empty result for an empty or unreadable date, which is stored
        // as a null QVariant.
        values << [&]() -> QVariant {
            // Date columns hold ISO text; an empty or unreadable date stores Null.
            const auto when = platform::ParseDateText(date.date);
            return when ? QVariant(platform::ToIsoText(*when)) : QVariant();
        }();
        // The placeholder number is the count of values so far, so the first date chosen is ?1.
        // For example, a mask of modified and printed gives " date_modified = ?1, date_printed =
        // ?2".
        items << QStringLiteral(" %1 = ?%2").arg(QLatin1String(date.column)).arg(values.size());
    }
    // With no mask bit set there is nothing to update, and no SQL is run.
    if (items.isEmpty())
        return 1;
    return Ado().ExecuteSQL(Connection(), QStringLiteral("UPDATE INFO SET") + items.join(u',') + u';',
                            values);
}

// --- Schema upgrades -------------------------------------------------------------------------------

int CMidTestEx::Upgrade4X(const QString& path) {
    const QString fieldsFailed = QStringLiteral("4.X Upgrade - Error adding new fields to database table.");
    static const CFieldDefinitionArray::Row kInfoFields[] = {{"DateTimePostback", ado::adDate, 0}};
    // csPassword holds the salted hash of a backup password.
    static const CFieldDefinitionArray::Row kMiscFields[] = {
        {"csHeader", ado::adVarWChar, 40},    {"csFooter", ado::adVarWChar, 40},
        {"csPassword", ado::adVarWChar, 128}, {"csDateLastDuplicated", ado::adDate, 0},
        {"csDateLastAdded", ado::adDate, 0},  {"uReserved1", ado::adInteger, 0},
        {"csReserved1", ado::adVarWChar, 20},
    };
    // A failure to add the fields only shows a message; the upgrade goes on and returns the status
    // of the blank MISC record.
    return Guarded("Upgrade4X", [&] {
        if (Ado().AddNewFieldToTable(path, QStringLiteral("INFO"), false,
                                     CFieldDefinitionArray(kInfoFields)) != 1)
            platform::Prompt().Ok(fieldsFailed);
        if (Ado().AddNewFieldToTable(path, QStringLiteral("MISC"), true,
                                     CFieldDefinitionArray(kMiscFields)) != 1)
            platform::Prompt().Ok(fieldsFailed);
        const int status = Ado().AddNewBlankRecordToTable(path, QStringLiteral("MISC"), 0);
        if (status != 1)
            platform::Prompt().Ok(
                QStringLiteral("4.X Upgrade - Error adding a new blank record to database table."));
        return status;
    });
}

int CMidTestEx::Upgrade65AddInfoFields(const QString& path) {
    static const CFieldDefinitionArray::Row kInfoFields[] = {
        {"same_font", ado::adBoolean, 0},         {"font_type", ado::adVarWChar, 50},
        {"font_size", ado::adVarWChar, 2},        {"secondary2_userid", ado::adInteger, 0},
        {"secondary3_userid", ado::adInteger, 0}, {"secondary4_userid", ado::adInteger, 0},
        {"secondary5_userid", ado::adInteger, 0},
    };
    return Guarded("Upgrade65AddInfoFields", [&] {
        if (Ado().AddNewFieldToTable(path, QStringLiteral("INFO"), false,
                                     CFieldDefinitionArray(kInfoFields)) != 1)
            platform::Prompt().Ok(QStringLiteral("6.5 Upgrade - Error adding new fields to database table."));
        // Sets the secondary user columns from slot 2 up to kSecondaryUserCount to -1 in every
        // INFO row. The first failure stops the loop with a message.
        for (int slot = 2; slot <= kSecondaryUserCount; ++slot) {
            const QString column = QStringLiteral("secondary%1_userid").arg(slot);
            const int status = Ado().UpdateAllFieldDataInFile(path, QStringLiteral("INFO"), column, -1);
            if (status != 1) {
                platform::Prompt().Ok(
                    QStringLiteral("6.5 Upgrade - Error setting the field \"%1\" of database table \"INFO\".")
                        .arg(column));
                return status;
            }
        }
        return 1;
    });
}
