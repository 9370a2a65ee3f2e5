// Bytes on the wire: little-endian whole numbers written and read at explicit widths,
// so a message means the same on every machine. The reader never reads past its end;
// a read that would sets it failed and yields 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Writes a u16 as its low byte then its high byte, and a u32 as its low u16 then its high u16:
// u32(0x12345678) appends 78 56 34 12.
class ByteWriter {
  public:
    void u8(std::uint8_t value) { bytes_ += static_cast<char>(value); }
    void u16(std::uint16_t value)
    {
        u8(static_cast<std::uint8_t>(value));
        u8(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value)
    {
        u16(static_cast<std::uint16_t>(value));
        u16(static_cast<std::uint16_t>(value >> 16));
    }
    // Written as its two's-complement bit pattern: -1 becomes FF FF FF FF, and i32() reads it back
    // as -1.
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void raw(std::string_view bytes) { bytes_.append(bytes); }
    // The bytes go out as they are, with no length in front, so the reader must know the count.
    template <std::size_t size> void raw(const std::array<unsigned char, size>& bytes)
    {
        bytes_.append(reinterpret_cast<const char*>(bytes.data()), size);
    }

    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    std::uint8_t u8()
    {
        if (!has(1)) {
            return 0;
        }
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    std::uint16_t u16()
    {
        // The low byte is read in its own statement because the order of two u8() calls inside one
        // expression is not fixed.
        const std::uint16_t low = u8();
        return static_cast<std::uint16_t>(low | (u8() << 8));
    }
    std::uint32_t u32()
    {
        const std::uint32_t low = u16();
        return low | (static_cast<std::uint32_t>(u16()) << 16);
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::string_view raw(std::size_t count)
    {
        if (!has(count)) {
            // On a short read nothing is taken and the position stays where it was.
            return {};
        }
        const std::string_view taken = bytes_.substr(at_, count);
        at_ += count;
        return taken;
    }
    template <std::size_t size> std::array<unsigned char, size> raw()
    {
        // Zero-filled first, so a failed read yields all zero bytes.
        std::array<unsigned char, size> bytes{};
        const std::string_view taken = raw(size);
        for (std::size_t i = 0; i < taken.size(); ++i) {
            bytes[i] = static_cast<unsigned char>(taken[i]);
        }
        return bytes;
    }

    bool failed() const { return failed_; }
    // Everything read, and nothing read past the end.
    bool atEnd() const { return !failed_ && at_ == bytes_.size(); }

  private:
    bool has(std::size_t count)
    {
        // at_ never passes the size, so the subtraction cannot wrap; once failed, every later read
        // fails, so one failed() check after a run of reads is enough.
        if (failed_ || bytes_.size() - at_ < count) {
            failed_ = true;
            return false;
        }
        return true;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};
