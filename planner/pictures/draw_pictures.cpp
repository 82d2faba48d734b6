// Draws the load planner's pictures (banner, aircraft side and wing views,
// window icon, splash picture, emblem) and writes them as BMP/ICO files plus
// PNG previews. Standard C++17 only: the pictures are kept reproducible from
// source instead of being edited by hand.
//
// Usage: draw_pictures <output-folder>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "LittleEndian.h"

namespace {

// ---------------------------------------------------------------- colours

struct RGB {
    // The zero defaults make a default-constructed RGB pure black, the colour that the aircraft
    // views treat as see-through.
    uint8_t r = 0, g = 0, b = 0;
};

// Each channel is clamped before the narrowing cast, so computed values may leave the range: 300
// becomes 255 and -5 becomes 0 instead of wrapping around.
RGB rgb(int r, int g, int b) {
    auto c = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    return {c(r), c(g), c(b)};
}

// Linear blend, a at t = 0 and b at t = 1. Clamping t lets the shaders pass positions outside
// their gradient and get the nearest end colour. The differences are taken as int, so blending
// towards a darker colour doesn't wrap. Halfway between 0 and 255 is 127.5, which rounds to 128.
RGB mix(RGB a, RGB b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return rgb(static_cast<int>(std::lround(a.r + (b.r - a.r) * t)),
               static_cast<int>(std::lround(a.g + (b.g - a.g) * t)),
               static_cast<int>(std::lround(a.b + (b.b - a.b) * t)));
}

// Exact test with no tolerance: (1,1,1) is not black. The transparency handling in resolve()
// depends on this.
bool isBlack(RGB c) {
    return c.r == 0 && c.g == 0 && c.b == 0;
}

const RGB kBlack{0, 0, 0};
const RGB kWhite{255, 255, 255};
const RGB kSilver{192, 192, 192};  // the group box colour, so the views blend in

// ---------------------------------------------------------------- image

struct Image {
    int w = 0, h = 0;
    std::vector<RGB> px;
    Image() = default;
    // The cast comes before the multiplication, so the pixel count is computed in size_t and not
    // in int.
    Image(int w_, int h_, RGB fill) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, fill) {}
    // Pixels are stored row by row from the top. There is no bounds check here, so callers must
    // keep 0 <= x < w and 0 <= y < h.
    RGB& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    RGB at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

// ---------------------------------------------------------------- canvas

struct Pt {
    double x, y;
};
using Path = std::vector<Pt>;
using Shader = std::function<RGB(double, double)>;

// A supersampled raster. Drawing calls take model coordinates, mapped by a
// simple scale-and-offset transform so that one drawing routine can serve
// pictures of different size (the side view is reused on the splash).
class Canvas {
public:
    // The buffer holds ss * ss subsamples per output pixel, all starting as the background colour.
    // A 367 x 111 picture with ss = 4 becomes a raster of 1468 x 444.
    Canvas(int w, int h, int ss, RGB bg) : w_(w), h_(h), s_(ss), buf_(static_cast<size_t>(w * ss) * (h * ss), bg) {}

    void setTransform(double scale, double ox, double oy) { setTransform(scale, scale, ox, oy); }
    // A model point p lands on output pixel o + s * p, before supersampling is applied. A call
    // replaces the previous transform instead of adding to it, and the setting stays until the
    // next call, so code that draws in plain pixels afterwards has to set (1, 0, 0) again. Neither
    // scale may be zero, because fill() divides by both to get back to model coordinates.
    void setTransform(double sx, double sy, double ox, double oy) {
        sx_ = sx;
        sy_ = sy;
        ox_ = ox;
        oy_ = oy;
    }

