/*
 * Turns bed levels into colours and draws mesh elements into a caller's 0xAARRGGBB buffer by
 * scan-converting each element as one or two triangles in pixel coordinates. Colours come from the
 * mean bed level of an element's corners. They are either worked out for the whole mesh beforehand
 * and passed to RasteriseMesh, or worked out only for the elements RasteriseMeshSample draws. Both
 * rasterisers visit the elements the index reports for the view's world rectangle, with y growing
 * downward in pixels. Both also set the pixel under each element's centroid, so an element
 * covering no pixel centre still shows.
 */
#include "MeshRaster.h"

#include <algorithm>
#include <cmath>

uint32_t BedLevelColour(double z, double zMin, double zMax) {
    struct Stop {
        double t;
        int r, g, b;
    };
    // Deep blue through light blue to the waterline, then green to brown on land.
    static const Stop water[] = {
        {0, 8, 29, 88}, {0.5, 34, 94, 168}, {0.8, 65, 182, 196}, {1, 199, 233, 180}};
    static const Stop land[] = {{0, 120, 180, 90}, {1, 140, 100, 60}};
    const Stop* s;
    size_t n;
    double t;
    // Levels at or below zero, and all levels when zMax is not above zero, use the water ramp from
    // min(zMin,0) to min(zMax,0). For example, zMin -10, zMax 5 and z -5 give t = (-5+10)/(0+10) =
    // 0.5.
    if (z <= 0 || zMax <= 0) {
        s = water, n = 4;
        const double lo = std::min(zMin, 0.0), hi = std::min(zMax, 0.0);
        // An empty water range puts every level at the waterline end of the ramp.
        t = hi > lo ? (z - lo) / (hi - lo) : 1;
    } else {
        s = land, n = 2;
        const double lo = std::max(zMin, 0.0);
        // Land ramps from max(zMin,0) to zMax: zMin -10, zMax 20 and z 5 give t = 5/20 = 0.25.
        t = zMax > lo ? (z - lo) / (zMax - lo) : 0;
    }
    t = std::clamp(t, 0.0, 1.0);
    size_t i = 0;
    // Moves to the pair of stops around t without passing the last pair. For t 0.65 on water, i
    // stops at 1 (0.65 > 0.5 but not > 0.8), and f = (0.65-0.5)/0.3 = 0.5.
    while (i + 2 < n && t > s[i + 1].t)
        ++i;
    const double f = s[i + 1].t > s[i].t ? (t - s[i].t) / (s[i + 1].t - s[i].t) : 0;
    const auto mix = [f](int a, int b) {
        return static_cast<uint32_t>(std::lround(a + (b - a) * f));
    };
    // Alpha is always 0xff, so no colour made here is ever zero, the value the sample fill treats
    // as empty.
    return 0xff000000u | mix(s[i].r, s[i + 1].r) << 16 | mix(s[i].g, s[i + 1].g) << 8 |
           mix(s[i].b, s[i + 1].b);
}

uint32_t ElementColour(const CMesh& mesh, size_t element) {
    const CMesh::Element& el = mesh.elements[element];
    double z = 0;
    bool missing = false;
    const int n = CMesh::Corners(el);
    for (int i = 0; i < n; ++i) {
        z += mesh.z[static_cast<size_t>(el[i])];
        missing = missing || mesh.BedLevelMissing(static_cast<size_t>(el[i]));
    }
    const MeshExtent& ext = mesh.Extent();
    // A single corner without a bed level greys the whole element. Otherwise the mean of the
    // corners is placed within the whole mesh's range.
    return missing ? kNoBedLevelColour : BedLevelColour(z / n, ext.zMin, ext.zMax);
}

std::vector<uint32_t> ElementColours(const CMesh& mesh) {
    std::vector<uint32_t> c(mesh.ElementCount());
    for (size_t e = 0; e < c.size(); ++e)
        c[e] = ElementColour(mesh, e);
    return c;
}

