#pragma once
// A supersampled raster that fills and strokes paths, and the path helpers
// the scenes draw with.
#include <cmath>
#include <functional>
#include <vector>

#include "Colour.h"
#include "Image.h"

namespace pictures {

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
    // A w x h model drawn `zoom` times larger (a picture for a screen of
    // zoom x 96 dpi): w * zoom x h * zoom pixels, rounded.
    Canvas(int w, int h, int ss, RGB bg, double zoom = 1)
        : w_(static_cast<int>(std::lround(w * zoom))),
          h_(static_cast<int>(std::lround(h * zoom))),
          s_(ss),
          zoom_(zoom),
          buf_(static_cast<size_t>(w_) * ss * (static_cast<size_t>(h_) * ss), bg) {}

    void SetTransform(double scale, double ox, double oy) { SetTransform(scale, scale, ox, oy); }
    void SetTransform(double sx, double sy, double ox, double oy) {
        sx_ = sx;
        sy_ = sy;
        ox_ = ox;
        oy_ = oy;
    }

    void Fill(const std::vector<Path>& contours, const Shader& shade, double alpha = 1.0);
    void Fill(const Path& p, const Shader& shade, double alpha = 1.0) { Fill(std::vector<Path>{p}, shade, alpha); }
    void Fill(const Path& p, RGB c, double alpha = 1.0) {
        Fill(
            std::vector<Path>{p}, [c](double, double) { return c; }, alpha);
    }
    void Rect(double x0, double y0, double x1, double y1, RGB c, double alpha = 1.0) {
        Fill(Path{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, c, alpha);
    }
    void Rect(double x0, double y0, double x1, double y1, const Shader& s) {
        Fill(Path{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, s);
    }
    void Ellipse(double cx, double cy, double rx, double ry, RGB c, double alpha = 1.0) {
        Fill(EllipsePath(cx, cy, rx, ry), c, alpha);
    }
    void Ellipse(double cx, double cy, double rx, double ry, const Shader& s) { Fill(EllipsePath(cx, cy, rx, ry), s); }

    // A line of the given width with round caps.
    void Line(double x0, double y0, double x1, double y1, double width, RGB c, double alpha = 1.0) {
        double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
        double r = width / 2;
        if (len > 1e-9) {
            double nx = -dy / len * r, ny = dx / len * r;
            Fill(Path{{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, c, alpha);
        }
        if (alpha >= 1.0) {
            Ellipse(x0, y0, r, r, c);
            Ellipse(x1, y1, r, r, c);
        }
    }
    void Stroke(const Path& p, double width, RGB c, bool closed) {
        size_t n = p.size();
        for (size_t i = 0; i + 1 < n; ++i) Line(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, width, c);
        if (closed && n > 2) Line(p[n - 1].x, p[n - 1].y, p[0].x, p[0].y, width, c);
    }

    static Path EllipsePath(double cx, double cy, double rx, double ry, int n = 96);

    // Averages the subsamples. With keepBlackExact, a pixel is pure black only
    // when all its subsamples are: pure black is the transparent colour of the
    // aircraft views, and edge blending must not create stray see-through pixels.
    Image Resolve(bool keepBlackExact = false) const;

private:
    int w_, h_, s_;
    double zoom_;
    std::vector<RGB> buf_;
    double sx_ = 1, sy_ = 1, ox_ = 0, oy_ = 0;
};

// Appends a cubic Bezier (without its start point) to a path.
void Bez(Path& p, Pt c1, Pt c2, Pt e, int n = 16);
Path RoundRect(double x0, double y0, double x1, double y1, double r);
Path Translate(const Path& p, double dx, double dy);
// Clips a polygon to a rectangle (Sutherland-Hodgman): keeps the see-through
// areas inside the gauge they reveal.
Path ClipRect(const Path& in, double x0, double y0, double x1, double y1);

}  // namespace pictures
