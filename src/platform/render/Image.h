// RGBA8 pictures in memory (row 0 at the top) and a small anti-aliased 2D
// canvas that the procedural textures, button faces and icons are drawn with.
// Pure CPU: no GL here, so textures can be built and checked headless.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace zel {

struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

Pixel toPixel(const Color& c);
Color toColor(const Pixel& p);

class Image {
public:
    Image() = default;
    Image(int width, int height, const Color& fill = Color::clear());

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    Pixel& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const Pixel& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const std::uint8_t* data() const { return &pixels_.data()->r; }
    std::uint8_t* data() { return &pixels_.data()->r; }
    std::size_t byteSize() const { return pixels_.size() * 4; }

    // Alpha-blends c over the pixel, with an extra coverage factor 0..1.
    void blend(int x, int y, const Color& c, float coverage = 1.0f);
    void flipVertically();
    // Mean colour of a rectangle (clipped), for tests and checks.
    Color average(int x0, int y0, int x1, int y1) const;

    // PNG through stb_image_write; false (with err) when the file cannot be written.
    bool writePng(const std::string& path, std::string& err) const;
    static bool readPng(const std::string& path, Image& out, std::string& err);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

struct Point2 {
    double x = 0, y = 0;
};

// Shapes in pixel coordinates (x right, y down); edges are anti-aliased by
// 4x4 supersampling of each covered pixel.
class Canvas {
public:
    explicit Canvas(Image& image) : image_(image) {}

    void fill(const Color& c);
    void fillRect(double x0, double y0, double x1, double y1, const Color& c);
    void fillRoundedRect(double x0, double y0, double x1, double y1, double radius, const Color& c);
    void fillCircle(double cx, double cy, double r, const Color& c);
    void fillRing(double cx, double cy, double rOuter, double rInner, const Color& c);
    // Any simple or self-intersecting polygon, even-odd rule.
    void fillPolygon(const std::vector<Point2>& points, const Color& c);
    // A line of thickness w with round ends.
    void line(double x0, double y0, double x1, double y1, double w, const Color& c);

    Image& image() { return image_; }

private:
    // `whole(xa, ya, xb, yb)`, where given, is true only when every sample
    // point within those extremes is inside: such a pixel takes full coverage
    // without testing its samples one by one (the same result, far cheaper for
    // the interior of a large shape).
    template <class Inside>
    void cover(double x0, double y0, double x1, double y1, const Color& c, Inside inside);
    template <class Inside, class Whole>
    void cover(double x0, double y0, double x1, double y1, const Color& c, Inside inside, Whole whole);
    Image& image_;
};

}  // namespace zel
