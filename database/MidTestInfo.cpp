/*
 * Moves a test's INFO row and MISC row between a CTest and the test file's tables. It works either
 * on tables already open in info_ and misc_, or on a file given by path that is opened, read or
 * written, and closed. Every row method first moves its recordset to record 1, the only row these
 * tables are used at, and returns that positioning status when it is not 1. Writers then set
 * columns and commit with UpdateRecord. Layout differences are found at run time from the column
 * count and the presence of a marker column, so the same code reads older files.
 */
#include "database/MidTest.h"
#include "model/PasswordHash.h"
#include "model/Test.h"
#include "platform/DateText.h"

// The information row (INFO) and the header, footer and backup and restore stamps (MISC) of a test
// file, on the open file or on a file given by path.

namespace {

// INFO of the 6.5 layout has more than 18 columns, among them the four further secondary users,
// the font columns and the postback date of the 4.X layout. A table is taken to have a group of
// columns only when it holds its first column too.
bool HasInfoColumns(const CAdoHelper& ado, const AdoRecordsetPtr& rs, int moreThan, const QString& column) {
    // True only when the table has more than moreThan columns and also holds the named first
    // column of the group; 19 columns without secondary2_userid still count as the older layout.
    return ado.GetFieldCount(rs) > moreThan && rs->FieldIndex(column) >= 0;
}

const QString kSecondary2 = QStringLiteral("secondary2_userid");
const QString kPostbackDate = QStringLiteral("DateTimePostback");

// Slot 1 keeps the unnumbered name secondary_userid; slot 3 gives secondary3_userid.
QString SecondaryColumn(int slot) {
    return slot == 1 ? QStringLiteral("secondary_userid") : QStringLiteral("secondary%1_userid").arg(slot);
}

} // namespace

// A Null or absent date comes back as an empty string, not a formatted text; the writers below
// skip an empty printed or postback date.
QString CMidTest::ReadDateText(const AdoRecordsetPtr& rs, const QString& column) const {
    const auto when = ado_->GetFieldDate(rs, column);
    return when ? platform::FormatDateText(*when) : QString();
}

// Runs the steps in list order and returns the first status that is not 1, running no later step;
// 1 only when every step gave 1. With statuses 1, 1, 9 the third step's 9 is returned and nothing
// after it runs.
int CMidTest::RunSteps(std::initializer_list<std::function<int()>> steps) {
    for (const auto& step : steps) {
        const int status = step();
        if (status != 1)
            return status;
    }
    return 1;
}

// --- INFO ------------------------------------------------------------------------------------------