namespace {

// Pixel numbers from coordinates far outside the buffer (or not numbers) stay in range.
int Clamp(double v, int lo, int hi) {
    // Written with ! so that NaN returns lo. Callers pass ceil or floor results, so the cast does
    // not drop a fraction.
    if (!(v >= lo))
        return lo;
    return v > hi ? hi : static_cast<int>(v);
}

// Fills the pixel centres inside the triangle (pixel coordinates), either orientation.
void FillTriangle(double ax, double ay, double bx, double by, double cx, double cy, uint32_t colour,
                  const RasterView& v, uint32_t* buf) {
    // Twice the signed area. Its sign says which side of each edge is inside, so both windings
    // fill. A zero-area triangle fills nothing here, though the caller still sets its centroid
    // pixel.
    const double area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (area == 0)
        return;
    const double sign = area > 0 ? 1 : -1;
    // Pixel i has its centre at i+0.5, so ceil(min-0.5) is the first pixel whose centre is at or
    // past min. For example, min 2.3 gives ceil(1.8) = 2, whose centre 2.5 >= 2.3.
    const double left = std::ceil(std::min({ax, bx, cx}) - 0.5),
                 right = std::floor(std::max({ax, bx, cx}) - 0.5);
    const double top = std::ceil(std::min({ay, by, cy}) - 0.5),
                 bottom = std::floor(std::max({ay, by, cy}) - 0.5);
    // Negated so that NaN coordinates also reject the triangle.
    if (!(right >= 0 && left < v.width && bottom >= 0 && top < v.height))
        return;
    const int x0 = Clamp(left, 0, v.width - 1), x1 = Clamp(right, 0, v.width - 1);
    const int y0 = Clamp(top, 0, v.height - 1), y1 = Clamp(bottom, 0, v.height - 1);
    for (int y = y0; y <= y1; ++y) {
        const double py = y + 0.5;
        // The span of the row inside all three edges.
        double lo = x0 + 0.5, hi = x1 + 0.5;
        const double ex[3][4] = {{ax, ay, bx, by}, {bx, by, cx, cy}, {cx, cy, ax, ay}};
        bool empty = false;
        for (const auto& e : ex) {
            // sign * ((x2 - x1) * (py - y1) - (y2 - y1) * (px - x1)) >= 0
            const double dy = (e[3] - e[1]) * sign, k = (e[2] - e[0]) * (py - e[1]) * sign;
            if (dy == 0) {
                if (k < 0)
                    empty = true;
                continue;
            }
            const double px = e[0] + k / dy; // where the edge crosses the row
            if (dy > 0)
                hi = std::min(hi, px);
            else
                lo = std::max(lo, px);
        }
        if (empty || lo > hi)
            continue;
        // a is the first pixel whose centre is at least lo, and b the last whose centre is at most
        // hi. Clamping b down to x0-1 lets a span holding no centre stay empty instead of becoming
        // one pixel.
        const int a = Clamp(std::ceil(lo - 0.5), x0, x1);
        const int b = Clamp(std::floor(hi - 0.5), x0 - 1, x1);
        uint32_t* row = buf + static_cast<size_t>(y) * static_cast<size_t>(v.width);
        for (int x = a; x <= b; ++x)
            row[x] = colour;
    }
}

} // namespace

void RasteriseMesh(const CMeshIndex& index, const std::vector<uint32_t>& colours,
                   const RasterView& v, uint32_t* buf) {
    const CMesh& m = index.Mesh();
    const double inv = 1 / v.pixel;
    // World y falls downward, so the view's bottom edge is yTop minus its height in world units.
    const double xRight = v.xLeft + v.width * v.pixel, yBottom = v.yTop - v.height * v.pixel;
    index.ForEach(v.xLeft, yBottom, xRight, v.yTop, [&](int e) {
        const CMesh::Element& el = m.elements[static_cast<size_t>(e)];
        double px[4], py[4];
        const int n = CMesh::Corners(el);
        double sx = 0, sy = 0;
        for (int i = 0; i < n; ++i) {
            px[i] = (m.x[static_cast<size_t>(el[i])] - v.xLeft) * inv;
            py[i] = (v.yTop - m.y[static_cast<size_t>(el[i])]) * inv;
            sx += px[i], sy += py[i];
        }
        const uint32_t c = colours[static_cast<size_t>(e)];
        // A quad is split along its 0-2 diagonal into (0,1,2) and (0,2,3). Pixels on the diagonal
        // may be written twice with the same colour.
        FillTriangle(px[0], py[0], px[1], py[1], px[2], py[2], c, v, buf);
        if (n == 4)
            FillTriangle(px[0], py[0], px[2], py[2], px[3], py[3], c, v, buf);
        // Floors of the mean pixel coordinate. The comparisons run on doubles, so a centroid left
        // of or above the buffer is not cast to a wrapped index.
        const double cx = std::floor(sx / n), cy = std::floor(sy / n);
        if (cx >= 0 && cx < v.width && cy >= 0 && cy < v.height)
            buf[static_cast<size_t>(cy) * static_cast<size_t>(v.width) + static_cast<size_t>(cx)] =
                c;
    });
}

