/*
 * Draws the moving plant with Qt's QPainter into a QImage of the case's size. Each iteration fades
 * the image toward the background and rebuilds the segments from the motion's next frame. It then
 * draws each segment as a line mapped into the image. The result sets the cost of Qt drawing
 * beside the program's own frame.
 */
#include "bench/PainterFrame.h"

#include <cstdint>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPen>

#include "core/geometry/PlantBuilder.h"
#include "core/geometry/PlantStyle.h"
#include "core/geometry/ViewMapping.h"
#include "core/morph/PlantMotion.h"

void PainterFrame(benchmark::State& state)
{
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    const PlantStyle style;
    const QColor back = QColor::fromRgb(style.backColor.value);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(back);
    QColor fade = back;
    // Filled with alpha 64 over the image, this moves each pixel about a quarter of the way to the
    // background, leaving trails.
    fade.setAlpha(64);
    PlantMotion motion(1733668800);
    SegmentList segments;
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), fade);
        // Cleared rather than rebuilt, so the list keeps its memory between frames.
        segments.clear();
        BuildBranch(segments, style.trunkStart, style.trunkEnd, 0, style.levels, motion.NextFrame(), style.trunkColor,
                    style.tipColor);
        const LinearMap2 map = ViewMapping(0, 0, width, height);
        for (const Segment& segment : segments) {
            QPen pen(QColor::fromRgb(segment.color.value));
            // Width 0 gives Qt's cosmetic pen, one pixel wide at any scale.
            pen.setWidth(0);
            painter.setPen(pen);
            const Vec2 start = map.Apply(segment.start);
            const Vec2 end = map.Apply(segment.end);
            painter.drawLine(QPointF(start.x, start.y), QPointF(end.x, end.y));
        }
    }
    // The whole image counts per frame: 469 by 339 is 469*339*4 = 635,964 bytes.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(image.sizeInBytes()));
}
