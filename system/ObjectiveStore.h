#pragma once

#include <QString>
#include <memory>

class CBankSystem;
class CItemBank;
class CObjective;

// What the item-bank tree does around the Objective Information dialog, apart from its tree items:
// opening the item bank and reading its objectives before the dialog, and after OK storing a new or
// changed objective in the item-bank file, the item bank's rows, and the refreshed objective list.
// Every failure is reported here with its message and its status returned.
class CObjectiveStore {
public:
    static constexpr int kNameAlreadyUsed = 2000;

    inline static const QString kOpenFailedMessage =
        QStringLiteral("Error opening item bank for editing objective.");
    inline static const QString kReadFailedMessage =
        QStringLiteral("Error retrieving existing objective from itembank.");
    inline static const QString kNotOpenMessage =
        QStringLiteral("The target item bank is not opened. (Internal Logic error)");
    inline static const QString kNameUsedMessage = QStringLiteral("objective name is already used.");
    inline static const QString kAddFailedMessage =
        QStringLiteral("Error adding objective to item bank database.");
    inline static const QString kMainRowFailedMessage =
        QStringLiteral("Error updating item bank information to main database.");
    inline static const QString kInfoRowFailedMessage =
        QStringLiteral("Error updating the item bank information to an item bank database.");
    inline static const QString kUpdateFailedMessage =
        QStringLiteral("Error updating objective information to itembank.");
    inline static const QString kRefreshFailedMessage = QStringLiteral("Error refreshing objective list.");

    explicit CObjectiveStore(CBankSystem& system) : system_(system) {}

    // Opens the item bank in the data system and, with readObjectives (the tree has not listed them
    // yet), reads its objectives.
    int Prepare(CItemBank& itemBank, bool readObjectives);

    // A new objective, named and described in the dialog: refused when another objective of the
    // item bank has the name (2000); otherwise its row is added, it joins the item bank's objective
    // list (added points at it there), the item bank counts it, and its last-accessed and
    // last-modified dates are stamped and written into its main-database and information rows.
    // On failure the objective is dropped.
    int AddNew(CItemBank& itemBank, std::unique_ptr<CObjective> objective, CObjective** added);
    // A changed objective's row, found by its id.
    int Update(CItemBank& itemBank, const CObjective& objective);
    // Re-reads the item bank's objective list from its file; the objectives get the item bank's
    // access state.
    int RefreshList(CItemBank& itemBank);

private:
    // The open item bank's database object; null after the internal-logic message.
    class CMidItemBankEx* Database(const CItemBank& itemBank) const;

    CBankSystem& system_;
};
