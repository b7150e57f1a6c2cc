#pragma once

class CTest;

// What a test with generated versions refuses. Every version keeps, per entry, a position and an
// arrangement of answers; an entry added, removed or moved would leave the versions pointing at
// places that no longer hold what was printed. So while the test has versions its entries stay as
// they are until the owner undoes the generation (Tools > Generate Test Versions, Undo Generated).
//
// The item-bank tree's Add Selected Question To Test (and the Insert key), Quick Pick and the drop
// on the test question list, and the list's own insertions, all ask TakesNewEntries; moving rows
// asks the list's CanDragRows; deleting rows names the refusal in a message (kUngenerateFirst).
namespace test_edits {

inline constexpr const char* kUngenerateFirst =
    "Test must be ungenerated to delete test question.\nSelect Tools, Generate Test Versions..., and "
    "Undo Generated.";

// Entries may be put into the test: it is open, it has no generated versions, and the logged-in
// user is its primary owner.
bool TakesNewEntries(const CTest* test);

} // namespace test_edits