int CMidTest::ReadTestInfo(CTest& test) {
    return Guarded("ReadTestInfo", [&] {
        // A failed positioning returns its status before any field of the test is touched.
        const int status = ado_->ADO_PutCurrentRecordNumber(info_, 1);
        if (status != 1)
            return status;
        const CAdoHelper& ado = *ado_;
        // Each call starts from a fresh empty QString, so a column that yields nothing gives an
        // empty text rather than the previous column's value.
        const auto text = [&](const char* column) {
            QString value;
            ado.GetFieldString(info_, QLatin1String(column), value);
            return value;
        };
        const auto number = [&](const QString& column) { return ado.GetFieldRawLong(info_, column); };
        test.SetName(text("test_name"));
        test.SetDescription(text("test_desc"));
        test.SetQuestionCount(number(QStringLiteral("num_ques")));
        test.SetPrimaryUserId(number(QStringLiteral("primary_userid")));
        test.SetSecondaryUserId(1, number(SecondaryColumn(1)));
        // Without the 6.5 group, slots 2 onward are set to -1 and the fonts get fixed defaults, so
        // a test read from an older file still has every field set.
        const bool layout65 = HasInfoColumns(ado, info_, 18, kSecondary2);
        for (int slot = 2; slot <= kSecondaryUserCount; ++slot)
            test.SetSecondaryUserId(slot, layout65 ? number(SecondaryColumn(slot)) : -1);
        if (layout65) {
            test.SetSameFont(ado.GetFieldBool(info_, QStringLiteral("same_font")) ? 1 : 0);
            test.SetFontType(text("font_type"));
            test.SetFontSize(text("font_size"));
        } else {
            test.SetSameFont(0);
            test.SetFontType(QStringLiteral("No font"));
            test.SetFontSize(QStringLiteral("12"));
        }
        test.SetLastUserId(number(QStringLiteral("last_userid")));
        test.SetPrimaryLoginName(text("primary_loginName"));
        test.SetDateCreated(ReadDateText(info_, QStringLiteral("date_created")));
        test.SetDateModified(ReadDateText(info_, QStringLiteral("date_modified")));
        test.SetDateAccessed(ReadDateText(info_, QStringLiteral("date_accessed")));
        test.SetQuestionsScrambled(ado.GetFieldBool(info_, QStringLiteral("ques_scrambled")) ? 1 : 0);
        test.SetAnswersScrambled(ado.GetFieldBool(info_, QStringLiteral("ans_scrambled")) ? 1 : 0);
        test.SetDatePrinted(ReadDateText(info_, QStringLiteral("date_printed")));
        test.SetSignature(text("signature"));
        test.SetVersionCount(number(QStringLiteral("num_versions")));
        // When the postback column is absent, the test's postback date is left as it was.
        if (HasInfoColumns(ado, info_, 18, kPostbackDate))
            test.SetDatePostback(ReadDateText(info_, kPostbackDate));
        return 1;
    });
}

// Writes the full INFO row of the open file, including the further secondary users and fonts when
// the table has them.
int CMidTest::UpdateTestInfo(const CTest& test) {
    return UpdateTestInfoRecordByTable(test, info_, false);
}

// Writes only the columns an online record takes, plus test_signature; see
// UpdateTestInfoRecordByTable.
int CMidTest::UpdateOnlineTestInfo(const CTest& test) {
    return UpdateTestInfoRecordByTable(test, info_, true);
}

// Writes the test into the first record of rs and commits it; a null rs gives 0 before anything
// else. With online set, slots 2 onward and the font columns are never written, and test_signature
// receives the online signature.
int CMidTest::UpdateTestInfoRecordByTable(const CTest& test, const AdoRecordsetPtr& rs, bool online) {
    return Guarded("UpdateTestInfoRecordByTable", [&] {
        if (!rs)
            return 0;
        const int status = ado_->ADO_PutCurrentRecordNumber(rs, 1);
        if (status != 1)
            return status;
        const CAdoHelper& ado = *ado_;
        ado.SetFieldString(rs, QStringLiteral("test_name"), test.GetName());
        ado.SetFieldString(rs, QStringLiteral("test_desc"), test.GetDescription());
        ado.SetFieldLong(rs, QStringLiteral("num_ques"), test.GetQuestionCount());
        ado.SetFieldLong(rs, QStringLiteral("primary_userid"), test.GetPrimaryUserId());
        ado.SetFieldLong(rs, SecondaryColumn(1), test.GetSecondaryUserId(1));
        // Slots 2 onward and the fonts go only into a table that has the 6.5 group.
        if (!online && HasInfoColumns(ado, rs, 17, kSecondary2)) {
            for (int slot = 2; slot <= kSecondaryUserCount; ++slot)
                ado.SetFieldLong(rs, SecondaryColumn(slot), test.GetSecondaryUserId(slot));
            ado.SetFieldBool(rs, QStringLiteral("same_font"), test.IsSameFont());
            ado.SetFieldString(rs, QStringLiteral("font_type"), test.GetFontType());
            ado.SetFieldString(rs, QStringLiteral("font_size"), test.GetFontSize());
        }
        ado.SetFieldLong(rs, QStringLiteral("last_userid"), test.GetLastUserId());
        ado.SetFieldString(rs, QStringLiteral("primary_loginName"), test.GetPrimaryLoginName());
        ado.SetFieldString(rs, QStringLiteral("date_created"), test.GetDateCreated());
        ado.SetFieldString(rs, QStringLiteral("date_modified"), test.GetDateModified());
        ado.SetFieldString(rs, QStringLiteral("date_accessed"), test.GetDateAccessed());
        // An empty printed date leaves the stored value in place instead of clearing it; the
        // postback date below follows the same rule.
        if (!test.GetDatePrinted().isEmpty())
            ado.SetFieldString(rs, QStringLiteral("date_printed"), test.GetDatePrinted());
        ado.SetFieldString(rs, QStringLiteral("signature"), test.GetSignature());
        if (online)
            ado.SetFieldString(rs, QStringLiteral("test_signature"), test.GetOnlineSignature());
        ado.SetFieldLong(rs, QStringLiteral("num_versions"), test.GetVersionCount());
        ado.SetFieldBool(rs, QStringLiteral("ques_scrambled"), test.AreQuestionsScrambled());
        ado.SetFieldBool(rs, QStringLiteral("ans_scrambled"), test.AreAnswersScrambled());
        if (HasInfoColumns(ado, rs, 18, kPostbackDate) && !test.GetDatePostback().isEmpty())
            ado.SetFieldString(rs, kPostbackDate, test.GetDatePostback());
        // The commit's status is the method's result; the values set above take effect in the file
        // only through it.
        return ado.UpdateRecord(rs, true, QStringLiteral("UpdateTestInfoRecordByTable"));
    });
}

