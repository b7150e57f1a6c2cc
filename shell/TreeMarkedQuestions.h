#pragma once

class CItemBank;
class CViewTreeItemBank;

// "Selected Questions" of an item-bank listing (printed, previewed or exported): the item bank's
// copy gets a copy of the caret question's objective holding the questions marked beside it, by
// their ids only (the listing fetches their texts). 1, or a cancel status when the caret is on no
// question.
int FillWithMarkedQuestions(const CViewTreeItemBank& tree, CItemBank& copy);
