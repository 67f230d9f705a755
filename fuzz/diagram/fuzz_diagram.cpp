// The diagram's layout and drawing over random records: finite sizes from
// ordinary diameters to the extremes (subnormal, the largest double, negative,
// zero, equal, neighbours one bit apart). The sanitizers watch for undefined
// behaviour; the target checks that every position stays within the
// saturation bounds, that the smallest and the largest size land on their
// rows, and that the drawing writes no pixel outside the bitmap: the sketch
// lies in a larger buffer whose border must come out untouched.
#include "canvas/Canvas.h"
#include "diagram/DiagramDrawing.h"
#include "diagram/DiagramLayout.h"
#include "diagram/RenderDiagram.h"

#include <QApplication>
#include <QImage>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>
#include <optional>
#include <vector>

namespace {

using Limits = std::numeric_limits<double>;

constexpr int kBorder = 64;                                      // pixels of guard round the bitmap
constexpr QRgb kGuard = 0xff123456;                              // a colour the drawing never uses
constexpr int kPlaceLimit = DiagramLayout::PositionLimit + 1000; // label heights and offsets

[[noreturn]] void Fail(const char *what, int value = 0)
{
    std::fprintf(stderr, "diagram: %s (%d)\n", what, value);
    std::abort();
}

const QImage &Sketch()
{
    static const QImage sketch =
        QImage(QStringLiteral(VORNISK_SOURCE_DIR "/assets/diagram/sketch.png"))
            .convertToFormat(QImage::Format_RGB32);
    if (sketch.isNull())
        Fail("the sketch cannot be read");
    return sketch;
}

// The bitmap as a window into a larger buffer. The copying and the checks
// go through memcpy and memcmp, which the coverage instrumentation leaves
// alone: a pixel-by-pixel loop here would cost more than the drawing.
class GuardedBitmap
{
public:
    explicit GuardedBitmap(const QImage &sketch)
        : m_sketch(sketch), m_stride(sketch.width() + 2 * kBorder),
          m_pixels(static_cast<std::size_t>(m_stride) *
                       static_cast<std::size_t>(sketch.height() + 2 * kBorder),
                   kGuard),
          m_guardRow(static_cast<std::size_t>(m_stride), kGuard),
          m_image(reinterpret_cast<uchar *>(&m_pixels[Index(0, 0)]), sketch.width(),
                  sketch.height(), m_stride * 4, QImage::Format_RGB32)
    {
        Reset();
    }

    QImage &Image() { return m_image; }

    // The clean sketch again; the border is what the last check found it to be.
    void Reset()
    {
        const auto rowBytes = static_cast<std::size_t>(m_sketch.width()) * 4;
        for (int y = 0; y < m_sketch.height(); ++y)
            std::memcpy(&m_pixels[Index(0, y)], m_sketch.constScanLine(y), rowBytes);
    }

    bool InPlace() const
    {
        return m_image.constBits() == reinterpret_cast<const uchar *>(&m_pixels[Index(0, 0)]);
    }

    // A row of the border that was written (counted from -kBorder), or none.
    std::optional<int> WrittenGuard() const
    {
        const int height = m_image.height();
        const auto side = static_cast<std::size_t>(kBorder) * 4;
        for (int y = -kBorder; y < height + kBorder; ++y) {
            const bool inside = y >= 0 && y < height;
            const QRgb *row = &m_pixels[Index(-kBorder, y)];
            const bool clean =
                inside
                    ? std::memcmp(row, m_guardRow.data(), side) == 0 &&
                          std::memcmp(row + kBorder + m_image.width(), m_guardRow.data(), side) == 0
                    : std::memcmp(row, m_guardRow.data(), m_guardRow.size() * 4) == 0;
            if (!clean)
                return y;
        }
        return std::nullopt;
    }

private:
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(y + kBorder) * static_cast<std::size_t>(m_stride) +
               static_cast<std::size_t>(x + kBorder);
    }

    const QImage &m_sketch;
    int m_stride;
    std::vector<QRgb> m_pixels;
    std::vector<QRgb> m_guardRow;
    QImage m_image;
};

const double kSpecial[] = {0.0,
                           -0.0,
                           Limits::max(),
                           -Limits::max(),
                           Limits::min(),
                           -Limits::min(),
                           Limits::denorm_min(),
                           -Limits::denorm_min(),
                           1e308,
                           -1e308,
                           1e-300,
                           34.5,
                           34.6,
                           0.013,
                           1.0,
                           std::nextafter(34.5, 35.0)};

double Size(FuzzedDataProvider &in, const std::vector<double> &earlier)
{
    const int kind = in.ConsumeIntegralInRange(0, 7);
    if (earlier.empty() && (kind == 2 || kind == 3))
        return 34.55;
    switch (kind) {
    case 0: {
        const double raw = std::bit_cast<double>(in.ConsumeIntegral<std::uint64_t>());
        return std::isfinite(raw) ? raw : std::copysign(Limits::max(), raw);
    }
    case 1:
        return in.PickValueInArray(kSpecial);
    case 2:
        return earlier[in.ConsumeIntegralInRange<std::size_t>(0, earlier.size() - 1)];
    case 3: {
        const double v = earlier[in.ConsumeIntegralInRange<std::size_t>(0, earlier.size() - 1)];
        const double next =
            std::nextafter(v, in.ConsumeBool() ? Limits::infinity() : -Limits::infinity());
        return std::isfinite(next) ? next : v;
    }
    default:
        // Diameters as a workshop sees them, a few hundredths apart.
        return 34.5 + 0.0005 * in.ConsumeIntegralInRange(-400, 400);
    }
}

