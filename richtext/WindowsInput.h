#pragma once

#include <Qt>
#include <QtGlobal>

// The mouse and key arguments the rich-text control's listeners receive, in the form of the
// Windows messages they stand for, made from Qt's events.
namespace richtext {

// Mouse-key flags (MK_*) of a mouse message: the buttons and modifier keys held.
inline constexpr unsigned kMouseLeftButton = 0x0001;
inline constexpr unsigned kMouseRightButton = 0x0002;
inline constexpr unsigned kMouseShift = 0x0004;
inline constexpr unsigned kMouseControl = 0x0008;
inline constexpr unsigned kMouseMiddleButton = 0x0010;

unsigned MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// Virtual-key codes the editors look at.
inline constexpr unsigned kVirtualKeyBack = 0x08;
inline constexpr unsigned kVirtualKeyTab = 0x09;
inline constexpr unsigned kVirtualKeyReturn = 0x0D;
inline constexpr unsigned kVirtualKeyShift = 0x10;
inline constexpr unsigned kVirtualKeyControl = 0x11;
inline constexpr unsigned kVirtualKeyMenu = 0x12;
inline constexpr unsigned kVirtualKeyEscape = 0x1B;
inline constexpr unsigned kVirtualKeySpace = 0x20;
inline constexpr unsigned kVirtualKeyDelete = 0x2E;
inline constexpr unsigned kVirtualKeyF1 = 0x70;

// The virtual-key code of a Qt key: letters and digits as their upper-case character, the keys of
// the editing block, the arrows, function keys F1 to F24 and the modifiers; 0 for any other key.
unsigned VirtualKey(int qtKey);

// Key flags of a key message (the high word of its lParam): the scan code in bits 0-7, bit 8 for a
// key of the extended block (arrows and the editing block outside the keypad, keypad Enter), bit 14
// when the key was already down (a repeat, and always for a release), bit 15 for a release.
unsigned KeyFlags(quint32 scanCode, int qtKey, Qt::KeyboardModifiers modifiers, bool repeat, bool release);

} // namespace richtext
