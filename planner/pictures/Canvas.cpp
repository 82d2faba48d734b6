/*
 * Turns polygons into supersampled pixels and averages them down to an Image. Fill maps model
 * points to the subsample grid, finds where each scanline crosses the edges and colours the spans
 * between; later shapes cover or blend with earlier ones. Resolve only reads the buffer. The free
 * functions build or alter paths without touching a canvas.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace pictures {

// All contours of one call share the crossing list, so the fill is even-odd: a contour inside
// another cuts a hole, and winding direction does not matter.
void Canvas::Fill(const std::vector<Path>& contours, const Shader& shade, double alpha) {
    const int W = w_ * s_, H = h_ * s_;
    std::vector<std::vector<Pt>> dev;
    double ymin = 1e18, ymax = -1e18;
    for (const auto& c : contours) {
        std::vector<Pt> d;
        for (const auto& p : c) {
            Pt q{(ox_ + sx_ * p.x) * zoom_ * s_, (oy_ + sy_ * p.y) * zoom_ * s_};
            ymin = std::min(ymin, q.y);
            ymax = std::max(ymax, q.y);
            d.push_back(q);
        }
        dev.push_back(std::move(d));
    }
    int j0 = std::max(0, static_cast<int>(std::floor(ymin)));
    int j1 = std::min(H - 1, static_cast<int>(std::ceil(ymax)));
    std::vector<double> xs;
    for (int j = j0; j <= j1; ++j) {
        double yc = j + 0.5;
        xs.clear();
        for (const auto& d : dev) {
            size_t n = d.size();
            for (size_t i = 0; i < n; ++i) {
                Pt a = d[i], b = d[(i + 1) % n];
                // Half-open test: a vertex exactly on the scanline is not counted twice where the
                // outline passes through it. Horizontal edges never match, so the division below
                // cannot be by zero.
                if ((a.y <= yc && yc < b.y) || (b.y <= yc && yc < a.y))
                    xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Only subsamples whose centre lies in the span are painted: crossings at 2.2 and 5.4
            // give columns 2 to 4.
            int i0 = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5)));
            int i1 = std::min(W - 1, static_cast<int>(std::floor(xs[k + 1] - 0.5)));
            for (int i = i0; i <= i1; ++i) {
                // Undoes the mapping above so that shaders see model coordinates, whatever the
                // zoom or supersampling.
                double mx = ((i + 0.5) / (s_ * zoom_) - ox_) / sx_;
                double my = (yc / (s_ * zoom_) - oy_) / sy_;
                RGB c = shade(mx, my);
                RGB& dst = buf_[static_cast<size_t>(j) * W + i];
                dst = alpha >= 1.0 ? c : Mix(dst, c, alpha);
            }
        }
    }
}

Path Canvas::EllipsePath(double cx, double cy, double rx, double ry, int n) {
    Path p;
    for (int i = 0; i < n; ++i) {
        double a = 2 * M_PI * i / n;
        p.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return p;
}

Image Canvas::Resolve(bool keepBlackExact) const {
    Image out(w_, h_, kBlack);
    const int W = w_ * s_;
    const int n = s_ * s_;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            int r = 0, g = 0, b = 0;
            bool allBlack = true;
            for (int j = 0; j < s_; ++j)
                for (int i = 0; i < s_; ++i) {
                    RGB c = buf_[static_cast<size_t>(y * s_ + j) * W + (x * s_ + i)];
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    allBlack = allBlack && IsBlack(c);
                }
            // Adding n / 2 rounds to nearest: with 16 subsamples a sum of 24 gives 2, not 1.
            RGB c = Rgb((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n);
            // For example, one subsample of 7 among 15 black ones averages to 0 and is lifted to 1
            // here.
            if (keepBlackExact && !allBlack && IsBlack(c)) c = Rgb(1, 1, 1);
            out.At(x, y) = c;
        }
    return out;
}

void Bez(Path& p, Pt c1, Pt c2, Pt e, int n) {
    // The curve starts at the path's last point, so p must not be empty.
    Pt s = p.back();
    for (int i = 1; i <= n; ++i) {
        double t = static_cast<double>(i) / n, u = 1 - t;
        p.push_back({u * u * u * s.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * e.x,
                     u * u * u * s.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * e.y});
    }
}

// Nine points a corner, top right first, then clockwise on screen; the straight sides come from
// joining one arc's end to the next one's start.
Path RoundRect(double x0, double y0, double x1, double y1, double r) {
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

Path Translate(const Path& p, double dx, double dy) {
    Path q = p;
    for (auto& v : q) {
        v.x += dx;
        v.y += dy;
    }
    return q;
}

Path ClipRect(const Path& in, double x0, double y0, double x1, double y1) {
    Path p = in;
    // Cuts against one side at a time, each pass reading the polygon the last one left in p. Once
    // that is empty, later passes do nothing.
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
                // Entering: the crossing must come before b. cross runs only when a and b lie on
                // opposite sides, so its divisor is not zero.
                out.push_back(cross(a, b));
                out.push_back(b);
            }
        }
        p = out;
    };
    auto atX = [](Pt a, Pt b, double x) { return Pt{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    auto atY = [](Pt a, Pt b, double y) { return Pt{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    pass([&](Pt q) { return q.x >= x0; }, [&](Pt a, Pt b) { return atX(a, b, x0); });
    pass([&](Pt q) { return q.x <= x1; }, [&](Pt a, Pt b) { return atX(a, b, x1); });
    pass([&](Pt q) { return q.y >= y0; }, [&](Pt a, Pt b) { return atY(a, b, y0); });
    pass([&](Pt q) { return q.y <= y1; }, [&](Pt a, Pt b) { return atY(a, b, y1); });
    return p;
}

}  // namespace pictures
