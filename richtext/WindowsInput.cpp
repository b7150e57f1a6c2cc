/*
 * Translates Qt mouse buttons, modifiers and keys into the flag words and virtual-key codes of
 * Windows mouse and key messages. VirtualKey maps letters, digits and function keys by arithmetic
 * and all other keys through a small table. KeyFlags uses the same table to decide the
 * extended-key bit.
 */
#include "richtext/WindowsInput.h"

namespace richtext {
namespace {

// These are the bits of the key-flag word: extended key (bit 8), previous key state (bit 14) and
// transition state (bit 15).
constexpr unsigned kExtendedKey = 0x0100;
constexpr unsigned kPreviouslyDown = 0x4000;
constexpr unsigned kReleased = 0x8000;

struct KeyCode {
    int qtKey;
    unsigned virtualKey;
    // Set for the navigation-block keys; they set bit 8 only when the keypad modifier is absent.
    bool extended; // outside the keypad
};

// The lookup is linear. Tab and Backtab share one code, and so do Return and Enter.
constexpr KeyCode kKeys[] = {
    {Qt::Key_Backspace, kVirtualKeyBack, false},
    {Qt::Key_Tab, kVirtualKeyTab, false},
    {Qt::Key_Backtab, kVirtualKeyTab, false},
    {Qt::Key_Return, kVirtualKeyReturn, false},
    {Qt::Key_Enter, kVirtualKeyReturn, false},
    {Qt::Key_Shift, kVirtualKeyShift, false},
    {Qt::Key_Control, kVirtualKeyControl, false},
    {Qt::Key_Alt, kVirtualKeyMenu, false},
    {Qt::Key_Pause, 0x13, false},
    {Qt::Key_CapsLock, 0x14, false},
    {Qt::Key_Escape, kVirtualKeyEscape, false},
    {Qt::Key_Space, kVirtualKeySpace, false},
    {Qt::Key_PageUp, 0x21, true},
    {Qt::Key_PageDown, 0x22, true},
    {Qt::Key_End, 0x23, true},
    {Qt::Key_Home, 0x24, true},
    {Qt::Key_Left, 0x25, true},
    {Qt::Key_Up, 0x26, true},
    {Qt::Key_Right, 0x27, true},
    {Qt::Key_Down, 0x28, true},
    {Qt::Key_Insert, 0x2D, true},
    {Qt::Key_Delete, kVirtualKeyDelete, true},
};

// The table's entry of a Qt key; null for a key it does not hold.
const KeyCode* FindKey(int qtKey) {
    for (const KeyCode& key : kKeys)
        if (key.qtKey == qtKey)
            return &key;
    return nullptr;
}

} // namespace

unsigned MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    unsigned flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= kMouseLeftButton;
    if (buttons & Qt::RightButton)
        flags |= kMouseRightButton;
    if (buttons & Qt::MiddleButton)
        flags |= kMouseMiddleButton;
    if (modifiers & Qt::ShiftModifier)
        flags |= kMouseShift;
    if (modifiers & Qt::ControlModifier)
        flags |= kMouseControl;
    return flags;
}

unsigned VirtualKey(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<unsigned>(qtKey); // the same codes as upper-case ASCII
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return kVirtualKeyF1 + static_cast<unsigned>(qtKey - Qt::Key_F1);
    const KeyCode* key = FindKey(qtKey);
    return key ? key->virtualKey : 0;
}

unsigned KeyFlags(quint32 scanCode, int qtKey, Qt::KeyboardModifiers modifiers, bool repeat, bool release) {
    // Only the low 8 bits of the scan code are kept.
    unsigned flags = scanCode & 0xFF;
    const bool keypad = (modifiers & Qt::KeypadModifier) != 0;
    // An arrow or editing-block key that arrives with KeypadModifier set comes from the keypad and
    // gets no extended bit.
    if (const KeyCode* key = FindKey(qtKey); key && key->extended && !keypad)
        flags |= kExtendedKey;
    // Keypad Enter works the other way round: Enter is not extended in the table, but it is
    // extended when the keypad modifier is set.
    if (qtKey == Qt::Key_Enter && keypad)
        flags |= kExtendedKey;
    // A release always counts as previously down. For example, releasing a non-extended key with
    // scan code 0x1E gives 0x1E | 0x4000 | 0x8000 = 0xC01E.
    if (repeat || release)
        flags |= kPreviouslyDown;
    if (release)
        flags |= kReleased;
    return flags;
}

} // namespace richtext
