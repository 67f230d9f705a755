// Checks every code and value of ConvertInput against an oracle built another
// way: the grammar as regular expressions over the characters of the text, the
// value from strtod in the "C" locale.
#include "calc/ConvertInput.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <regex>
#include <string>
#include <vector>

namespace {

// Long enough for texts of thousands of digits, which the regular
// expressions only see compressed (below).
constexpr std::size_t kMaxInput = 8192;

// One char per character of the text: ASCII as it is, every other code point
// and every byte outside a well-formed UTF-8 sequence as '#', which no number
// contains. A sequence is well-formed when its lead byte announces its length,
// the rest are continuation bytes, and the value is neither overlong, nor a
// surrogate, nor beyond U+10FFFF.
std::string Characters(const std::uint8_t *data, std::size_t size)
{
    static const std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    std::string chars;
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t lead = data[i];
        const std::size_t length = lead < 0x80             ? 1
                                   : (lead & 0xE0) == 0xC0 ? 2
                                   : (lead & 0xF0) == 0xE0 ? 3
                                   : (lead & 0xF8) == 0xF0 ? 4
                                                           : 0;
        bool wellFormed = length > 0 && i + length <= size;
        std::uint32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; wellFormed && k < length; ++k) {
            wellFormed = (data[i + k] & 0xC0) == 0x80;
            codePoint = (codePoint << 6) | (data[i + k] & 0x3F);
        }
        wellFormed = wellFormed && codePoint >= kSmallest[length] && codePoint <= 0x10FFFF &&
                     !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
        if (!wellFormed) {
            chars.push_back('#');
            ++i;
            continue;
        }
        chars.push_back(codePoint < 0x80 ? static_cast<char>(codePoint) : '#');
        i += length;
    }
    return chars;
}

// A whole number; the part after the blanks and the sign must not be empty.
const std::regex kNumber(R"( *[+-]?([0-9]*(?:[.,][0-9]*)?(?:[eE][+-]?[0-9]+)?))");
// Everything that some more characters could still turn into a number.
const std::regex kStart(R"( *[+-]?[0-9]*(?:[.,][0-9]*)?(?:[eE][+-]?[0-9]*)?)");

// The characters with every run of digits, and the leading spaces, cut to
// three. The grammar cannot tell a longer run from one of three, and no run
// holds the first bad character (a digit fits wherever the grammar is, and
// so does a leading space), so the code moves back only by what was cut
// before it. The regular expressions then never see more than a few dozen
// characters that fit the grammar.
struct Compressed
{
    std::string Chars;
    std::vector<std::size_t> From; // position in the whole text of each kept character
};

Compressed Compress(const std::string &chars)
{
    Compressed c;
    std::size_t run = 0;
    bool leading = true;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char ch = chars[i];
        const bool digit = ch >= '0' && ch <= '9';
        leading = leading && ch == ' ';
        const bool sameRun = i > 0 && ((digit && chars[i - 1] >= '0' && chars[i - 1] <= '9') ||
                                       (leading && ch == ' '));
        run = sameRun ? run + 1 : 1;
        if (run > 3 && (digit || leading))
            continue;
        c.Chars.push_back(ch);
        c.From.push_back(i);
    }
    return c;
}

std::int32_t CodeIn(const std::string &chars)
{
    std::smatch m;
    if (std::regex_match(chars, m, kNumber) && m.length(1) > 0)
        return 0;
    // Every prefix of a good start is a good start: find the longest one.
    std::size_t good = 0;
    std::size_t bad = chars.size() + 1;
    while (bad - good > 1) {
        const std::size_t middle = (good + bad) / 2;
        if (std::regex_match(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(middle),
                             kStart))
            good = middle;
        else
            bad = middle;
    }
    return static_cast<std::int32_t>(good + 1);
}

std::int32_t ExpectedCode(const std::string &chars)
{
    const Compressed c = Compress(chars);
    const std::int32_t code = CodeIn(c.Chars);
    if (code == 0)
        return 0;
    const auto at = static_cast<std::size_t>(code - 1);
    // Past the end of the compressed text is past the end of the whole one.
    return static_cast<std::int32_t>(at < c.From.size() ? c.From[at] + 1 : chars.size() + 1);
}

[[noreturn]] void Fail(const std::string &text, const char *what, const ConversionResult &r,
                       double expected)
{
    std::fprintf(stderr,
                 "ConvertInput(\"%s\"): %s\n  got code %d, overflow %d, value %.17g (%a)\n  "
                 "expected value %.17g (%a)\n",
                 text.c_str(), what, r.Code, r.Overflow, r.Value, r.Value, expected, expected);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > kMaxInput)
        return 0;
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));

    const std::string text(reinterpret_cast<const char *>(data), size);
    const ConversionResult r = ConvertInput(text);
    const std::string chars = Characters(data, size);

    const std::int32_t code = ExpectedCode(chars);
    if (r.Code != code) {
        std::fprintf(stderr, "expected code %d\n", code);
        Fail(text, "wrong code", r, 0.0);
    }
    if (code != 0) {
        if (r.Overflow)
            Fail(text, "overflow on a bad text", r, 0.0);
        return 0;
    }

    // A good text is all ASCII: normalise it for strtod.
    std::string number = chars.substr(chars.find_first_not_of(' '));
    bool mantissaDigit = false;
    for (char &c : number) {
        if (c == ',')
            c = '.';
        if (c == 'e' || c == 'E')
            break;
        mantissaDigit = mantissaDigit || (c >= '0' && c <= '9');
    }
    if (!mantissaDigit) {
        // strtod would stop at once; the rule says such a mantissa is 0.
        if (r.Overflow || r.Value != 0.0)
            Fail(text, "a mantissa without digits is 0", r, 0.0);
        return 0;
    }

    errno = 0;
    char *end = nullptr;
    const double expected = strtod_l(number.c_str(), &end, cLocale);
    if (*end != '\0')
        Fail(text, "oracle: strtod did not take the whole text", r, expected);
    const bool overflow = errno == ERANGE && std::fabs(expected) == HUGE_VAL;
    if (r.Overflow != overflow)
        Fail(text, "overflow differs", r, expected);
    if (!overflow && (r.Value != expected || std::signbit(r.Value) != std::signbit(expected)))
        Fail(text, "value differs", r, expected);
    return 0;
}
