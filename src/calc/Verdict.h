#pragma once

#include "calc/Calculation.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Whether the setup worked, judged from a calculation that went through:
// information beside the method, which it does not change. Series 2, the
// parts turned with the corrected etalon, is the check of the setup.

// Where a size lies against the drawing limits; a size equal to a limit is inside.
enum class LimitPlace : std::uint8_t
{
    Inside,
    Below, // less than D_nm
    Above, // greater than D_nb
};

LimitPlace PlaceOf(double size, const TAdjustmentData &data);

// One series over its rows in use. Millimetres.
struct SeriesStatistics
{
    int Number = 0; // 1 or 2
    int Count = 0;  // N: the rows in use
    double Smallest = 0.0;
    double Largest = 0.0;
    std::string SmallestTyped; // the text typed for that part (the first row of equal ones)
    std::string LargestTyped;
    double Mean = 0.0;      // the exact sum over N, rounded once
    double Deviation = 0.0; // sample standard deviation, divisor N - 1
    // By row (1..10): where each part in use lies; none for a row not in use.
    std::array<std::optional<LimitPlace>, 11> Places{};
    int Outside = 0; // parts not Inside
};

// Whether series 2 shows a capable process: Cp and Cpk, as the verdict
// writes them (two decimals), against kCapabilityThreshold.
enum class Capability : std::uint8_t
{
    Undefined, // no Cp: S2 = 0 or T <= 0
    Reached,   // Cp and Cpk reach the threshold
    OffCentre, // Cp reaches it, Cpk does not: the spread fits, the mean is off the middle
    NotReached,
};

// The usual threshold of Cp and Cpk for a capable process.
inline constexpr double kCapabilityThreshold = 1.33;
// Up to this many parts an estimate of Cp, Cpk and the share is rough.
inline constexpr int kRoughEstimateParts = 10;

// The share (0 … 1) of parts outside [lower, upper] when their sizes are
// normally distributed with this mean and standard deviation (millimetres).
// With no spread every part has the mean's size (one on a limit is inside);
// limits the wrong way round leave nothing inside. None when a value is not
// finite or the deviation is negative.
std::optional<double> ExpectedShareOutside(double mean, double deviation, double lower,
                                           double upper);

// Cp and Cpk against the threshold, each as written with two decimals (1.3299
// reads 1,33 and reaches it); none of either: Undefined.
Capability JudgeCapability(const std::optional<double> &cp, const std::optional<double> &cpk);

struct SetupVerdict
{
    std::array<SeriesStatistics, 2> Series;
    LimitPlace Nalag = LimitPlace::Inside;    // D_nalag
    LimitPlace PEtalona = LimitPlace::Inside; // D'e, the preliminary etalon
    LimitPlace Etalona = LimitPlace::Inside;  // De, the corrected etalon
    std::optional<double> SpreadPercent;      // 100 · 6 S_fakt / T; none when T <= 0
    std::optional<double> Cp;                 // T / (6 S2); none when S2 = 0 or T <= 0
    std::optional<double> Cpk;                // min(D_nb - mean2, mean2 - D_nm) / (3 S2); the same
    bool Confirmed = false;                   // every part of series 2 lies inside the limits
    Capability Capable = Capability::Undefined;
    std::optional<double>
        ShareOutside;   // expected of series 2 (normal distribution); none when T <= 0
    bool Rough = false; // series 2 has no more than kRoughEstimateParts parts
};

// The verdict on a calculation whose results are shown (Succeeded()).
SetupVerdict JudgeSetup(const Calculation &calculation);

// The verdict as the sheet and the copied results write it (UTF-8, the
// symbols marked as in calc/MarkedText.h, numbers with `separator`).
struct VerdictText
{
    std::array<std::string, 7> Header; // the columns of the series table
    std::array<std::array<std::string, 7>, 2> SeriesRows;
    std::vector<std::string> Lines; // the key sizes, the spread, Cp and Cpk
    std::string Closing;            // the setup confirmed or not
    std::string Capability;         // beside it: capable or not, against the threshold
    std::string Share;              // the expected share outside; empty when T <= 0
    std::string Rough;              // the warning on a small series; empty for a larger one
};

inline constexpr const char *kVerdictTitle = "Висновок";

VerdictText WriteVerdict(const SetupVerdict &verdict, const TAdjustmentData &data,
                         std::string_view separator);
