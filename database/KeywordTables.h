#pragma once

#include "database/AdoHelper.h"
#include "model/KeywordPack.h"
#include "model/QuestionParts.h"

#include <QString>
#include <array>

// The keyword tables of an item-bank file: KEYW1 to KEYW8 hold the keyword values of the eight
// categories (columns data<n>, "index" and primary_userid, owner 0 meaning shared), KEYWLABEL the
// eight category labels, row n being the label of category n.
//
// The object works on the connection member of the item-bank database object that owns it, so
// that it always uses the owner's current connection. It keeps one view per category, holding the
// values of the user it was opened for and the shared ones, ordered by text, and the label table.
// A category outside 1..8 uses the view and table of category 1; its label position is taken as
// given (and so is past the last label row).
//
// Results: 1 success; 0 a view or the label table not open, no row with the index, or a database
// error (reported under the operation's name); 2 the text is already in the category (add); 4 a
// position past the last row; other values are the failure of a refused store or delete
// (ado::E_FAIL while another workstation holds the row, ado::DB_E_INTEGRITYVIOLATION for an index
// taken at the same moment), which the access layer reports unless they are one of those two.
class CKeywordTables {
public:
    static constexpr int kCategoryCount = 8;

    // `connection` is the owner's connection member; it is not owned.
    explicit CKeywordTables(AdoConnectionPtr* connection);
    ~CKeywordTables();
    CKeywordTables(const CKeywordTables&) = delete;
    CKeywordTables& operator=(const CKeywordTables&) = delete;

    // Opens the eight category views for the user, then the label table: 9 when a category view
    // fails ("Error opening Keyword%d table."); a label table that fails is reported ("Error
    // opening Keyword Label table.") and the open still gives 1. Views open already stay as they
    // are.
    int Open(int userId);
    // Closes every open view and the label table; 1.
    int Close();

    // Reads the label of the category and the value at the 1-based position of its view (text,
    // index and the defined size of the text column).
    int GetKeywordRecord(int category, int position, CKeyword& keyword);
    // Reads text and index of the value with that index from the whole table.
    int GetKeywordRecordByIndex(int category, int index, CKeyword& keyword);
    // Rewrites the text of the value with that index.
    int UpdateKeywordRecord(int category, int index, const CKeyword& keyword);
    // Deletes the value with that index (one another user has deleted already counts as deleted).
    int DeleteKeywordRecord(int category, int index);
    // Adds the keyword's text as a new shared value with the largest index of the whole table + 1,
    // which it stores in the keyword; 2 (nothing written, index unchanged) when the category has
    // the text already, compared without regard to case.
    int AddKeywordRecord(int category, CKeyword& keyword);
    // Rows of the category view; 0 when it is not open.
    int GetKeywordCount(int category) const;
    int GetKeywordLabelRecord(int category, CKeyword& keyword);
    int UpdateKeywordLabelRecord(int category, const CKeyword& keyword);

private:
    static int CategoryNumber(int category);
    const AdoRecordsetPtr& View(int category) const;
    // Opens the row of the category table with that index into rs: 1, 0 when there is none.
    int SelectByIndex(int category, int index, AdoRecordsetPtr& rs) const;
    // Moves the label table to the category's row: 1, 0 when it is not open, or the move's result.
    int MoveToLabel(int category) const;

    // Runs body; a database error raised inside is reported under the operation's name, drops any
    // edit left pending on the views and gives 0.
    template <typename Body>
    int Guarded(const QString& operation, Body&& body) const;

    CAdoHelper ado_;
    AdoConnectionPtr* connection_; // the owner's member, not owned
    std::array<AdoRecordsetPtr, kCategoryCount> views_;
    AdoRecordsetPtr labels_;
};

// The keyword records of the keywords a question is tagged with (one per category that has one),
// hung on the question as its attachment by CMidItemBankEx::LoadQuestionKeywords.
class CQuestionKeywordList final : public CQuestionAttachment {
public:
    CKeywordArray& Keywords() { return keywords_; }
    const CKeywordArray& Keywords() const { return keywords_; }

private:
    CKeywordArray keywords_;
};
