// Icon shapes, in a unit square from -1 to 1 (y down), scaled onto the canvas.
#include "platform/render/art/Icons.h"

#include <cmath>
#include <functional>
#include <map>

#include "platform/core/Math.h"
#include "platform/render/Image.h"

namespace zel {

namespace {

// The canvas mapped to icon units: (cx, cy) is 0, size/2 is 1.
struct Pen {
    // A reference, so a Pen must not outlive the canvas it paints on; drawIcon makes one as a
    // temporary for a single call.
    Canvas& c;
    double cx, cy, s;
    Color col;
    // With cx 100 and size 40, s is 20, so x 0.85 lands on pixel 117.
    Point2 at(double x, double y) const { return {cx + x * s, cy + y * s}; }
    // Taken by value so the points can be turned into pixels in place without touching the
    // caller's list.
    void poly(std::vector<Point2> pts) const {
        for (Point2& p : pts) p = at(p.x, p.y);
        c.fillPolygon(pts, col);
    }
    void rect(double x0, double y0, double x1, double y1) const {
        c.fillRect(cx + x0 * s, cy + y0 * s, cx + x1 * s, cy + y1 * s, col);
    }
    // Corners are shifted and scaled, but r is a length and is only scaled; the radii and widths
    // below work the same way.
    void round(double x0, double y0, double x1, double y1, double r) const {
        c.fillRoundedRect(cx + x0 * s, cy + y0 * s, cx + x1 * s, cy + y1 * s, r * s, col);
    }
    void circle(double x, double y, double r) const { c.fillCircle(cx + x * s, cy + y * s, r * s, col); }
    void ring(double x, double y, double ro, double ri) const {
        c.fillRing(cx + x * s, cy + y * s, ro * s, ri * s, col);
    }
    void line(double x0, double y0, double x1, double y1, double w) const {
        c.line(cx + x0 * s, cy + y0 * s, cx + x1 * s, cy + y1 * s, w * s, col);
    }
    // An arc of radius r from angle a0 to a1 (degrees, 0 = right, clockwise on screen).
    void arc(double x, double y, double r, double a0, double a1, double w) const {
        // The arc is always 24 straight chords, whatever its sweep: 90 degrees gives steps of
        // 3.75, 280 degrees steps of about 11.7.
        int n = 24;
        for (int i = 0; i < n; ++i) {
            // The sweep is a double and is multiplied by i before dividing by n, so nothing is cut
            // to a whole number. The end of one chord uses the same formula as the start of the
            // next, so they meet.
            double t0 = (a0 + (a1 - a0) * i / n) * kDegToRad, t1 = (a0 + (a1 - a0) * (i + 1) / n) * kDegToRad;
            line(x + r * std::cos(t0), y + r * std::sin(t0), x + r * std::cos(t1), y + r * std::sin(t1), w);
        }
    }
};

void arrow(const Pen& p, double angleDeg) {
    // Drawn pointing right, then turned.
    double a = angleDeg * kDegToRad, ca = std::cos(a), sa = std::sin(a);
    // With y down a positive angle turns clockwise: at 90 degrees the tip (0.85, 0) goes to (0,
    // 0.85), below the centre, which is why "down" passes 90 and "up" 270.
    auto rot = [&](double x, double y) { return Point2{x * ca - y * sa, x * sa + y * ca}; };
    p.poly({rot(0.85, 0), rot(0.05, -0.7), rot(0.05, 0.7)});
    // The shaft runs to 0.2, past the back of the head at 0.05, so the two overlap and leave no
    // seam.
    Point2 a0 = rot(-0.8, 0), a1 = rot(0.2, 0);
    p.line(a0.x, a0.y, a1.x, a1.y, 0.4);
}

// Shared by "sound" and "mute". It stops at x 0.05, which leaves the right side free for the waves
// or the cross.
void speaker(const Pen& p) {
    p.poly({{-0.85, -0.3}, {-0.45, -0.3}, {0.05, -0.75}, {0.05, 0.75}, {-0.45, 0.3}, {-0.85, 0.3}});
}

// Built on the first call and kept for the program's life. The keys are views of string literals;
// a key made from a temporary string would dangle. An entry added here is at once known to both
// drawIcon and iconNames.
const std::map<std::string_view, std::function<void(const Pen&)>>& table() {
    static const std::map<std::string_view, std::function<void(const Pen&)>> t = {
        {"play",
         [](const Pen& p) {
             p.poly({{-0.55, -0.8}, {0.8, 0}, {-0.55, 0.8}});
         }},
        {"pause",
         [](const Pen& p) {
             p.rect(-0.65, -0.75, -0.2, 0.75);
             p.rect(0.2, -0.75, 0.65, 0.75);
         }},
        {"right", [](const Pen& p) { arrow(p, 0); }},
        {"down", [](const Pen& p) { arrow(p, 90); }},
        {"left", [](const Pen& p) { arrow(p, 180); }},
        {"up", [](const Pen& p) { arrow(p, 270); }},
        {"home",
         [](const Pen& p) {
             // A single outline walked round the house, stepping in at the bottom for the door, so
             // the fill has to cope with a concave polygon.
             p.poly({{0, -0.85},
                     {0.9, 0},
                     {0.6, 0},
                     {0.6, 0.8},
                     {0.15, 0.8},
                     {0.15, 0.3},
                     {-0.15, 0.3},
                     {-0.15, 0.8},
                     {-0.6, 0.8},
                     {-0.6, 0},
                     {-0.9, 0}});
         }},
        {"restart",
         [](const Pen& p) {
             // Sweeps 280 degrees clockwise from the upper right, leaving the gap at the top. The
             // arrowhead is centred near (0.3, -0.58), close to where the arc starts at (0.3,
             // -0.52).
             p.arc(0, 0, 0.6, -60, 220, 0.25);
             p.poly({{0.25, -0.95}, {0.65, -0.45}, {0.0, -0.35}});
         }},
        {"gear",
         [](const Pen& p) {
             for (int i = 0; i < 8; ++i) {
                 double a = i * kPi / 4, ca = std::cos(a), sa = std::sin(a);
                 auto r = [&](double x, double y) { return Point2{x * ca - y * sa, x * sa + y * ca}; };
                 // Teeth start at 0.55, inside the ring's outer radius of 0.66, so their roots
                 // merge with it. They stay clear of the hole, which ends at 0.28.
                 p.poly({r(0.55, -0.16), r(0.92, -0.12), r(0.92, 0.12), r(0.55, 0.16)});
             }
             p.ring(0, 0, 0.66, 0.28);
         }},
        {"sound",
         [](const Pen& p) {
             speaker(p);
             // Both waves are centred on the speaker's front edge; the larger reaches x 0.87 with
             // its stroke, still inside the unit square.
             p.arc(0.05, 0, 0.4, -45, 45, 0.14);
             p.arc(0.05, 0, 0.75, -45, 45, 0.14);
         }},
        {"mute",
         [](const Pen& p) {
             speaker(p);
             p.line(0.3, -0.35, 0.85, 0.35, 0.16);
             p.line(0.3, 0.35, 0.85, -0.35, 0.16);
         }},
        {"coin",
         [](const Pen& p) {
             p.ring(0, 0, 0.85, 0.62);
             p.rect(-0.12, -0.4, 0.12, 0.4);
         }},
        {"star",
         [](const Pen& p) {
             std::vector<Point2> pts;
             for (int i = 0; i < 10; ++i) {
                 // Even points lie on the outer radius and odd ones on the inner, 36 degrees
                 // apart. Starting at -90 degrees puts point 0 at (0, -0.9), the upright tip.
                 double r = i % 2 ? 0.4 : 0.9, a = -kPi / 2 + i * kPi / 5;
                 pts.push_back({r * std::cos(a), r * std::sin(a)});
             }
             p.poly(pts);
         }},
        {"close",
         [](const Pen& p) {
             p.line(-0.6, -0.6, 0.6, 0.6, 0.28);
             p.line(-0.6, 0.6, 0.6, -0.6, 0.28);
         }},
        {"check",
         [](const Pen& p) {
             p.line(-0.7, 0.05, -0.2, 0.55, 0.28);
             // Starts exactly where the short stroke ends, so the two form one tick.
             p.line(-0.2, 0.55, 0.75, -0.55, 0.28);
         }},
        {"camera",
         [](const Pen& p) {
             // An outlined body with the viewfinder hump on top, a ringed lens
             // with its glass in the middle and a small flash: one colour, so it
             // reads the same on every face.
             p.poly({{-0.42, -0.78}, {0.42, -0.78}, {0.56, -0.46}, {-0.56, -0.46}});
             // The body is four strokes and not a filled box, because a lens and flash in the same
             // colour would vanish on a fill.
             p.line(-0.86, -0.46, 0.86, -0.46, 0.16);
             p.line(0.86, -0.46, 0.86, 0.68, 0.16);
             p.line(0.86, 0.68, -0.86, 0.68, 0.16);
             p.line(-0.86, 0.68, -0.86, -0.46, 0.16);
             p.ring(0, 0.12, 0.44, 0.28);
             // Smaller than the ring's inner radius of 0.28, so an unpainted band from 0.14 to
             // 0.28 sets the glass apart.
             p.circle(0, 0.12, 0.14);
             p.rect(0.5, -0.3, 0.72, -0.14);
         }},
        {"trophy",
         [](const Pen& p) {
             p.poly({{-0.6, -0.8}, {0.6, -0.8}, {0.45, -0.05}, {0.12, 0.2}, {-0.12, 0.2}, {-0.45, -0.05}});
             // The angles pick the side: 90 to 270 passes through 180, bulging left, while -90 to
             // 90 bulges right.
             p.arc(-0.55, -0.45, 0.25, 90, 270, 0.12);
             p.arc(0.55, -0.45, 0.25, -90, 90, 0.12);
             p.rect(-0.1, 0.15, 0.1, 0.55);
             p.rect(-0.45, 0.55, 0.45, 0.8);
         }},
        {"cart",
         [](const Pen& p) {
             p.line(-0.95, -0.7, -0.65, -0.7, 0.12);
             p.poly({{-0.7, -0.5}, {0.85, -0.5}, {0.6, 0.25}, {-0.5, 0.25}});
             p.circle(-0.4, 0.6, 0.16);
             p.circle(0.45, 0.6, 0.16);
         }},
        {"share",
         [](const Pen& p) {
             // The links end at the circles' centres, so the dots cover their ends.
             p.line(-0.5, 0, 0.5, -0.55, 0.14);
             p.line(-0.5, 0, 0.5, 0.55, 0.14);
             p.circle(-0.5, 0, 0.25);
             p.circle(0.5, -0.55, 0.25);
             p.circle(0.5, 0.55, 0.25);
         }},
        {"lock",
         [](const Pen& p) {
             // 180 to 360 passes through 270, which is up with y down, so this is the upper half
             // of the circle.
             p.arc(0, -0.2, 0.4, 180, 360, 0.18);
             p.round(-0.65, -0.15, 0.65, 0.85, 0.12);
         }},
    };
    return t;
}

}  // namespace

bool drawIcon(Canvas& canvas, std::string_view name, double cx, double cy, double size, const Color& color) {
    auto it = table().find(name);
    // Leaves before a Pen is made, so the canvas is untouched.
    if (it == table().end()) return false;
    it->second(Pen{canvas, cx, cy, size / 2, color});
    return true;
}

// Filled once from the table's own keys, so the list matches what drawIcon accepts. The names come
// in the map's sorted order ("camera", "cart", "check", ...), not the order they are written in,
// and the returned reference stays valid between calls.
const std::vector<std::string_view>& iconNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> v;
        for (const auto& [k, f] : table()) v.push_back(k);
        return v;
    }();
    return names;
}

}  // namespace zel