    // Scanline polygon fill with the even-odd rule. The contours are closed implicitly, their
    // direction doesn't matter, and a contour inside another one cuts a hole. Rectangles,
    // ellipses, lines and text all end up here, so clipping and blending are decided in this one
    // place.
    void fill(const std::vector<Path>& contours, const Shader& shade, double alpha = 1.0) {
        const int W = w_ * s_, H = h_ * s_;
        std::vector<std::vector<Pt>> dev;
        double ymin = 1e18, ymax = -1e18;
        for (const auto& c : contours) {
            std::vector<Pt> d;
            for (const auto& p : c) {
                // Device coordinates count subsamples, hence the extra factor s_ after the
                // transform.
                Pt q{(ox_ + sx_ * p.x) * s_, (oy_ + sy_ * p.y) * s_};
                ymin = std::min(ymin, q.y);
                ymax = std::max(ymax, q.y);
                d.push_back(q);
            }
            dev.push_back(std::move(d));
        }
        // Limiting the rows to the buffer lets shapes reach past the picture edge; the part
        // outside is dropped. The columns are limited in the same way below.
        int j0 = std::max(0, static_cast<int>(std::floor(ymin)));
        int j1 = std::min(H - 1, static_cast<int>(std::ceil(ymax)));
        std::vector<double> xs;
        for (int j = j0; j <= j1; ++j) {
            // Coverage is tested at the centre of each subsample row.
            double yc = j + 0.5;
            xs.clear();
            for (const auto& d : dev) {
                size_t n = d.size();
                for (size_t i = 0; i < n; ++i) {
                    Pt a = d[i], b = d[(i + 1) % n];
                    // The half-open comparison counts a vertex lying exactly on the scanline once.
                    // With yc = 4.5 and edges running 2 to 4.5 and 4.5 to 8, just the second
                    // matches. Counting both would break the pairing of crossings and spill colour
                    // along the row. Horizontal edges never match, so the division below can't be
                    // by zero.
                    if ((a.y <= yc && yc < b.y) || (b.y <= yc && yc < a.y))
                        xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
                }
            }
            // Once sorted, crossings 0-1, 2-3 and so on enclose the inside of the shape; this
            // pairing is the even-odd rule.
            std::sort(xs.begin(), xs.end());
            for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                // A subsample belongs to the span when its centre lies between the two crossings.
                // For crossings 2.3 and 5.7 this gives ceil(1.8) = 2 to floor(5.2) = 5, that is
                // the centres 2.5 to 5.5.
                int i0 = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5)));
                int i1 = std::min(W - 1, static_cast<int>(std::floor(xs[k + 1] - 0.5)));
                for (int i = i0; i <= i1; ++i) {
                    // The inverse transform hands the shader model coordinates, so gradients and
                    // stripes move and scale with the shape they belong to.
                    double mx = ((i + 0.5) / s_ - ox_) / sx_;
                    double my = (yc / s_ - oy_) / sy_;
                    RGB c = shade(mx, my);
                    RGB& dst = buf_[static_cast<size_t>(j) * W + i];
                    // Translucent paint is blended into each subsample with what is already there,
                    // so the result depends on drawing order and overlapping translucent shapes
                    // add up.
                    dst = alpha >= 1.0 ? c : mix(dst, c, alpha);
                }
            }
        }
    }
    void fill(const Path& p, const Shader& shade, double alpha = 1.0) { fill(std::vector<Path>{p}, shade, alpha); }
    // Wraps the flat colour in a shader that ignores its position, so plain and shaded fills share
    // the same code.
    void fill(const Path& p, RGB c, double alpha = 1.0) {
        fill(
            std::vector<Path>{p}, [c](double, double) { return c; }, alpha);
    }
    void rect(double x0, double y0, double x1, double y1, RGB c, double alpha = 1.0) {
        fill(Path{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, c, alpha);
    }
    void rect(double x0, double y0, double x1, double y1, const Shader& s) {
        fill(Path{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, s);
    }
    void ellipse(double cx, double cy, double rx, double ry, RGB c, double alpha = 1.0) {
        fill(ellipsePath(cx, cy, rx, ry), c, alpha);
    }
    void ellipse(double cx, double cy, double rx, double ry, const Shader& s) { fill(ellipsePath(cx, cy, rx, ry), s); }

    // A line of the given width with round caps.
    void line(double x0, double y0, double x1, double y1, double width, RGB c, double alpha = 1.0) {
        // The width is in model units as well, so outlines get thicker or thinner with the
        // transform.
        double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
        double r = width / 2;
        // A line without length has no direction to divide by. The body is then skipped, and an
        // opaque line still leaves a dot from its two caps.
        if (len > 1e-9) {
            // The normal scaled to half the width gives the four corners. A line from (0,0) to
            // (10,0) of width 2 has the normal (0,1) and covers y from -1 to 1.
            double nx = -dy / len * r, ny = dx / len * r;
            fill(Path{{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, c, alpha);
        }
        // Caps overlap the body of the line. With alpha below 1 the overlap would be blended twice
        // and show as darker discs, so translucent lines end square.
        if (alpha >= 1.0) {
            ellipse(x0, y0, r, r, c);
            ellipse(x1, y1, r, r, c);
        }
    }
    // Draws segment after segment as opaque lines, whose round caps also fill the gaps at the
    // corners. The path may be empty: testing i + 1 < n avoids the unsigned underflow that n - 1
    // would give.
    void stroke(const Path& p, double width, RGB c, bool closed) {
        size_t n = p.size();
        for (size_t i = 0; i + 1 < n; ++i) line(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, width, c);
        // With two points the closing segment would just retrace the first one.
        if (closed && n > 2) line(p[n - 1].x, p[n - 1].y, p[0].x, p[0].y, width, c);
    }

    // A polygon of n points standing in for the curve, one every 3.75 degrees at the default 96.
    // The start point isn't repeated at the end, since fill() closes the contour itself.
    static Path ellipsePath(double cx, double cy, double rx, double ry, int n = 96) {
        Path p;
        for (int i = 0; i < n; ++i) {
            double a = 2 * M_PI * i / n;
            p.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
        }
        return p;
    }

    // Averages the subsamples. With keepBlackExact, a pixel is pure black only
    // when all its subsamples are: pure black is the transparent colour of the
    // aircraft views, and edge blending must not create stray see-through pixels.
    Image resolve(bool keepBlackExact = false) const {
        Image out(w_, h_, kBlack);
        const int W = w_ * s_;
        const int n = s_ * s_;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                int r = 0, g = 0, b = 0;
                bool allBlack = true;
                for (int j = 0; j < s_; ++j)
                    for (int i = 0; i < s_; ++i) {
                        // Output pixel (x, y) owns the block of s_ x s_ subsamples whose top-left
                        // corner is (x * s_, y * s_).
                        RGB c = buf_[static_cast<size_t>(y * s_ + j) * W + (x * s_ + i)];
                        r += c.r;
                        g += c.g;
                        b += c.b;
                        allBlack = allBlack && isBlack(c);
                    }
                // Adding n / 2 before dividing rounds to nearest. With 16 subsamples a sum of 24
                // gives (24 + 8) / 16 = 2, where plain division would give 1.
                RGB c = rgb((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n);
                // Example with 16 subsamples: fifteen black ones and one of (7,7,7) give (7 + 8) /
                // 16 = 0, which would read as transparent. The pixel becomes (1,1,1) instead,
                // which looks the same but stays opaque.
                if (keepBlackExact && !allBlack && isBlack(c)) c = rgb(1, 1, 1);
                out.at(x, y) = c;
            }
        return out;
    }

private:
    // Output size in pixels and the number of subsamples along each side of a pixel; buf_ measures
    // w_ * s_ by h_ * s_.
    int w_, h_, s_;
    std::vector<RGB> buf_;
    // Starts as the identity, so model units equal output pixels until setTransform() is called.
    double sx_ = 1, sy_ = 1, ox_ = 0, oy_ = 0;
};

// Appends a cubic Bezier (without its start point) to a path.
void bez(Path& p, Pt c1, Pt c2, Pt e, int n = 16) {
    // The curve starts at the last point already in the path, so the path must not be empty. The
    // point is copied because the push_back calls below may move the vector's storage.
    Pt s = p.back();
    // Starting at 1 leaves out the start point, which is already there. At i = n, t is exactly 1
    // and u is 0, so the curve ends exactly on e and the next segment joins without a gap.
    for (int i = 1; i <= n; ++i) {
        double t = static_cast<double>(i) / n, u = 1 - t;
        p.push_back({u * u * u * s.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * e.x,
                     u * u * u * s.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * e.y});
    }
}

// Joins four quarter arcs, starting at the top right and going clockwise on screen, as y points
// down. The straight sides are the connections between one arc's end and the next arc's start. The
// radius must not exceed half the shorter side, or the arcs would cross.
Path roundRect(double x0, double y0, double x1, double y1, double r) {
    Path p;
    auto arc = [&](double cx, double cy, double a0) {
        for (int i = 0; i <= 8; ++i) {
            double a = a0 + M_PI / 2 * i / 8;
            p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
    };
    arc(x1 - r, y0 + r, -M_PI / 2);
    arc(x1 - r, y1 - r, 0);
    arc(x0 + r, y1 - r, M_PI / 2);
    arc(x0 + r, y0 + r, M_PI);
    return p;
}

// Works on a copy, so a shape defined once can be placed several times.
Path translate(const Path& p, double dx, double dy) {
    Path q = p;
    for (auto& v : q) {
        v.x += dx;
        v.y += dy;
    }
    return q;
}

// Clips a polygon to a rectangle (Sutherland-Hodgman): keeps the see-through
// areas inside the gauge they reveal.
Path clipRect(const Path& in, double x0, double y0, double x1, double y1) {
    Path p = in;
    // One pass cuts the polygon along a single side of the rectangle. It looks at each edge a-b
    // and emits what remains of it: the end point, the crossing point, both or nothing. If a pass
    // removes all points, the following passes loop over nothing and the result is an empty path.
    auto pass = [&](auto inside, auto cross) {
        Path out;
        for (size_t i = 0; i < p.size(); ++i) {
            Pt a = p[i], b = p[(i + 1) % p.size()];
            bool ia = inside(a), ib = inside(b);
            if (ia && ib)
                out.push_back(b);
            else if (ia)
                out.push_back(cross(a, b));
            else if (ib) {
                // An edge coming back inside needs two points, the crossing first and then its
                // end; swapping them would twist the outline.
                out.push_back(cross(a, b));
                out.push_back(b);
            }
        }
        // The result feeds the next pass, so after four passes the polygon satisfies all four
        // limits.
        p = out;
    };
    // The divisions here and in atY are sound because pass() asks for a crossing just when one end
    // is inside and the other outside, so the two coordinates differ.
    auto atX = [](Pt a, Pt b, double x) { return Pt{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    auto atY = [](Pt a, Pt b, double y) { return Pt{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    pass([&](Pt q) { return q.x >= x0; }, [&](Pt a, Pt b) { return atX(a, b, x0); });
    pass([&](Pt q) { return q.x <= x1; }, [&](Pt a, Pt b) { return atX(a, b, x1); });
    pass([&](Pt q) { return q.y >= y0; }, [&](Pt a, Pt b) { return atY(a, b, y0); });
    pass([&](Pt q) { return q.y <= y1; }, [&](Pt a, Pt b) { return atY(a, b, y1); });
    return p;
}

// ---------------------------------------------------------------- font
// A 5-wide pixel font; rows 0-6 hold capitals, rows 7-8 the descenders.

struct Glyph {
    char c;
    // Rows left out of the table are null pointers, so a row must be tested before its characters
    // are read. A row that is present has five characters, with '#' for ink.
    const char* rows[9];
};

// The space has to stay the first entry: glyph() returns entry 0 for characters that aren't in the
// table. The order of the others doesn't matter, as the search is linear.
const Glyph kFont[] = {
    {' ', {}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'%', {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
    {'&', {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"}},
    {'\'', {"..#..", "..#..", ".#..."}},
    {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#.."}},
    {',', {".....", ".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {'-', {".....", ".....", ".....", ".###."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##.."}},
    {'=', {".....", ".....", "#####", ".....", "#####"}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'b', {"#....", "#....", "####.", "#...#", "#...#", "#...#", "####."}},
    {'c', {".....", ".....", ".###.", "#....", "#....", "#...#", ".###."}},
    {'d', {"....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'f', {"..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."}},
    {'g', {".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
    {'h', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'j', {"...#.", ".....", "..##.", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'k', {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'p', {".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."}},
    {'q', {".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", "....#"}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
    {'t', {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
    {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'w', {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}},
    {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
    {'y', {".....", ".....", "#...#", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
    {'z', {".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"}},
};

// Unknown characters come out as a space instead of failing. The reference points into the static
// table and stays valid.
const Glyph& glyph(char c) {
    for (const auto& g : kFont)
        if (g.c == c) return g;
    return kFont[0];
}

using Bits = std::vector<std::vector<uint8_t>>;  // [row][col]

struct TextStyle {
    double px = 1;      // model pixels per font pixel
    bool bold = false;  // doubles every stroke one column to the right
    int smooth = 0;     // scale2x passes: rounds the diagonals of large letters
    bool mono = false;  // fixed cells, for typewriter lettering
    int gap = 1;        // font columns between letters
};

// Lays a line of text out as one bitmap (9 rows high).
Bits layout(const std::string& s, const TextStyle& st) {
    // All nine rows are built side by side and keep equal lengths; scale2x() and textWidth() take
    // the width from row 0.
    Bits rows(9);
    for (char ch : s) {
        const Glyph& g = glyph(ch);
        // Monospaced text uses the full five columns of each glyph, blank side columns included.
        int c0 = 0, c1 = 4;
        if (!st.mono) {
            // An inverted range, so the first inked column found sets both ends. If the glyph has
            // no ink, c1 stays at -1, which marks the space.
            c0 = 5;
            c1 = -1;
            for (int r = 0; r < 9; ++r)
                if (g.rows[r])
                    for (int c = 0; c < 5; ++c)
                        if (g.rows[r][c] == '#') {
                            c0 = std::min(c0, c);
                            c1 = std::max(c1, c);
                        }
            // A space has no ink to measure, so it gets a fixed width of two columns, plus the
            // gap.
            if (c1 < 0) {
                c0 = 0;
                c1 = 1;
            }  // space
        }
        // The proportional width is just the inked part: 'I' uses columns 1 to 3 and is 3 wide, or
        // 4 in bold, where the extra column holds the doubled stroke.
        int wide = c1 - c0 + 1 + (st.bold ? 1 : 0);
        for (int r = 0; r < 9; ++r) {
            std::vector<uint8_t> cell(wide, 0);
            if (g.rows[r])
                for (int c = c0; c <= c1; ++c)
                    if (g.rows[r][c] == '#') {
                        cell[c - c0] = 1;
                        if (st.bold) cell[c - c0 + 1] = 1;
                    }
            rows[r].insert(rows[r].end(), cell.begin(), cell.end());
            rows[r].insert(rows[r].end(), st.gap, 0);
        }
    }
    // Removes the gap after the last letter, so that widths end at the ink and centred or
    // right-aligned text sits correctly. An empty string leaves nine empty rows.
    for (auto& r : rows) r.resize(r.size() > static_cast<size_t>(st.gap) ? r.size() - st.gap : 0);
    return rows;
}

// Scale2x: doubles the bitmap and cuts or fills the corners of stair steps, so diagonals look
// smoother without any grey levels. Horizontal and vertical strokes keep their proportions.
Bits scale2x(const Bits& b) {
    int h = static_cast<int>(b.size()), w = h ? static_cast<int>(b[0].size()) : 0;
    // Reading outside the bitmap gives empty cells, so letters touching the border are rounded
    // there as well.
    auto at = [&](int x, int y) -> uint8_t {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return b[y][x];
    };
    Bits o(h * 2, std::vector<uint8_t>(w * 2, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t P = at(x, y), A = at(x, y - 1), B = at(x + 1, y), C = at(x - 1, y), D = at(x, y + 1);
            // Each of the four sub-cells copies a neighbour if the two neighbours at its corner
            // agree and differ from the opposite ones. An empty cell with ink above and to the
            // left, but none to the right or below, gets A = C = 1 and fills its top-left quarter.
            // An inked cell with ink just to the right and below loses that same quarter.
            o[2 * y][2 * x] = (C == A && C != D && A != B) ? A : P;
            o[2 * y][2 * x + 1] = (A == B && A != C && B != D) ? B : P;
            o[2 * y + 1][2 * x] = (D == C && D != B && C != A) ? C : P;
            o[2 * y + 1][2 * x + 1] = (B == D && B != A && D != C) ? D : P;
        }
    return o;
}

// Measures the layout without smoothing. That still matches the drawn text, because each smoothing
// pass doubles the columns and halves the cell size.
double textWidth(const std::string& s, const TextStyle& st) {
    Bits b = layout(s, st);
    return static_cast<double>(b[0].size()) * st.px;
}

// Draws text with its cap top at (x, y); returns its width.
double drawText(Canvas& cv, double x, double y, const std::string& s, const TextStyle& st, RGB col,
                double alpha = 1.0) {
    Bits b = layout(s, st);
    double cell = st.px;
    // The cell shrinks with each pass, so the text keeps its size: 4 units per font pixel with two
    // passes gives cells of 1 unit.
    for (int i = 0; i < st.smooth; ++i) {
        b = scale2x(b);
        cell /= 2;
    }
    for (size_t r = 0; r < b.size(); ++r) {
        size_t c = 0;
        // Neighbouring inked cells are merged into one rectangle. Separate rectangles could both
        // claim a subsample whose centre lies on their common edge, and translucent text would
        // then show darker seams.
        while (c < b[r].size()) {
            if (!b[r][c]) {
                ++c;
                continue;
            }
            size_t e = c;
            while (e < b[r].size() && b[r][e]) ++e;
            const auto at = [cell](size_t n) { return static_cast<double>(n) * cell; };
            cv.rect(x + at(c), y + at(r), x + at(e), y + at(r + 1), col, alpha);
            c = e;
        }
    }
    // The width is in model units, so a caller can place the next piece of text directly behind
    // this one.
    return textWidth(s, st);
}

// ---------------------------------------------------------------- emblem

// The maker's emblem in a 103 x 84 model box: a black figure, arms spread
// along the top edge of a downward red triangle, on black.
void drawEmblem(Canvas& cv) {
    cv.rect(0, 0, 103, 84, kBlack);
    // The centre line is the middle of the top edge, (5 + 98) / 2 = 51.5; the apex and the figure
    // are placed from it.
    const double top = 27, apexY = 81, left = 5, right = 98, cx = 51.5;
    Path tri{{left, top}, {right, top}, {cx, apexY}};
    cv.fill(tri, [&](double, double y) {
        double t = (y - top) / (apexY - top);
        return mix(rgb(236, 28, 24), rgb(150, 0, 0), t);
    });
    // Bright rim along the top edge gives the triangle some depth.
    cv.fill(Path{{left, top}, {right, top}, {right - 2.2, top + 1.6}, {left + 2.2, top + 1.6}}, rgb(255, 96, 80));

    // The figure, built from a head, a torso, outstretched arms and two legs.
    Path body;
    // The outline is one contour: from the neck out along the left arm, down the left side, up to
    // the crotch at (cx, 53), then back up the right side. Left and right points are mirror images
    // about cx, so a change on one side needs the same change on the other.
    body.push_back({cx - 3, 22});
    // Left arm along the top edge, hand at the far left.
    body.push_back({cx - 12, 23.5});
    body.push_back({cx - 38, 25.5});
    body.push_back({cx - 42, 25.0});
    body.push_back({cx - 43.5, 27.2});
    body.push_back({cx - 42, 29.4});
    body.push_back({cx - 38, 29.2});
    body.push_back({cx - 13, 30.0});
    body.push_back({cx - 8.5, 31});
    // Torso down to the hips.
    body.push_back({cx - 7, 44});
    body.push_back({cx - 7.5, 50});
    // Left leg.
    body.push_back({cx - 7, 62});
    body.push_back({cx - 6, 74});
    body.push_back({cx - 9, 77.5});
    body.push_back({cx - 2.2, 77.5});
    body.push_back({cx - 1.6, 62});
    body.push_back({cx, 53});
    // Right leg (mirror).
    body.push_back({cx + 1.6, 62});
    body.push_back({cx + 2.2, 77.5});
    body.push_back({cx + 9, 77.5});
    body.push_back({cx + 6, 74});
    body.push_back({cx + 7, 62});
    body.push_back({cx + 7.5, 50});
    body.push_back({cx + 7, 44});
    body.push_back({cx + 8.5, 31});
    body.push_back({cx + 13, 30.0});
    body.push_back({cx + 38, 29.2});
    body.push_back({cx + 42, 29.4});
    body.push_back({cx + 43.5, 27.2});
    body.push_back({cx + 42, 25.0});
    body.push_back({cx + 38, 25.5});
    body.push_back({cx + 12, 23.5});
    body.push_back({cx + 3, 22});
    Path head = Canvas::ellipsePath(cx, 14.5, 5.6, 6.4);
    // A dark red glow outlines the figure where it stands against black.
    cv.stroke(body, 2.6, rgb(120, 10, 8), true);
    cv.stroke(head, 2.6, rgb(120, 10, 8), true);
    // Blacks out the glow where head and shoulders meet, which would otherwise draw a red line
    // across the neck.
    cv.rect(cx - 2.4, 18, cx + 2.4, 23, kBlack);
    cv.fill(body, kBlack);
    cv.fill(head, kBlack);
    cv.rect(cx - 2.2, 19, cx + 2.2, 23, kBlack);  // neck
}

// ---------------------------------------------------------------- aircraft side view
// Model space is the 367 x 111 side-view picture, nose to the left.

struct SideStyle {
    // When false, drawTransportSide() paints windows and a door seam in place of the hold, and the
    // picture then has no large black area.
    bool cutaway = true;  // open cargo hold with crates
    RGB skinTop{206, 207, 210};
    RGB skinMid{184, 185, 189};
    RGB skinBottom{118, 119, 124};
    RGB outline{62, 63, 68};
    // Switches on the stripe along the fuselage, which skinShader() paints between y = 50.5 and
    // 55.5.
    bool cheatLine = false;
    RGB cheat{200, 22, 28};
};

// Cylinder shading: a highlight just below the top, darkening to the belly.
Shader skinShader(const SideStyle& st, double yTop, double yBottom) {
    // The style is captured by value, so the returned shader stays valid after the caller's style
    // is gone.
    return [st, yTop, yBottom](double x, double y) {
        double t = (y - yTop) / (yBottom - yTop);
        RGB hl = mix(st.skinTop, kWhite, 0.3);
        // Three gradient bands. For the fuselage, with y from 30 to 95, the highlight is at t =
        // 0.2 or y = 43, and the middle tone is reached at t = 0.4 or y = 56. Positions above or
        // below the range get the end colours, because mix() clamps.
        RGB c = t < 0.2   ? mix(st.skinTop, hl, t / 0.2)
                : t < 0.4 ? mix(hl, st.skinMid, (t - 0.2) / 0.2)
                          : mix(st.skinMid, st.skinBottom, (t - 0.4) / 0.6);
        // The stripe uses fixed model coordinates and not t, so it stays level whatever range the
        // shader was made for. Shapes that don't reach this band, such as the wing root fairing,
        // are shaded normally. Its top unit is a lighter red, like an edge catching light.
        if (st.cheatLine && x > 12 && y >= 50.5 && y <= 55.5) c = y < 51.5 ? rgb(230, 60, 60) : st.cheat;
        return c;
    };
}

Path fuselagePath() {
    // Starts and ends at the nose point (10, 70). The path goes back along the top to the tail,
    // forward down the upswept belly to (228, 95), and along the flat belly at y = 95, the value
    // to which the skin gradient is stretched.
    Path p{{10, 70}};
    bez(p, {11, 56}, {22, 44}, {36, 38.5});
    bez(p, {44, 34.5}, {52, 31.5}, {62, 31});
    p.push_back({262, 30});
    p.push_back({338, 25.5});
    p.push_back({354, 26.5});
    p.push_back({355.5, 35});
    bez(p, {318, 58}, {272, 94}, {228, 95});
    p.push_back({62, 95});
    bez(p, {34, 95}, {14, 87}, {10, 70});
    return p;
}

// One engine seen from the side: nacelle hanging under the wing, spinner
// and a turning propeller. (dx, dy) shifts it; shade darkens the far engine.
void drawEngineSide(Canvas& cv, const SideStyle& st, double dx, double dy, double shade) {
    // A shade of 0 keeps the style's own tones; higher values pull the upper colour towards the
    // belly tone and the lower one towards dark grey, which sets the far engine back.
    RGB top = mix(mix(st.skinTop, kWhite, 0.25), st.skinBottom, shade);
    RGB bot = mix(st.skinBottom, rgb(70, 70, 76), shade);
    Path n{{92, 24}};
    n.push_back({118, 21.5});
    n.push_back({186, 22.5});
    bez(n, {176, 30}, {166, 35}, {150, 36.5});
    n.push_back({112, 38.5});
    bez(n, {98, 38.8}, {91.5, 37}, {91.5, 33});
    bez(n, {91.5, 28}, {91.6, 25.5}, {92, 24});
    // The outline is written down at the near engine's place and moved afterwards. Details drawn
    // directly, such as the seams and the intake, have to add dx and dy themselves.
    n = translate(n, dx, dy);
    // The gradient has to move with the nacelle, so dy is taken off as well: it runs from y = 21 +
    // dy to 39 + dy.
    Shader s = [top, bot, dy](double, double y) { return mix(top, bot, (y - 21 - dy) / 18); };
    cv.fill(n, s);
    cv.stroke(n, 0.9, st.outline, true);
    RGB seam = mix(top, st.outline, 0.45);
    cv.line(104 + dx, 22 + dy, 104 + dx, 38.4 + dy, 0.6, seam);  // cowling joint
    cv.line(128 + dx, 21.8 + dy, 128 + dx, 37.6 + dy, 0.6, seam);
    // Chin air intake and exhaust stub.
    cv.ellipse(97 + dx, 37.4 + dy, 4.5, 1.5, mix(st.outline, kBlack, 0.3));
    cv.fill(translate(Path{{136, 35.6}, {150, 34.6}, {150, 37.2}, {136, 38.0}}, dx, dy), mix(bot, kBlack, 0.4));
    // Spinner.
    Path sp{{92, 25}};
    bez(sp, {86, 25.8}, {82.5, 29}, {81.5, 31});
    bez(sp, {82.5, 33}, {86, 36.4}, {92, 37});
    sp = translate(sp, dx, dy);
    cv.fill(sp, mix(top, kWhite, 0.3));
    cv.stroke(sp, 0.8, st.outline, true);
    // Turning propeller: a faint disc with two blades caught mid-turn.
    double cx = 88.5 + dx, cy = 31 + dy, ry = 15.5;
    // The disc is narrow because the propeller is seen edge on, and translucent so that whatever
    // lies behind it still shows.
    cv.ellipse(cx, cy, 2.8, ry, rgb(96, 98, 106), 0.45);
    RGB blade{60, 62, 68};
    // The blades are of unequal length, reaching up by 15.5 - 0.4 = 15.1 at most and down by 15.5
    // * 0.7 = 10.85, which makes the propeller look caught in mid-turn.
    cv.fill(Path{{cx - 1.5, cy - 3}, {cx - 1.0, cy - ry + 0.6}, {cx + 1.0, cy - ry + 0.4}, {cx + 1.5, cy - 3}}, blade);
    cv.fill(Path{{cx - 1.5, cy + 3}, {cx - 1.0, cy + ry * 0.7}, {cx + 1.0, cy + ry * 0.7}, {cx + 1.5, cy + 3}}, blade);
}

void drawCrate(Canvas& cv, double x0, double y0, double x1, double y1, bool brace) {
    const RGB wood{196, 148, 84};
    const RGB dark{150, 104, 52};
    const double w = 1.6;
    // The stroke is centred on its path, so the path is inset by half its width and the frame's
    // outer edge falls on the given rectangle. The inside isn't filled: in the cutaway it stays
    // black, and the gauge shows through the crates.
    cv.stroke(
        Path{{x0 + w / 2, y0 + w / 2}, {x1 - w / 2, y0 + w / 2}, {x1 - w / 2, y1 - w / 2}, {x0 + w / 2, y1 - w / 2}}, w,
        wood, true);
    // Corner posts and a brace mark the boxes as wooden crates.
    cv.rect(x0, y0, x0 + 2.6, y1, wood);
    cv.rect(x1 - 2.6, y0, x1, y1, wood);
    if (brace) cv.line(x0 + 2.6, y1 - 1.2, x1 - 2.6, y0 + 1.2, 1.2, dark);
}

// Paints from back to front, and later shapes cover earlier ones: fin, fuselage, hold, landing
// gear, tailplane, far engine, wing, near engine, then small details. Moving a step changes what
// hides what.
void drawTransportSide(Canvas& cv, const SideStyle& st) {
    // Fin first, so the fuselage skin covers its root.
    Path fin{{276, 31}, {322, 4.5}, {347, 3.5}, {353, 27}, {345, 31}};
    Shader finShade = [st](double x, double) { return mix(st.skinTop, st.skinMid, (x - 280) / 70); };
    cv.fill(fin, finShade);
    // This stroke leaves out the last root point and stays open, so no line is drawn where the fin
    // meets the fuselage.
    cv.stroke(Path{{276, 31}, {322, 4.5}, {347, 3.5}, {353, 27}}, 1.0, st.outline, false);
    cv.line(336.5, 5.5, 341.5, 27, 0.7, mix(st.outline, st.skinMid, 0.4));  // rudder hinge

    Path fus = fuselagePath();
    cv.fill(fus, skinShader(st, 30, 95));
    cv.stroke(fus, 1.1, st.outline, true);

    // Dorsal fillet blends the fin into the fuselage.
    Path fillet{{262, 30.5}, {300, 21}, {306, 28}};
    cv.fill(fillet, finShade);
    cv.line(262, 30.3, 300, 21.5, 0.9, st.outline);

    // Frame lines.
    RGB panel = mix(st.skinMid, st.outline, 0.35);
    for (double x : {276.0, 300.0}) {
        // The frame line farther aft ends higher, because the belly already sweeps up there.
        double yb = x < 280 ? 79 : 68;
        cv.line(x, 32, x, yb, 0.6, panel);
    }
    // Rear loading ramp seam along the upswept belly.
    cv.line(252, 91.5, 318, 58, 0.7, panel);

    if (st.cutaway) {
        // The open hold: pure black, so the gauge underneath (56,40 to
        // 281,89) shows through; it stays inside that rectangle.
        Path hold{{60, 46}, {270, 46}, {270, 66}, {250, 88}, {60, 88}};
        // The bright edge is stroked first and the black fill then covers its inner half, leaving
        // a rim 1.6 wide. Done the other way round, the rim would eat into the see-through area.
        cv.stroke(hold, 3.2, mix(st.skinMid, kWhite, 0.45), true);  // cut edge of the skin
        cv.fill(hold, kBlack);
        // Floor beams under the hold.
        cv.rect(59, 88, 251, 90, rgb(112, 112, 118));
        // Crates, left and right of the middle where the percentage is shown.
        drawCrate(cv, 66, 66, 93, 88, true);
        drawCrate(cv, 95, 71, 120, 88, false);
        drawCrate(cv, 69, 51, 91, 66, false);
        drawCrate(cv, 122, 76, 142, 88, true);
        drawCrate(cv, 191, 67, 217, 88, true);
        drawCrate(cv, 219, 59, 241, 88, false);
        drawCrate(cv, 194, 53, 214, 67, false);
    } else {
        // Cargo door seams and a row of small windows in the cheat line.
        for (double x = 76; x <= 250; x += 22) cv.ellipse(x, 48, 1.9, 2.1, rgb(52, 62, 82));
        cv.stroke(roundRect(232, 56, 252, 86, 2), 0.7, panel, true);
    }

    // Landing gear sponson and wheels.
    Path spon{{136, 99}};
    bez(spon, {136, 93}, {142, 89}, {156, 88.5});
    spon.push_back({222, 88.5});
    bez(spon, {233, 89}, {240, 93}, {241, 99});
    Shader sponShade = [st](double, double y) { return mix(st.skinMid, st.skinBottom, (y - 88) / 12); };
    cv.fill(spon, sponShade);
    cv.stroke(spon, 1.0, st.outline, true);
    // The wheels reach down to 102 + 7 = 109, and the nose wheel to 103.5 + 5.2 = 108.7, so the
    // aircraft stands level within the 111-unit picture. The splash places its shadow by the same
    // 109.
    for (double x : {171.0, 203.0}) {
        cv.ellipse(x, 102, 7, 7, rgb(48, 48, 52));
        cv.ellipse(x, 102, 3.2, 3.2, rgb(150, 150, 156));
        cv.ellipse(x, 102, 1.2, 1.2, rgb(90, 90, 96));
    }
    // The strut starts at y = 92, above the belly line at 95, so no gap shows between it and the
    // fuselage.
    cv.line(50, 92, 50, 101, 2.2, rgb(110, 110, 116));
    cv.ellipse(50, 103.5, 5.2, 5.2, rgb(48, 48, 52));
    cv.ellipse(50, 103.5, 2.2, 2.2, rgb(150, 150, 156));

    // Horizontal tail, edge on.
    Path stab{{300, 30.5}};
    stab.push_back({352, 27.6});
    stab.push_back({364, 28.4});
    stab.push_back({364, 31});
    stab.push_back({352, 32});
    stab.push_back({300, 33});
    cv.fill(stab, mix(st.skinMid, st.skinBottom, 0.25));
    cv.stroke(stab, 0.8, st.outline, true);

    // Far engines (outboard, higher thanks to the dihedral), then the wing
    // seen edge on above its root fairing, then the near engines.
    drawEngineSide(cv, st, -8, -5, 0.3);
    Path fair{{100, 31}};
    bez(fair, {112, 24}, {140, 23}, {170, 22.5});
    fair.push_back({206, 23});
    bez(fair, {214, 25}, {220, 28}, {224, 31});
    cv.fill(fair, skinShader(st, 21, 40));
    // Left open, so the outline doesn't run along the bottom, where the fairing merges into the
    // fuselage.
    cv.stroke(fair, 0.9, st.outline, false);
    Path wing{{114, 20}};
    bez(wing, {114, 17.2}, {119, 15.8}, {130, 15.8});
    wing.push_back({204, 18.4});
    wing.push_back({204, 20.2});
    wing.push_back({130, 23.8});
    bez(wing, {119, 23.8}, {114, 22.6}, {114, 20});
    cv.fill(wing, [st](double, double y) { return mix(mix(st.skinTop, kWhite, 0.4), st.skinMid, (y - 16) / 8); });
    cv.stroke(wing, 0.9, st.outline, true);
    drawEngineSide(cv, st, 0, 0, 0.0);

    // Cockpit windows along the upper nose.
    RGB glass{44, 58, 84};
    RGB glint{120, 146, 182};
    Path w1{{21.5, 50.0}, {28.5, 43.4}, {32.5, 46.2}, {26.5, 52.0}};
    Path w2{{30.5, 42.2}, {39.5, 37.6}, {42.0, 41.2}, {34.5, 44.8}};
    Path w3{{41.5, 36.8}, {51.5, 33.4}, {52.5, 37.2}, {44.0, 40.2}};
    for (const Path* w : {&w1, &w2, &w3}) {
        cv.fill(*w, glass);
        cv.stroke(*w, 0.6, st.outline, true);
    }
    cv.line(28.5, 44.5, 25, 48.6, 0.7, glint);
    cv.line(38.5, 38.8, 34, 41.2, 0.7, glint);
    // Crew door with its porthole, nose radome seam, tail windows.
    cv.stroke(roundRect(42, 55, 55, 83, 2), 0.7, panel, true);
    cv.ellipse(48.5, 61, 2.3, 2.3, glass);
    cv.line(19, 50, 17, 88, 0.6, panel);
    cv.ellipse(280, 46, 1.9, 2.1, glass);
    cv.ellipse(292, 44.5, 1.9, 2.1, glass);
    // Anti-collision beacon on the fuselage top.
    cv.ellipse(238, 29.4, 1.8, 1.4, rgb(210, 40, 40));
}

// ---------------------------------------------------------------- wing top view
// Model space is the 367 x 111 picture; the right wing, nose up, root left.

double wingLE(double x) {
    // The leading edge as a straight line: y = 20 at x = 16 and y = 34 at x = 340. With wingTE()
    // it defines the taper, and the shading, control surfaces, tank and engines all take their
    // positions from this pair.
    return 20 + (x - 16) * 14.0 / 324.0;
}
double wingTE(double x) {
    // Mirrors the leading edge, from y = 102 at x = 16 to 88 at x = 340, so the chord narrows from
    // 82 to 54.
    return 102 - (x - 16) * 14.0 / 324.0;
}

void drawWingTop(Canvas& cv) {
    const RGB outline{62, 63, 68};
    const RGB top{226, 227, 230}, back{160, 161, 166};
    // A strip of the fuselage's top at the root, with the wing fillet.
    cv.rect(-1, -1, 16, 112, [](double x, double) {
        return mix(rgb(146, 146, 152), rgb(218, 218, 222), std::clamp(1 - std::fabs(x - 6) / 10, 0.0, 1.0));
    });
    for (double y : {6.0, 40.0, 74.0, 108.0}) cv.line(-1, y, 15, y, 0.6, rgb(150, 150, 156));
    cv.line(15.5, -1, 15.5, 112, 1.0, outline);

    Path wing{{15, wingLE(15)}, {340, wingLE(340)}};
    bez(wing, {352, 34.2}, {358, 44}, {358, 61});
    bez(wing, {358, 78}, {352, 87.8}, {340, wingTE(340)});
    wing.push_back({15, wingTE(15)});
    Shader shade = [top, back](double x, double y) {
        // t is the position along the local chord, 0 at the leading and 1 at the trailing edge, so
        // the shading follows the taper instead of running in level bands.
        double t = (y - wingLE(x)) / (wingTE(x) - wingLE(x));
        RGB c = mix(top, back, t);
        // The front 12 % of the chord fades from a highlight into the normal gradient. At t = 0.12
        // the blend has fully arrived at c, so no step is visible.
        if (t < 0.12) c = mix(mix(top, kWhite, 0.45), c, t / 0.12);
        return c;
    };
    // Root fillets curve the leading and trailing edges into the fuselage.
    Path filletF{{15, wingLE(15) - 7}};
    bez(filletF, {17, wingLE(17) - 2}, {22, wingLE(22)}, {30, wingLE(30)});
    filletF.push_back({15, wingLE(30)});
    Path filletR{{15, wingTE(15) + 6}};
    bez(filletR, {17, wingTE(17) + 2}, {22, wingTE(22)}, {30, wingTE(30)});
    filletR.push_back({15, wingTE(30)});
    cv.fill(filletF, mix(top, kWhite, 0.3));
    cv.fill(filletR, back);
    cv.fill(wing, shade);
    cv.stroke(wing, 1.1, outline, true);
    // Filled after the wing has been stroked, so that the fillets cover the wing's outline near
    // the root and the surfaces seem to run into each other.
    cv.fill(filletF, mix(top, kWhite, 0.3));
    cv.fill(filletR, back);
    // Leaves out the last point, which lies within the wing; an outline drawn to it would cut
    // across the surface.
    cv.stroke(Path(filletF.begin(), filletF.end() - 1), 1.0, outline, false);
    cv.stroke(Path(filletR.begin(), filletR.end() - 1), 1.0, outline, false);

    // Flaps inboard, aileron outboard.
    RGB panel = mix(back, outline, 0.4);
    // The hinge line lies 9 units ahead of the trailing edge; the nose points up, so ahead means a
    // smaller y.
    auto hinge = [](double x) { return wingTE(x) - 9; };
    cv.line(18, hinge(18), 252, hinge(252), 0.8, panel);
    cv.line(256, hinge(256) + 1, 334, hinge(334) + 1.5, 0.8, panel);
    for (double x : {100.0, 180.0, 252.0, 256.0, 334.0}) {
        // Repeats the offsets of the aileron line above, 1 at x = 256 and 1.5 at x = 334, so that
        // the end lines start exactly on the hinge. Change both places together.
        double h = x >= 256 ? hinge(x) + (x == 334 ? 1.5 : 1) : hinge(x);
        cv.line(x, h, x, wingTE(x), 0.8, panel);
    }
    // Refuelling cap and a walkway line outboard of the tank.
    double capY = (wingLE(286) + wingTE(286)) / 2 - 4;
    cv.ellipse(286, capY, 3, 3, mix(top, outline, 0.5));
    cv.ellipse(286, capY, 1.6, 1.6, mix(top, kWhite, 0.5));
    cv.line(262, wingLE(262) + 9, 336, wingLE(336) + 9, 0.6, panel);
    // Green navigation light at the tip.
    cv.ellipse(355.5, 55, 1.8, 2.4, rgb(40, 190, 70));

    // The opened fuel tank between the spars: pure black (transparent), cut
    // to the gauge below (34,32 to 233,89) so only the gauge shows through.
    const double x0 = 35, x1 = 232, gy0 = 33, gy1 = 88;
    const double front = 8, rear = 11;
    // The sides follow the taper: at x = 35 the front line is at about 28.8 and the rear at 90.2,
    // at x = 232 they are at about 37.3 and 81.7.
    Path spars{{x0, wingLE(x0) + front}, {x1, wingLE(x1) + front}, {x1, wingTE(x1) - rear}, {x0, wingTE(x0) - rear}};
    // Near the root the tapered shape is taller than the gauge, so clipping flattens it to y = 33
    // to 88 there, while farther out the spar lines themselves form the edge. Without this, black
    // would reach past the gauge and let the window background through.
    Path tank = clipRect(spars, x0, gy0, x1, gy1);
    // As with the hold, the rim comes first and the black fill covers its inner half, so the
    // opening keeps its exact size.
    cv.stroke(tank, 3.0, mix(top, kWhite, 0.5), true);
    cv.fill(tank, kBlack);
    // Rib stubs along the cut show the structure inside.
    for (double x = 62; x < x1; x += 40) {
        // The same limits as the clipped tank, so each stub starts on the visible edge: at x = 62
        // the front line would be about 30, and the stub starts at 33. The stubs must follow the
        // black fill or they would be painted over.
        double yt = std::max(wingLE(x) + front, gy0), yb = std::min(wingTE(x) - rear, gy1);
        cv.line(x, yt, x, yt + 3, 1.4, rgb(170, 170, 176));
        cv.line(x, yb, x, yb - 3, 1.4, rgb(170, 170, 176));
    }

    // Engines: nacelles ahead of the wing, spinners and turning propellers.
    for (double cx : {110.0, 222.0}) {
        // The nacelle ends one unit behind the tank's front spar line; at cx = 222 that is about
        // 28.9 + 9 = 37.9.
        double yEnd = wingLE(cx) + front + 1;
        Path n{{cx - 8, 15}};
        bez(n, {cx - 8, 12}, {cx - 5.5, 11}, {cx, 11});
        bez(n, {cx + 5.5, 11}, {cx + 8, 12}, {cx + 8, 15});
        n.push_back({cx + 9, yEnd - 8});
        bez(n, {cx + 9, yEnd - 2}, {cx + 5, yEnd}, {cx, yEnd});
        bez(n, {cx - 5, yEnd}, {cx - 9, yEnd - 2}, {cx - 9, yEnd - 8});
        cv.fill(n, [cx](double x, double) {
            // The brightest line lies 2.5 units left of the centre, as if the light came from that
            // side.
            double t = std::fabs(x - (cx - 2.5)) / 9.5;
            return mix(rgb(236, 236, 240), rgb(146, 146, 152), t);
        });
        cv.stroke(n, 1.0, outline, true);
        cv.line(cx - 8.4, 21, cx + 8.4, 21, 0.6, mix(outline, top, 0.4));  // cowling seams
        cv.line(cx - 8.8, wingLE(cx) - 1, cx + 8.8, wingLE(cx) - 1, 0.6, mix(outline, top, 0.4));
        // Exhaust on the nacelle's outer side.
        cv.rect(cx + 3.5, yEnd - 13, cx + 6, yEnd - 6, rgb(86, 86, 92));
        // Propeller: a faint disc and two blades, then the spinner.
        cv.ellipse(cx, 10, 31, 2.8, rgb(120, 122, 128), 0.35);
        cv.fill(Path{{cx - 1, 8.6}, {cx - 30, 8.0}, {cx - 30, 10.0}, {cx - 1, 11.0}}, rgb(66, 68, 74));
        cv.fill(Path{{cx + 1, 8.6}, {cx + 24, 9.2}, {cx + 24, 11.0}, {cx + 1, 11.0}}, rgb(66, 68, 74));
        Path sp{{cx - 4.8, 11.5}};
        bez(sp, {cx - 4.8, 6.5}, {cx - 2, 3.5}, {cx, 3});
        bez(sp, {cx + 2, 3.5}, {cx + 4.8, 6.5}, {cx + 4.8, 11.5});
        cv.fill(sp, rgb(205, 206, 210));
        cv.stroke(sp, 0.8, outline, true);
    }
}

// ---------------------------------------------------------------- banner

Image drawBanner() {
    const int W = 415, H = 57;
    Canvas cv(W, H, 4, kBlack);
    cv.rect(0, 0, W, H, [](double x, double y) {
        // Black up to x = 40, then rising to full red at x = 400. The exponent slightly above 1
        // holds back the red at the start.
        double t = std::pow(std::clamp((x - 40) / 360.0, 0.0, 1.0), 1.1);
        RGB c = mix(kBlack, rgb(196, 8, 12), t);
        double v = y / 57.0;  // lit from above
        // The upper 35 % keeps its colour; below that the picture darkens gradually, up to 45 %
        // towards black at the bottom edge.
        return mix(c, mix(c, kBlack, 0.45), std::max(0.0, v - 0.35) / 0.65);
    });
    cv.rect(0, 0, W, 1.2, rgb(255, 255, 255), 0.12);
    // Logo: the emblem.
    cv.setTransform(0.56, 3, 5.5);
    drawEmblem(cv);
    // Back to plain pixels; otherwise the text below would be shrunk and shifted together with the
    // emblem.
    cv.setTransform(1, 0, 0);

    TextStyle big;
    big.px = 4;
    big.bold = true;
    big.smooth = 2;
    double x = 68;
    // Shadows are drawn before the white text, slightly to the right and below, so that just their
    // edges stay visible.
    drawText(cv, x + 1.5, 6.5, "LASTORA", big, kBlack, 0.55);  // shadow
    // The returned width places the version text, so it follows along if the name or its style
    // changes.
    double w = drawText(cv, x, 5, "LASTORA", big, kWhite);
    TextStyle mid;
    mid.px = 2;
    mid.smooth = 1;
    drawText(cv, x + w + 11, 20, "Version 1.0", mid, kBlack, 0.5);
    drawText(cv, x + w + 10, 19, "Version 1.0", mid, kWhite);
    TextStyle small;
    drawText(cv, x + 1, 42, "Havrin Simulations  -  cargo and fuel planner for the Orvanta", small, kWhite);
    cv.rect(x, 37.5, W - 8, 38.3, kWhite, 0.35);
    return cv.resolve();
}

// ---------------------------------------------------------------- aircraft pictures

Image drawSideView() {
    Canvas cv(367, 111, 4, kSilver);
    drawTransportSide(cv, SideStyle{});
    // Black must stay exact here, because black pixels are the window onto the gauge. The other
    // pictures have no transparent colour and use the plain average.
    Image img = cv.resolve(true);
    img.at(0, img.h - 1) = kBlack;  // the bottom-left pixel names the transparent colour
    return img;
}

Image drawWingView() {
    Canvas cv(367, 111, 4, kSilver);
    drawWingTop(cv);
    Image img = cv.resolve(true);
    // As in the side view, this corner names the transparent colour, and overGauge() reads it from
    // there.
    img.at(0, img.h - 1) = kBlack;
    return img;
}

// ---------------------------------------------------------------- emblem and splash

Image drawEmblemPicture() {
    Canvas cv(103, 84, 4, kBlack);
    drawEmblem(cv);
    return cv.resolve();
}

Image drawSplash() {
    const int W = 462, H = 321;
    const double horizon = 214;
    // Three subsamples per side, nine per pixel; the two aircraft views use sixteen.
    Canvas cv(W, H, 3, kBlack);
    // Sky, deep blue overhead to hazy near the horizon.
    cv.rect(0, 0, W, horizon + 1, [horizon](double, double y) {
        double t = y / horizon;
        return mix(rgb(38, 92, 178), rgb(168, 202, 234), std::pow(t, 1.3));
    });
    // Soft clouds.
    struct Cloud {
        double x, y, s;
    };
    for (Cloud c : {Cloud{420, 80, 0.7}, Cloud{300, 122, 0.8}, Cloud{60, 160, 0.9}}) {
        // Each cloud is five overlapping translucent puffs, with the odd ones raised a little.
        // Where puffs overlap the white adds up, so a cloud is denser in the middle than at its
        // ends.
        for (int i = 0; i < 5; ++i) {
            double dx = (i - 2) * 14 * c.s, dy = (i % 2) * -5 * c.s;
            cv.ellipse(c.x + dx, c.y + dy, 16 * c.s, 8 * c.s, rgb(244, 247, 252), 0.35);
        }
    }
    // Faint weight figures drifting over the sky.
    struct Figure {
        double x, y;
        const char* s;
        double px;
    };
    const Figure figs[] = {
        {386, 14, "11442 lbs", 1}, {372, 46, "5189 kg", 2},   {22, 126, "18250 lbs", 2},  {364, 98, "2730 gal", 2},
        {150, 132, "8276 kg", 1},  {318, 146, "9125 lbs", 1}, {124, 116, "1365 gal", 1},  {236, 162, "43308 lbs", 1},
        {26, 176, "19640 kg", 1},  {414, 166, "684 gal", 1},  {396, 132, "73000 lbs", 1}, {232, 120, "4138 kg", 1},
        {212, 84, "9125 gal", 2},
    };
    for (const auto& f : figs) {
        TextStyle st;
        st.px = f.px;
        // Smoothing is used for the double-size figures alone; at one pixel per font pixel it
        // would just blur the small letters.
        st.smooth = f.px > 1 ? 1 : 0;
        drawText(cv, f.x, f.y, f.s, st, rgb(200, 204, 212), 0.5);
    }

    // Low buildings before the horizon: hangars, offices, a control tower.
    auto building = [&](double x0, double y0, double x1, RGB c) {
        cv.rect(x0, y0, x1, horizon + 2, c);
        cv.rect(x0, y0, x1, y0 + 1.5, mix(c, kWhite, 0.3));
    };
    cv.rect(0, horizon - 3, W, horizon + 2, rgb(96, 122, 92));  // distant tree line
    // The last clump is centred at 8 + 29 * 16.3 = 480.7, beyond the right edge at 462, so the
    // tree line spans the whole picture. The heights cycle through 4, 5 and 6.
    for (int i = 0; i < 30; ++i) cv.ellipse(8 + i * 16.3, horizon - 3, 10, 4 + (i % 3), rgb(88, 116, 86));
    building(10, 190, 70, rgb(176, 168, 150));
    for (double x = 16; x < 66; x += 9) cv.rect(x, 198, x + 5, 202, rgb(92, 110, 132));
    // Arched hangars.
    auto hangar = [&](double x0, double x1, double yTop, RGB c) {
        Path p{{x0, horizon + 2}, {x0, yTop + 8}};
        bez(p, {x0 + (x1 - x0) * 0.2, yTop}, {x1 - (x1 - x0) * 0.2, yTop}, {x1, yTop + 8});
        p.push_back({x1, horizon + 2});
        cv.fill(p, [c, yTop](double, double y) { return mix(mix(c, kWhite, 0.25), c, (y - yTop) / 14); });
        // The door takes up all but 6 units at each side and starts 14 below the roof, the depth
        // at which the wall gradient ends.
        cv.rect(x0 + 6, yTop + 14, x1 - 6, horizon + 2, mix(c, kBlack, 0.35));
        for (double x = x0 + 6; x < x1 - 6; x += 8) cv.line(x, yTop + 14, x, horizon + 2, 0.5, mix(c, kBlack, 0.5));
    };
    hangar(74, 160, 180, rgb(150, 156, 160));
    hangar(164, 236, 186, rgb(140, 146, 150));
    building(240, 196, 300, rgb(190, 178, 156));
    for (double x = 246; x < 296; x += 8) cv.rect(x, 202, x + 5, 206, rgb(92, 110, 132));
    // Control tower.
    cv.rect(312, 168, 322, horizon + 2, rgb(200, 196, 186));
    cv.rect(306, 160, 328, 170, rgb(60, 84, 100));
    cv.rect(305, 157, 329, 160.5, rgb(120, 120, 124));
    cv.rect(306, 170, 328, 171.5, rgb(150, 150, 150));
    building(330, 194, 400, rgb(172, 164, 146));
    hangar(404, 470, 184, rgb(146, 152, 156));

    // Airfield: grass strip, then the concrete apron.
    cv.rect(0, horizon + 1, W, horizon + 14,
            [horizon](double, double y) { return mix(rgb(118, 146, 86), rgb(96, 128, 70), (y - horizon) / 13); });
    cv.rect(0, horizon + 13, W, H, [horizon](double, double y) {
        return mix(rgb(160, 158, 150), rgb(124, 122, 116), (y - horizon - 13) / (321 - horizon - 13));
    });
    // Expansion joints running towards the horizon.
    for (int i = -8; i <= 16; ++i) {
        // The joints are 70 units apart at the bottom edge but 18 at the top of the apron, all
        // fanning out from the centre x = 231, which creates the perspective.
        double xb = 231 + i * 70, xt = 231 + i * 18;
        cv.line(xt, horizon + 14, xb, H + 1, 0.6, rgb(108, 106, 100));
    }
    // The spacing of 16, 22 and 30 units grows towards the viewer for the same reason.
    for (double y : {236.0, 252.0, 274.0, 304.0}) cv.line(0, y, W, y, 0.6, rgb(108, 106, 100));
    // Yellow taxi line.
    cv.line(0, 312, W, 296, 2.0, rgb(214, 180, 40));

    // The aircraft, silver with its red cheat line, and its shadow.
    // Stretched lengthwise: the side view's fuselage is deepened to hold the
    // gauge, the splash shows the slimmer real proportions.
    const double sx = 1.22, sy = 0.98, ox = 12, oy = 196;
    // The shadow is drawn before the transform is set, so it is converted by hand. It lies at
    // model y = 109, the lowest point of the main wheels, and must be painted before the aircraft
    // that stands on it.
    cv.ellipse(ox + sx * 190, oy + sy * 109, sx * 170, 5, rgb(60, 60, 58), 0.5);
    cv.setTransform(sx, sy, ox, oy);
    SideStyle st;
    st.cutaway = false;
    st.skinTop = rgb(226, 229, 234);
    st.skinMid = rgb(198, 202, 208);
    st.skinBottom = rgb(112, 116, 124);
    st.outline = rgb(70, 72, 80);
    st.cheatLine = true;
    drawTransportSide(cv, st);
    cv.setTransform(1, 0, 0);

    // Emblem on its black square, the name and the version.
    cv.rect(10, 10, 110, 110, kBlack);
    // The scaled emblem measures about 94.8 x 77.3; these offsets centre it on the 100 x 100 black
    // square that starts at (10, 10).
    cv.setTransform(0.92, 12.6, 21.4);
    drawEmblem(cv);
    cv.setTransform(1, 0, 0);
    TextStyle name;
    name.px = 5;
    name.bold = true;
    name.smooth = 2;
    drawText(cv, 124, 16, "Lastora", name, kBlack);
    TextStyle type;
    type.px = 2;
    type.mono = true;
    drawText(cv, 126, 70, "Version 1.0", type, kBlack);

    // Credit line.
    TextStyle credit;
    const std::string line = "Design and programming: Havrin Simulations 2002";
    // Measured first so that the line can be right-aligned: the white text ends 8 pixels from the
    // edge, its shadow 7.
    double cw = textWidth(line, credit);
    drawText(cv, W - cw - 7, H - 12, line, credit, rgb(40, 40, 40), 0.6);
    drawText(cv, W - cw - 8, H - 13, line, credit, kWhite);
    return cv.resolve();
}

// ---------------------------------------------------------------- icon
// Drawn pixel by pixel: at 32 and 16 pixels smoothing only blurs.

struct Icon {
    Image img;
    // One entry per pixel in the same order as img.px, 1 where the icon was painted. It is kept
    // apart from the colour, so black isn't needed as a transparent colour here.
    std::vector<uint8_t> opaque;
};

// Has two fixed layouts, one for 32 pixels and one used for other sizes, whose coordinates suit 16
// pixels.
Icon drawIcon(int size) {
    Icon ic{Image(size, size, kBlack), std::vector<uint8_t>(static_cast<size_t>(size) * size, 0)};
    // Sets colour and opacity together. Pixels never put stay black and transparent, and positions
    // outside the icon are ignored.
    auto put = [&](int x, int y, RGB c) {
        if (x < 0 || y < 0 || x >= size || y >= size) return;
        ic.img.at(x, y) = c;
        ic.opaque[static_cast<size_t>(y) * size + x] = 1;
    };
    const RGB edge{92, 56, 24}, paper{190, 132, 70}, light{214, 162, 100}, ink{52, 30, 14};
    const int m = size == 32 ? 1 : 0;
    // The card is lower than it is wide in the large icon: rows 4 to 27 of 32. The small one uses
    // rows 1 to 14 of 16.
    const int y0 = size == 32 ? 4 : 1, y1 = size - 1 - y0;
    // The label: brown card with a darker border and clipped corners.
    for (int y = y0; y <= y1; ++y)
        for (int x = m; x < size - m; ++x) {
            bool corner = (y == y0 || y == y1) && (x == m || x == size - m - 1);
            if (corner) continue;
            bool border = y == y0 || y == y1 || x == m || x == size - m - 1;
            // The modulo pattern strews lighter pixels over the card in slanted lines, as a
            // regular and repeatable grain.
            RGB c = border ? edge : ((x + y * 3) % 11 == 0 ? light : paper);
            if (!border && y == y0 + 1) c = light;
            put(x, y, c);
        }
    // "This way up": two arrows over a bar.
    auto arrows = [&](int cxA, int cxB, int top, int shaft, int bar0, int bar1) {
        for (int cx : {cxA, cxB}) {
            put(cx, top, ink);
            for (int i = -1; i <= 1; ++i) put(cx + i, top + 1, ink);
            for (int i = -2; i <= 2; ++i) put(cx + i, top + 2, ink);
            for (int y = top + 3; y < top + 3 + shaft; ++y) put(cx, y, ink);
        }
        for (int x = bar0; x <= bar1; ++x) put(x, top + 4 + shaft, ink);
    };
    if (size == 32) {
        arrows(11, 20, 6, 3, 8, 23);
        // CARGO in narrow stencil capitals: the breaks are the stencil bridges.
        static const char* const letters[5][7] = {
            {".###", "#...", "#...", "#...", "#...", "#...", ".###"},  // C
            {".##.", "#..#", "#..#", "####", "#..#", "#..#", "#..#"},  // A
            {"#.#.", "#..#", "#..#", "#.#.", "#.#.", "#..#", "#..#"},  // R
            {".###", "#...", "#...", "#.##", "#..#", "#..#", ".###"},  // G
            {".##.", "#..#", "#..#", "....", "#..#", "#..#", ".##."},  // O
        };
        for (int k = 0; k < 5; ++k)
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 4; ++c)
                    if (letters[k][r][c] == '#') put(4 + k * 5 + c, 17 + r, ink);
    } else {
        arrows(5, 10, 3, 2, 3, 12);
        for (int x = 3; x <= 12; ++x)  // lettering too small to read: a stencilled line
            if (x != 6 && x != 10) put(x, 12, ink);
    }
    return ic;
}

// ---------------------------------------------------------------- palettes

struct Indexed {
    // The entry numbers are stored as bytes, so a palette may hold at most 256 colours. The index
    // vector has one entry per pixel, row by row from the top.
    std::vector<RGB> palette;
    std::vector<uint8_t> index;
};

// Packs a colour into one number that is unique for it: used as the hash key, and as a fixed order
// for sorting.
uint32_t key(RGB c) {
    return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
}

// Median cut: splits the colour box with the widest weighted spread until the
// palette is full, then maps each pixel to its nearest palette entry.
Indexed quantize(const Image& img, int maxColours) {
    std::unordered_map<uint32_t, int> hist;
    // Works on distinct colours with their pixel counts, so large flat areas cost little.
    for (const RGB& c : img.px) ++hist[key(c)];
    struct Entry {
        RGB c;
        int n;
    };
    std::vector<Entry> all;
    for (const auto& [k, n] : hist) all.push_back({rgb(k >> 16, (k >> 8) & 255, k & 255), n});
    // The order of a hash map isn't defined. Sorting gives the splitting a fixed starting order,
    // which the reproducible output relies on.
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return key(a.c) < key(b.c); });
    std::vector<std::vector<Entry>> boxes{all};
    // Returns the widest channel range of a box and reports which channel it was; on a tie the
    // earlier channel wins.
    auto spread = [](const std::vector<Entry>& b, int& channel) {
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        for (const auto& e : b) {
            int v[3] = {e.c.r, e.c.g, e.c.b};
            for (int i = 0; i < 3; ++i) {
                lo[i] = std::min(lo[i], v[i]);
                hi[i] = std::max(hi[i], v[i]);
            }
        }
        channel = 0;
        for (int i = 1; i < 3; ++i)
            if (hi[i] - lo[i] > hi[channel] - lo[channel]) channel = i;
        return hi[channel] - lo[channel];
    };
    while (static_cast<int>(boxes.size()) < maxColours) {
        int best = -1, ch = 0;
        double bestScore = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].size() < 2) continue;
            int c;
            int s = spread(boxes[i], c);
            long n = 0;
            for (const auto& e : boxes[i]) n += e.n;
            // Weighs colour range against pixel count, with the root damping large areas. A range
            // of 100 over 400 pixels scores 2000, a range of 50 over 10000 pixels scores 5000, so
            // the second box is split first.
            double score = s * std::sqrt(static_cast<double>(n));
            if (score > bestScore) {
                bestScore = score;
                best = static_cast<int>(i);
                ch = c;
            }
        }
        // When each box is down to a single colour nothing can be split any more. The palette then
        // stays shorter than asked for and holds the picture's exact colours.
        if (best < 0) break;
        auto& b = boxes[best];
        auto comp = [ch](const Entry& e) { return ch == 0 ? e.c.r : ch == 1 ? e.c.g : e.c.b; };
        std::sort(b.begin(), b.end(), [&](const Entry& a, const Entry& e) { return comp(a) < comp(e); });
        long total = 0, run = 0;
        for (const auto& e : b) total += e.n;
        // The cut falls where half of the pixels, not half of the colours, have been passed. With
        // counts 5, 1, 1, 1 the running sum 5 already reaches half of 8, so the cut is after the
        // first colour. The loop stops before the last entry, so neither part is ever empty and
        // the averages below don't divide by zero.
        size_t cut = 1;
        for (size_t i = 0; i + 1 < b.size(); ++i) {
            run += b[i].n;
            cut = i + 1;
            if (run * 2 >= total) break;
        }
        // The upper part is copied out before the box is shortened. The push_back comes last
        // because it may move the boxes and leave b dangling.
        std::vector<Entry> hiPart(b.begin() + cut, b.end());
        b.resize(cut);
        boxes.push_back(std::move(hiPart));
    }
    Indexed out;
    for (const auto& b : boxes) {
        double r = 0, g = 0, bl = 0, n = 0;
        for (const auto& e : b) {
            // Each palette entry is the average of its box weighted by pixel count, so it lies
            // close to the colours that fill most of the area.
            r += e.c.r * e.n;
            g += e.c.g * e.n;
            bl += e.c.b * e.n;
            n += e.n;
        }
        out.palette.push_back(rgb(static_cast<int>(std::lround(r / n)), static_cast<int>(std::lround(g / n)),
                                  static_cast<int>(std::lround(bl / n))));
    }
    // Remembers the answer per distinct colour, so the palette search runs once for each of them
    // and not once per pixel.
    std::unordered_map<uint32_t, uint8_t> nearest;
    for (const RGB& c : img.px) {
        auto it = nearest.find(key(c));
        if (it == nearest.end()) {
            // The start distance is above any possible one: the largest is (3 + 4 + 2) * 255 * 255
            // = 585225.
            int bi = 0, bd = 1 << 30;
            for (size_t i = 0; i < out.palette.size(); ++i) {
                const RGB& p = out.palette[i];
                // Squared distance with green weighted most and blue least, roughly as the eye
                // judges differences. On equal distance the lower index wins.
                int d = 3 * (p.r - c.r) * (p.r - c.r) + 4 * (p.g - c.g) * (p.g - c.g) + 2 * (p.b - c.b) * (p.b - c.b);
                if (d < bd) {
                    bd = d;
                    bi = static_cast<int>(i);
                }
            }
            it = nearest.emplace(key(c), static_cast<uint8_t>(bi)).first;
        }
        out.index.push_back(it->second);
    }
    return out;
}

// Turns the indexed picture back into full colour, so the PNG preview shows the same colour loss
// as the BMP. The picture passed as like supplies just the size and must be the one that was
// quantized.
Image expand(const Image& like, const Indexed& q) {
    Image img(like.w, like.h, kBlack);
    for (size_t i = 0; i < img.px.size(); ++i) img.px[i] = q.palette[q.index[i]];
    return img;
}

// ---------------------------------------------------------------- file writers

using Bytes = std::vector<uint8_t>;

using little_endian::Put16;
using little_endian::Put32;
// PNG stores its numbers with the highest byte first, unlike BMP and ICO, which use the
// little-endian helpers.
void put32be(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back((v >> s) & 255);
}

// Opens in binary mode, as text mode on Windows would turn each byte 10 into two bytes. An
// existing file is overwritten, but a missing folder isn't created; that ends in the error
// message.
bool save(const std::string& path, const Bytes& b) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // fclose() stands first so that it runs even after a failed write. Its result counts too,
    // since buffered data may reach the disk just then and fail there.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

// Appends the 40-byte info header shared by BMP files and icon images. The field order is fixed by
// the format. A colour count of 0 stands for the full palette of the bit depth, or for no palette
// at 24 bits.
void infoHeader(Bytes& b, int w, int h, int bpp, uint32_t imageSize, uint32_t colours) {
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(w));
    Put32(b, static_cast<uint32_t>(h));  // positive: bottom-up rows
    Put16(b, 1);
    Put16(b, bpp);
    Put32(b, 0);  // BI_RGB
    Put32(b, imageSize);
    Put32(b, 2835);  // 72 dpi
    Put32(b, 2835);
    Put32(b, colours);
    Put32(b, colours);
}

// Pixel rows, bottom-up, each padded to 4 bytes.
Bytes pixelRows(const Image& img, const Indexed* q, int bpp) {
    Bytes out;
    // Rounds up to whole 32-bit units. The 415-pixel banner at 24 bits needs 1245 bytes, and (9960
    // + 31) / 32 * 4 gives 1248.
    int stride = ((img.w * bpp + 31) / 32) * 4;
    for (int y = img.h - 1; y >= 0; --y) {
        Bytes row(stride, 0);
        for (int x = 0; x < img.w; ++x) {
            if (bpp == 24) {
                RGB c = img.at(x, y);
                // BMP stores the channels as blue, green, red.
                row[x * 3] = c.b;
                row[x * 3 + 1] = c.g;
                row[x * 3 + 2] = c.r;
            } else if (bpp == 8) {
                row[x] = q->index[static_cast<size_t>(y) * img.w + x];
            } else {
                uint8_t v = q->index[static_cast<size_t>(y) * img.w + x] & 15;
                // Two pixels share a byte, with the left one in the upper half. The row starts out
                // as zeros, so OR can add the halves one after the other.
                row[x / 2] |= (x % 2 == 0) ? v << 4 : v;
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// With 8 or 4 bits per pixel a quantized picture must be passed as well; the default null suits
// just 24 bits.
bool writeBmp(const std::string& path, const Image& img, int bpp = 24, const Indexed* q = nullptr) {
    Bytes pix = pixelRows(img, q, bpp);
    uint32_t colours = bpp <= 8 ? (1u << bpp) : 0;
    // File header, info header and palette come before the pixels. With 256 colours that is 14 +
    // 40 + 1024 = 1078; at 24 bits the palette is empty and the offset is 54.
    uint32_t offset = 14 + 40 + colours * 4;
    Bytes b{'B', 'M'};
    Put32(b, offset + static_cast<uint32_t>(pix.size()));
    Put32(b, 0);
    Put32(b, offset);
    infoHeader(b, img.w, img.h, bpp, static_cast<uint32_t>(pix.size()), colours);
    for (uint32_t i = 0; i < colours; ++i) {
        // The palette is written at full length even if fewer colours are in use, since the pixel
        // offset was computed for the full table.
        RGB c = i < q->palette.size() ? q->palette[i] : kBlack;
        b.push_back(c.b);
        b.push_back(c.g);
        b.push_back(c.r);
        b.push_back(0);
    }
    b.insert(b.end(), pix.begin(), pix.end());
    return save(path, b);
}

// An icon file with 256-colour images, each with its AND mask, which every
// Windows version reads.
bool writeIco(const std::string& path, const std::vector<Icon>& icons) {
    std::vector<Bytes> blobs;
    for (const Icon& ic : icons) {
        Indexed q = quantize(ic.img, 256);
        Bytes xorBits = pixelRows(ic.img, &q, 8);
        Bytes andBits;
        int stride = ((ic.img.w + 31) / 32) * 4;
        for (int y = ic.img.h - 1; y >= 0; --y) {
            Bytes row(stride, 0);
            for (int x = 0; x < ic.img.w; ++x)
                if (!ic.opaque[static_cast<size_t>(y) * ic.img.w + x]) row[x / 8] |= 0x80 >> (x % 8);
            andBits.insert(andBits.end(), row.begin(), row.end());
        }
        Bytes b;
        // The icon format expects the doubled height here, because the colour rows and the mask
        // rows follow each other as one stacked bitmap. The colour count of 0 means a full table,
        // hence the 256 entries below.
        infoHeader(b, ic.img.w, ic.img.h * 2, 8, static_cast<uint32_t>(xorBits.size() + andBits.size()), 0);
        for (int i = 0; i < 256; ++i) {
            RGB c = i < static_cast<int>(q.palette.size()) ? q.palette[i] : kBlack;
            b.push_back(c.b);
            b.push_back(c.g);
            b.push_back(c.r);
            b.push_back(0);
        }
        b.insert(b.end(), xorBits.begin(), xorBits.end());
        b.insert(b.end(), andBits.begin(), andBits.end());
        blobs.push_back(std::move(b));
    }
    Bytes f;
    Put16(f, 0);
    Put16(f, 1);  // icon
    Put16(f, static_cast<uint32_t>(icons.size()));
    // The directory takes 6 bytes plus 16 per icon. With two icons the first image starts at 38. A
    // 32-pixel image takes 40 + 1024 + 1024 + 128 = 2216 bytes, so the second starts at 2254.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(icons.size());
    for (size_t i = 0; i < icons.size(); ++i) {
        f.push_back(static_cast<uint8_t>(icons[i].img.w));
        f.push_back(static_cast<uint8_t>(icons[i].img.h));
        f.push_back(0);  // 256 colours
        f.push_back(0);
        Put16(f, 1);
        Put16(f, 8);
        Put32(f, static_cast<uint32_t>(blobs[i].size()));
        Put32(f, offset);
        offset += static_cast<uint32_t>(blobs[i].size());
    }
    // Must append the images in the order used for the directory, or the offsets written above
    // would point to the wrong ones.
    for (const auto& b : blobs) f.insert(f.end(), b.begin(), b.end());
    return save(path, f);
}

// The CRC that PNG chunks require. The table is built on the first call. Passing an earlier result
// as crc continues the sum over more data, because the inversion at the end is undone at the
// start.
uint32_t crc32(const uint8_t* d, size_t n, uint32_t crc = 0) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ d[i]) & 255] ^ (crc >> 8);
    return ~crc;
}

void chunk(Bytes& out, const char* type, const Bytes& data) {
    // The length counts the data alone, while the checksum below covers the four type letters and
    // the data. That is why the two are joined into body first.
    put32be(out, static_cast<uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32be(out, crc32(body.data(), body.size()));
}

// PNG preview with stored (uncompressed) deflate blocks: no library needed.
bool writePng(const std::string& path, const Image& img) {
    Bytes raw;
    for (int y = 0; y < img.h; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < img.w; ++x) {
            RGB c = img.at(x, y);
            raw.push_back(c.r);
            raw.push_back(c.g);
            raw.push_back(c.b);
        }
    }
    Bytes z{0x78, 0x01};
    size_t pos = 0;
    do {
        // A stored block holds at most 65535 bytes. A 367 x 111 view has 111 * (1 + 3 * 367) =
        // 122322 raw bytes and so needs two blocks, of 65535 and 56787.
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        // The flag 1 marks the last block. The remaining bits of the byte are zero, which declares
        // the block as stored and lets the length start on a whole byte.
        z.push_back(pos + n == raw.size() ? 1 : 0);
        Put16(z, static_cast<uint32_t>(n));
        // The format wants the length followed by its one's complement, as a check on the length
        // field.
        Put16(z, static_cast<uint32_t>(~n & 0xFFFF));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    // Adler-32 over the uncompressed bytes, as the zlib stream demands at its end. b adds up the
    // already updated a, so the order of the two lines matters.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32be(z, (b << 16) | a);

    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    put32be(ihdr, static_cast<uint32_t>(img.w));
    put32be(ihdr, static_cast<uint32_t>(img.h));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return save(path, out);
}

// Shows how a view looks in the window: the picture over a bar gauge at 60 %,
// black pixels letting the gauge through.
Image overGauge(const Image& pic, int gx, int gy, int gw, int gh) {
    Image out(pic.w, pic.h, kSilver);
    // One subsample per pixel is enough, since all edges of the gauge lie on whole pixels.
    Canvas cv(pic.w, pic.h, 1, kSilver);
    cv.rect(gx, gy, gx + gw, gy + gh, rgb(0, 0, 0));
    cv.rect(gx + 1, gy + 1, gx + gw - 1, gy + gh - 1, kWhite);
    // Integer share of the width inside the frame: for the 225-wide gauge 223 * 60 / 100 = 133
    // pixels.
    int bar = (gw - 2) * 60 / 100;
    cv.rect(gx + 1, gy + 1, gx + 1 + bar, gy + gh - 1, rgb(0, 0, 128));
    Image g = cv.resolve();
    TextStyle st;
    double tw = textWidth("60%", st);
    // "60%" is 17 pixels wide, so on the side view's gauge it starts at x = 56 + 104 = 160 and y =
    // 40 + 21 = 61. The height of 7 leaves out the descender rows, which these characters don't
    // use.
    int tx = gx + static_cast<int>((gw - tw) / 2), ty = gy + (gh - 7) / 2;
    Bits b = layout("60%", st);
    for (int r = 0; r < 7; ++r)
        for (size_t c = 0; c < b[r].size(); ++c)
            if (b[r][c]) {
                RGB& p = g.at(tx + static_cast<int>(c), ty + r);
                // Inverts the pixels under the digits, so they stay readable on either ground:
                // black on the white part and light yellow on the dark blue bar.
                p = rgb(p.r ^ 255, p.g ^ 255, p.b ^ 255);
            }
    // Takes the transparent colour from the bottom-left pixel, the place where drawSideView() and
    // drawWingView() put it.
    RGB clear = pic.at(0, pic.h - 1);
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) {
            RGB c = pic.at(x, y);
            bool see = c.r == clear.r && c.g == clear.g && c.b == clear.b;
            out.at(x, y) = see ? g.at(x, y) : c;
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output-folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    // Results are collected with &=, which doesn't short-circuit: after a failed file the
    // remaining ones are still written, and the exit code reports the failure at the end.
    bool ok = true;

    Image banner = drawBanner();
    ok &= writeBmp(dir + "banner.bmp", banner);
    ok &= writePng(dir + "banner.png", banner);

    Image side = drawSideView();
    ok &= writeBmp(dir + "sideview.bmp", side);
    ok &= writePng(dir + "sideview.png", side);
    // The rectangle is given as position and size: 56 + 225 = 281 and 40 + 49 = 89, the limits the
    // hold was drawn to. If the gauge moves, this call and the hold's outline must change
    // together.
    ok &= writePng(dir + "sideview_over_gauge.png", overGauge(side, 56, 40, 225, 49));

    Image wing = drawWingView();
    ok &= writeBmp(dir + "wingview.bmp", wing);
    ok &= writePng(dir + "wingview.png", wing);
    // Matches the limits of the opened tank in drawWingTop(): 34 + 199 = 233 and 32 + 57 = 89.
    ok &= writePng(dir + "wingview_over_gauge.png", overGauge(wing, 34, 32, 199, 57));

    Icon icon32 = drawIcon(32), icon16 = drawIcon(16);
    ok &= writeIco(dir + "icon.ico", {icon32, icon16});
    Image iconView(32, 32, kSilver);  // preview and about-box picture: label on the dialog grey
    for (int i = 0; i < 32 * 32; ++i)
        if (icon32.opaque[i]) iconView.px[i] = icon32.img.px[i];
    ok &= writeBmp(dir + "icon.bmp", iconView);
    ok &= writePng(dir + "icon.png", iconView);
    Image icon16View(16, 16, kSilver);
    for (int i = 0; i < 16 * 16; ++i)
        if (icon16.opaque[i]) icon16View.px[i] = icon16.img.px[i];
    ok &= writePng(dir + "icon16.png", icon16View);

    Image splash = drawSplash();
    // The same quantized result goes into the BMP and, through expand(), into the PNG, so the
    // preview shows exactly the colours of the final picture.
    Indexed splashQ = quantize(splash, 256);
    ok &= writeBmp(dir + "splash.bmp", splash, 8, &splashQ);
    ok &= writePng(dir + "splash.png", expand(splash, splashQ));

    Image emblem = drawEmblemPicture();
    // Sixteen colours fit the 4 bits per pixel written below; a longer palette would lose the
    // upper bits of its index in pixelRows().
    Indexed emblemQ = quantize(emblem, 16);
    ok &= writeBmp(dir + "emblem.bmp", emblem, 4, &emblemQ);
    ok &= writePng(dir + "emblem.png", expand(emblem, emblemQ));

    // 0 means that all files were written and 1 that at least one failed; a wrong call has already
    // returned 2.
    return ok ? 0 : 1;
}