TAdjustmentData Record(FuzzedDataProvider &in)
{
    std::vector<double> sizes;
    for (int i = 0; i < 26; ++i)
        sizes.push_back(Size(in, sizes));
    TAdjustmentData d;
    d.D_nb = sizes[0];
    d.D_nm = sizes[1];
    d.D_nalag = sizes[2];
    d.D_pEtalona = sizes[3];
    d.D_Etalona = sizes[4];
    for (int i = 1; i <= 10; ++i) {
        // Rows not in use hold 0.
        d.Di_pEtalona[i] = in.ConsumeBool() ? sizes[4 + i] : 0.0;
        d.Di_Etalona[i] = in.ConsumeBool() ? sizes[14 + i] : 0.0;
    }
    d.T_e = sizes[25];
    return d;
}

void CheckPosition(int y, const char *what)
{
    if (y < -DiagramLayout::PositionLimit || y > DiagramLayout::PositionLimit)
        Fail(what, y);
}

void CheckPlace(const PicturePlace &place, const char *what)
{
    if (std::abs(place.Left) > kPlaceLimit || std::abs(place.Top) > kPlaceLimit)
        Fail(what, place.Top);
}

void CheckLayout(const DiagramLayout &layout, const TAdjustmentData &d, SurfaceKind kind)
{
    for (const int y : {layout.Y_D_nm, layout.Y_D_nb, layout.Y_D_nalag, layout.Y_D_pEtalona,
                        layout.Y_D_Etalona, layout.Y_Te_min, layout.Y_Te_max, layout.Y_T_middle,
                        layout.Y_Te_middle, layout.NalagLineEnd})
        CheckPosition(y, "a position beyond the saturation bounds");
    for (int i = 1; i <= 10; ++i) {
        for (const std::optional<int> &y : {layout.Y_Di_pEtalona[static_cast<std::size_t>(i)],
                                            layout.Y_Di_Etalona[static_cast<std::size_t>(i)]}) {
            if (y)
                CheckPosition(*y, "a marker beyond the saturation bounds");
        }
    }
    const DiagramPlacements &p = layout.Pictures;
    for (const PicturePlace *place :
         {&p.Img_D_nm, &p.Img_D_nb, &p.Img_D_nalag, &p.Img_D_pEtalona, &p.Img_D_Etalona, &p.Img_T,
          &p.Img_T_e, &p.Img_riz_zovn, &p.Img_riz_vnutr})
        CheckPlace(*place, "a picture placed beyond the saturation bounds");
    for (const int dx : {layout.Dx_D_nm, layout.Dx_D_nb, layout.Dx_D_nalag, layout.Dx_D_pEtalona,
                         layout.Dx_D_Etalona}) {
        if (dx < 40 || dx > 200 || dx % 40 != 0)
            Fail("a column that is not one of the five", dx);
    }
    if (!layout.ScaleDefined)
        return;
    // D_nb and every positive size lie between the smallest and the largest
    // row: 228, and 400 or 300 rows below it.
    const int span = IsInternal(kind) ? 300 : 400;
    const int top = DiagramLayout::Y0;
    if (layout.YOf(layout.MinValue) != top || layout.YOf(layout.MaxValue) != top + span)
        Fail("the smallest or the largest size is not on its row", layout.YOf(layout.MaxValue));
    const double keys[] = {d.D_nb, d.D_nm, d.D_nalag, d.D_pEtalona, d.D_Etalona};
    const int rows[] = {layout.Y_D_nb, layout.Y_D_nm, layout.Y_D_nalag, layout.Y_D_pEtalona,
                        layout.Y_D_Etalona};
    for (int i = 0; i < 5; ++i) {
        if ((i == 0 || keys[i] > 0) && (rows[i] < top || rows[i] > top + span))
            Fail("a size outside the rows of the scale", rows[i]);
    }
    for (int i = 1; i <= 10; ++i) {
        for (const double v : {d.Di_pEtalona[i], d.Di_Etalona[i]}) {
            if (v > 0 && (layout.YOf(v) < top || layout.YOf(v) > top + span))
                Fail("a measured size outside the rows of the scale", layout.YOf(v));
        }
    }
}

} // namespace

// The system's font configuration, loaded once for the window's picture,
// keeps some memory to the end.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QApplication *app = [] {
        // The rendering of the whole window takes the application's style and fonts.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_diagram";
        static char *argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;

    FuzzedDataProvider in(data, size);
    const TAdjustmentData record = Record(in);
    const SurfaceKind kind =
        in.PickValueInArray({SurfaceKind::External, SurfaceKind::Internal, SurfaceKind::None});

    const DiagramLayout layout = ComputeDiagramLayout(record, kind);
    CheckLayout(layout, record, kind);

    static GuardedBitmap bitmap(Sketch());
    bitmap.Reset();
    Canvas canvas(bitmap.Image());
    DrawDiagram(canvas, layout);
    if (!bitmap.InPlace())
        Fail("the drawing went to a copy of the bitmap");
    if (const std::optional<int> row = bitmap.WrittenGuard())
        Fail("a pixel outside the bitmap was written, in row", *row);
    if (!layout.ScaleDefined && bitmap.Image() != Sketch())
        Fail("something was drawn without a scale");

    // The whole window's picture, as the diagram window shows it.
    Calculation calculation;
    calculation.Data = record;
    calculation.Kind = kind;
    const QImage window = RenderDiagram(calculation);
    if (window.size() != DiagramClientSize)
        Fail("the window's picture has another size", window.width());
    return 0;
}
