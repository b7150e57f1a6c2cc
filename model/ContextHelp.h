#pragma once

#include <vector>

// The help context number of each control of the program's dialogs, for F1 and the question-mark
// button: one table per dialog (by its resource id), a list of {control id, help id} pairs ended
// by a pair whose control id is 0.
struct ContextHelpPair {
    int controlId;
    int helpId;
};

// The dialog's pair list, ended by {0, 0}; null for a dialog without a table.
const ContextHelpPair* ContextHelpTable(int dialogId);

// The help id of the first pair of the dialog's list with that control id; 0 when the dialog has
// no table, the control is not listed, or the control id is 0.
int GetContextHelpId(int dialogId, int controlId);

// The dialog's main help id: that of its OK button (control 1), else that of its first pair; 0 for
// a dialog without a table. F1 on a control the table does not list opens this topic.
int GetDialogHelpId(int dialogId);

// The dialog ids that have a table, in table order.
std::vector<int> ContextHelpDialogs();