void RasteriseMeshSample(const CMeshIndex& index, const RasterView& v, int stride, uint32_t* buf) {
    const CMesh& m = index.Mesh();
    const double inv = 1 / v.pixel;
    const double xRight = v.xLeft + v.width * v.pixel, yBottom = v.yTop - v.height * v.pixel;
    int skip = 0;
    index.ForEach(v.xLeft, yBottom, xRight, v.yTop, [&](int e) {
        const CMesh::Element& el = m.elements[static_cast<size_t>(e)];
        // Every stride-th element visited is sampled: with stride 3, the 3rd, 6th, 9th and so on.
        // A stride of 1 or less samples all of them.
        const bool sampled = ++skip >= stride;
        if (sampled)
            skip = 0;
        double px[4], py[4];
        const int n = CMesh::Corners(el);
        double sx = 0, sy = 0, x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        for (int i = 0; i < n; ++i) {
            px[i] = (m.x[static_cast<size_t>(el[i])] - v.xLeft) * inv;
            py[i] = (v.yTop - m.y[static_cast<size_t>(el[i])]) * inv;
            sx += px[i], sy += py[i];
            // Pixel bounding box of the element, seeded from its first corner.
            x0 = i ? std::min(x0, px[i]) : px[i], x1 = i ? std::max(x1, px[i]) : px[i];
            y0 = i ? std::min(y0, py[i]) : py[i], y1 = i ? std::max(y1, py[i]) : py[i];
        }
        // Elements spanning more than a pixel are always filled. Others are drawn only when
        // sampled, and then only at their centroid pixel.
        const bool wide = x1 - x0 > 1 || y1 - y0 > 1;
        if (!sampled && !wide)
            return;
        // Colours are worked out only for drawn elements, so no whole-mesh colour pass is needed.
        const uint32_t c = ElementColour(m, static_cast<size_t>(e));
        if (wide) {
            FillTriangle(px[0], py[0], px[1], py[1], px[2], py[2], c, v, buf);
            if (n == 4)
                FillTriangle(px[0], py[0], px[2], py[2], px[3], py[3], c, v, buf);
        }
        const double cx = std::floor(sx / n), cy = std::floor(sy / n);
        if (cx >= 0 && cx < v.width && cy >= 0 && cy < v.height)
            buf[static_cast<size_t>(cy) * static_cast<size_t>(v.width) + static_cast<size_t>(cx)] =
                c;
    });
    // Holes a pixel wide inside the drawn area (not bays of the outline, which have a drawn
    // pixel on one side only).
    const auto at = [&](int x, int y) -> uint32_t& {
        return buf[static_cast<size_t>(y) * static_cast<size_t>(v.width) + static_cast<size_t>(x)];
    };
    // Zero counts as undrawn here, so pixels this call did not write are expected to start at
    // zero. The one-pixel border is skipped so every neighbour exists.
    for (int y = 1; y + 1 < v.height; ++y)
        for (int x = 1; x + 1 < v.width; ++x)
            if (at(x, y) == 0) {
                // A horizontal pair is tried before a vertical one. Pixels are filled in place
                // during the scan, so one filled here counts as drawn for pixels to its right and
                // below.
                if (at(x - 1, y) != 0 && at(x + 1, y) != 0)
                    at(x, y) = at(x - 1, y);
                else if (at(x, y - 1) != 0 && at(x, y + 1) != 0)
                    at(x, y) = at(x, y - 1);
            }
}
