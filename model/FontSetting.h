#pragma once

#include <QString>
#include <cstdint>

// A text format: style bits, face, size in points and the Windows character-set number (kept as
// the stored integer).
class CFontSetting {
public:
    // Style bits. Bit n stands for the formatting command 701 + n (the toolbar button and format-menu
    // item that switches it), so the editors check a button or menu item by the bit of its command.
    // Bits 6 to 9 belong to commands that are no style (Zoom In, Insert Multimedia File, Insert
    // Symbol, Question Lock) and are never set.
    static constexpr int kFirstStyleCommand = 701;
    static constexpr int kBold = 0;         // 701 Bold
    static constexpr int kItalic = 1;       // 702 Italic
    static constexpr int kUnderline = 2;    // 703 Underline
    static constexpr int kAlignLeft = 3;    // 704 Align Left
    static constexpr int kAlignCenter = 4;  // 705 Align Center
    static constexpr int kAlignRight = 5;   // 706 Align Right
    static constexpr int kSuperscript = 10; // 711 Superscript
    static constexpr int kSubscript = 11;   // 712 Subscript

    // The command of style bit n, and the style bit of a formatting command.
    static constexpr int CommandOfStyleBit(int bit) { return kFirstStyleCommand + bit; }
    static constexpr int StyleBitOfCommand(int command) { return command - kFirstStyleCommand; }

    std::int32_t GetStyle() const { return style_; }
    void SetStyle(std::int32_t style) { style_ = style; }
    // 1 when style bit n (0..31) is set, else 0.
    int IsStyleSet(int bit) const;
    void SetStyleBit(int bit, bool on);
    void ClearStyle() { style_ = 0; }

    const QString& GetFaceName() const { return faceName_; }
    void SetFaceName(const QString& face) { faceName_ = face; }
    float GetSize() const { return size_; }
    void SetSize(float points) { size_ = points; }
    std::int16_t GetCharsetWord() const { return charset_; }
    void SetCharset(std::int16_t charset) { charset_ = charset; }
    // The character set proper: the low byte.
    std::uint8_t GetCharset() const { return static_cast<std::uint8_t>(charset_ & 0xff); }

private:
    std::int32_t style_ = 0;
    QString faceName_;
    float size_ = 0.0f;
    std::int16_t charset_ = 0;
};