// --- MISC ------------------------------------------------------------------------------------------

int CMidTest::ReadTestHeaderAndFooter(CTest& test) {
    return Guarded("ReadTestHeaderAndFooter", [&] {
        const int status = ado_->ADO_PutCurrentRecordNumber(misc_, 1);
        if (status != 1)
            return status;
        QString text;
        // One buffer serves both columns; the header is handed to the test before the buffer is
        // reused for the footer.
        ado_->GetFieldString(misc_, QStringLiteral("csHeader"), text);
        test.SetHeader(text);
        ado_->GetFieldString(misc_, QStringLiteral("csFooter"), text);
        test.SetFooter(text);
        return 1;
    });
}

int CMidTest::UpdateTestHeaderAndFooter(const CTest& test) {
    return Guarded("UpdateTestHeaderAndFooter", [&] {
        const int status = ado_->ADO_PutCurrentRecordNumber(misc_, 1);
        if (status != 1)
            return status;
        ado_->SetFieldString(misc_, QStringLiteral("csHeader"), test.GetHeader());
        ado_->SetFieldString(misc_, QStringLiteral("csFooter"), test.GetFooter());
        return ado_->UpdateRecord(misc_, true, QStringLiteral("UpdateTestHeaderAndFooter"));
    });
}

int CMidTest::ReadBackupStamp(CTest& test) {
    return Guarded("ReadBackupStamp", [&] {
        const int status = ado_->ADO_PutCurrentRecordNumber(misc_, 1);
        if (status != 1)
            return status;
        QString stored;
        // Whatever text csPassword holds is given to the test unchanged.
        ado_->GetFieldString(misc_, QStringLiteral("csPassword"), stored);
        test.SetBackupPassword(stored);
        test.SetDateLastDuplicated(ReadDateText(misc_, QStringLiteral("csDateLastDuplicated")));
        return 1;
    });
}

