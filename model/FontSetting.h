#pragma once

#include <QString>
#include <cstdint>

// A text format: style bits, face, size in points and the Windows character-set number (kept as
// the stored integer).
class CFontSetting {
public:
    // Style bits.
    static constexpr int kBold = 0;
    static constexpr int kItalic = 1;
    static constexpr int kUnderline = 2;
    static constexpr int kAlignLeft = 3;
    static constexpr int kAlignRight = 4;
    static constexpr int kAlignCenter = 5;
    static constexpr int kSuperscript = 10;
    static constexpr int kSubscript = 11;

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
