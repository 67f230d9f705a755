/*
 * Times drawing on in-memory 1200 x 650 images: a solid and a hatched flood fill, a line far
 * longer than the image, and a marker. Images and canvases are built before the timed loops, so
 * their set-up is not counted. Both fills start at the same point of the same outlined block, but
 * get a fresh area differently: one alternates two colours, the other restores a clean copy while
 * the clock is paused.
 */
#include "canvas/Canvas.h"
#include "diagram/Graphic.h"

#include <QImage>

#include <benchmark/benchmark.h>
#include <climits>
#include <utility>

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kGrey = qRgb(127, 127, 127);

// A 160 x 490 white block inside a black outline, on a white 1200 x 650
// bitmap: the size of the lower block of the diagram's sketch.
QImage outlinedBlock()
{
    QImage image(1200, 650, QImage::Format_RGB32);
    image.fill(kWhite);
    Canvas canvas(image);
    canvas.setPenColor(kBlack);
    // The outline must stay closed or the fill would run out over the bitmap. Its lines at x 100
    // and 261 and y 140 and 631 enclose 101..260 by 141..630, which is 160 x 490 pixels.
    DrawSolidLine(canvas, 100, 140, 261, 140);
    DrawSolidLine(canvas, 261, 140, 261, 631);
    DrawSolidLine(canvas, 261, 631, 100, 631);
    DrawSolidLine(canvas, 100, 631, 100, 140);
    return image;
}

void BM_FillSolid(benchmark::State &state)
{
    QImage image = outlinedBlock();
    Canvas canvas(image);
    canvas.setBrushStyle(Canvas::BrushStyle::Solid);
    // Each fill turns the block into the other colour, so the next one has
    // the same work to do.
    QRgb surface = kWhite, paint = kGrey;
    for (auto _ : state) {
        canvas.setBrushColor(paint);
        canvas.floodFillSurface(180, 400, surface);
        std::swap(surface, paint);
    }
    // Items are the pixels inside the outline, so the report shows pixels per second.
    state.SetItemsProcessed(state.iterations() * 160 * 490);
}
BENCHMARK(BM_FillSolid)->Unit(benchmark::kMicrosecond);

void BM_FillHatch(benchmark::State &state)
{
    QImage image = outlinedBlock();
    const QImage clean = image.copy();
    Canvas canvas(image);
    canvas.setBrushStyle(Canvas::BrushStyle::FDiagonal);
    canvas.setBrushColor(kBlack);
    for (auto _ : state) {
        state.PauseTiming();
        // A deep copy: plain assignment would share the pixels with clean and could move their
        // copying into the timed fill.
        image = clean.copy();
        state.ResumeTiming();
        canvas.floodFillSurface(180, 400, kWhite);
    }
    state.SetItemsProcessed(state.iterations() * 160 * 490);
}
BENCHMARK(BM_FillHatch)->Unit(benchmark::kMicrosecond);

void BM_LongClippedLine(benchmark::State &state)
{
    QImage image(1200, 650, QImage::Format_RGB32);
    image.fill(kWhite);
    Canvas canvas(image);
    const int width = int(state.range(0));
    for (auto _ : state) {
        canvas.setPenWidth(width);
        // The x distance does not fit an int. Halfway, near x = 0, y is about 325, so the line
        // does cross the image.
        DrawLine(canvas, INT_MIN, -1000000, INT_MAX, 1000650);
        // Makes the compiler treat the pixels as read, so the drawing is not optimised away.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LongClippedLine)->Arg(1)->Arg(3);

void BM_Marker(benchmark::State &state)
{
    QImage image(1200, 650, QImage::Format_RGB32);
    image.fill(kWhite);
    Canvas canvas(image);
    canvas.setPenColor(kBlack);
    canvas.setBrushColor(kBlack);
    for (auto _ : state) {
        DrawMarker(canvas, 264, 326);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Marker);

} // namespace

BENCHMARK_MAIN();
