// Whatever a clipboard holds, the reading of a paste keeps its bounds: two
// columns at most, a series' worth of values each, none kept longer than a
// number may be by more than one character and any longer one refused, none
// that goes in holding a separator, a blank at an end or a character nobody
// sees; every kept value is counted; the UTF-8 is well formed.
#include "calc/Inputs.h"
#include "calc/PastedText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t kKept = 10;

[[noreturn]] void Fail(const char *what, const std::string &value)
{
    std::fprintf(stderr, "pasted text: %s: \"%s\"\n", what, value.c_str());
    std::abort();
}

// The code points of well-formed UTF-8; false when it is not.
bool Decode(const std::string &text, std::u32string &out)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80             ? 1
                                   : (lead & 0xE0) == 0xC0 ? 2
                                   : (lead & 0xF0) == 0xE0 ? 3
                                   : (lead & 0xF8) == 0xF0 ? 4
                                                           : 0;
        if (length == 0 || i + length > text.size())
            return false;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(c);
        i += length;
    }
    return true;
}

bool Forbidden(char32_t c)
{
    return c == U'\t' || c == U';' || c == U'\n' || c == U'\r' || c < 0x20 || c == 0x7F ||
           c == 0x200F || c == 0x200E || c == 0x061C || c == 0xFEFF ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           (c >= 0xFF10 && c <= 0xFF19);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The bytes as UTF-16 code units, as the clipboard gives text, with
    // unpaired surrogates and all.
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    const PastedText read = ReadPastedText(text, kKept);

    if (read.Columns.size() > 2 || read.Columns.size() != read.Counts.size())
        Fail("columns", "");
    if ((read.ColumnCount == 0) != read.Columns.empty() || read.ColumnCount < read.Columns.size())
        Fail("column count", "");
    for (std::size_t c = 0; c < read.Columns.size(); ++c) {
        if (read.Columns[c].size() > kKept || read.Columns[c].size() > read.Counts[c])
            Fail("values kept", "");
        if (read.Columns[c].size() < std::min(kKept, read.Counts[c]) && !read.TooLong)
            Fail("values lost", "");
        for (const std::string &value : read.Columns[c]) {
            std::u32string chars;
            if (!Decode(value, chars))
                Fail("UTF-8", value);
            // Lengths in UTF-16 units, as the edit counts them.
            std::size_t units = 0;
            for (const char32_t ch : chars)
                units += ch >= 0x10000 ? 2 : 1;
            if (units > static_cast<std::size_t>(kLongestNumber) + 2)
                Fail("kept longer than a number may be", value);
            // Cut where it was kept: refused, whatever its end.
            if (units > static_cast<std::size_t>(kLongestNumber)) {
                if (!read.TooLong)
                    Fail("longer than a number may be, not refused", value);
                continue;
            }
            if (!chars.empty() && (chars.front() == U' ' || chars.back() == U' '))
                Fail("a blank at an end", value);
            for (const char32_t ch : chars) {
                if (Forbidden(ch))
                    Fail("a separator or a character nobody sees", value);
            }
        }
    }
    std::u32string header;
    if (!Decode(read.Header, header))
        Fail("UTF-8 of the header", read.Header);
    return 0;
}