int CMidTest::UpdateTestBackupInfo(const CTest& test) {
    return Guarded("UpdateTestBackupInfo", [&] {
        const int status = ado_->ADO_PutCurrentRecordNumber(misc_, 1);
        if (status != 1)
            return status;
        // Without a backup password the stored csPassword is left untouched and only the
        // duplication date is written.
        if (test.HasBackupPassword()) {
            // A record read back from a backup carries the stored hash; it is kept, not hashed again.
            const QString& typed = test.GetBackupPassword();
            const QString stored = password::IsPasswordHash(typed) ? typed : password::HashPassword(typed);
            // An empty hash stops the write with 0 before any column is set, so neither the
            // password nor the date changes.
            if (stored.isEmpty())
                return 0;
            ado_->SetFieldString(misc_, QStringLiteral("csPassword"), stored);
        }
        ado_->SetFieldString(misc_, QStringLiteral("csDateLastDuplicated"), test.GetDateLastDuplicated());
        return ado_->UpdateRecord(misc_, true, QStringLiteral("UpdateTestBackupInfo"));
    });
}

int CMidTest::ReadRestoreStamp(CTest& test) {
    return Guarded("ReadRestoreStamp", [&] {
        const int status = ado_->ADO_PutCurrentRecordNumber(misc_, 1);
        if (status != 1)
            return status;
        // Only the last-added date is read; the password belongs to the backup stamp.
        test.SetDateLastAdded(ReadDateText(misc_, QStringLiteral("csDateLastAdded")));
        return 1;
    });
}

int CMidTest::UpdateRestoreInfoRecord(const CTest& test) {
    return Guarded("UpdateRestoreInfoRecord", [&] {
        const int status = ado_->ADO_PutCurrentRecordNumber(misc_, 1);
        if (status != 1)
            return status;
        ado_->SetFieldString(misc_, QStringLiteral("csDateLastAdded"), test.GetDateLastAdded());
        return ado_->UpdateRecord(misc_, true, QStringLiteral("UpdateRestoreInfoRecord"));
    });
}

// --- Files given by path ---------------------------------------------------------------------------

int CMidTest::ReadTestInfoFromFile(const QString& path, CTest& test) {
    // An empty path returns kEmptyPath without opening anything.
    if (path.isEmpty())
        return kEmptyPath;
    // The connection must open before either table, and both tables before the reads. The reads
    // fill the test from INFO, the backup stamp, the restore stamp, then header and footer, after
    // which the tables and the connection are closed. A failing step returns its status and the
    // remaining steps do not run.
    return RunSteps({[&] { return OpenTestConnection(path); }, [&] { return OpenInfoTable(); },
                     [&] { return OpenMiscTable(); }, [&] { return ReadTestInfo(test); },
                     [&] { return ReadBackupStamp(test); }, [&] { return ReadRestoreStamp(test); },
                     [&] { return ReadTestHeaderAndFooter(test); }, [&] { return ado_->CloseTable(info_); },
                     [&] { return ado_->CloseTable(misc_); },
                     [&] { return ado_->CloseConnection(connection_); }});
}

int CMidTest::SaveTestInfoToFile(const QString& path, const CTest& test, bool backup) {
    if (path.isEmpty())
        return kEmptyPath;
    // The backup flag picks which stamp goes into MISC after the INFO row, header and footer are
    // written.
    return RunSteps({[&] { return OpenTestConnection(path); }, [&] { return OpenInfoTable(); },
                     [&] { return OpenMiscTable(); }, [&] { return UpdateTestInfo(test); },
                     [&] { return UpdateTestHeaderAndFooter(test); },
                     [&] { return backup ? WriteBackupStamp(test) : WriteRestoreStamp(test); },
                     [&] { return ado_->CloseTable(info_); }, [&] { return ado_->CloseTable(misc_); },
                     [&] { return ado_->CloseConnection(connection_); }});
}

int CMidTest::SaveBackupStampToFile(const QString& path, const CTest& test, bool backup) {
    if (path.isEmpty())
        return kEmptyPath;
    // Opens only MISC, since saving just a stamp does not touch INFO.
    return RunSteps({[&] { return OpenTestConnection(path); }, [&] { return OpenMiscTable(); },
                     [&] { return backup ? WriteBackupStamp(test) : WriteRestoreStamp(test); },
                     [&] { return ado_->CloseTable(misc_); },
                     [&] { return ado_->CloseConnection(connection_); }});
}
