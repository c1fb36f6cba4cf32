// The replay file: encoding, the checked reader, and the safe write.
#include "platform/app/ReplayFile.h"

#include <unistd.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/core/WriteFile.h"

namespace zel {

namespace {

// Turns a recorded run into bytes and back, and moves those bytes to and from disk. Encoding goes
// through a Writer that only appends; decoding goes through a Reader whose failure flag is checked
// after groups of reads. The two sides share no layout table, so the order of writes in encode and
// of reads in decode and readPayload must change together, along with kFormat. Pointer positions,
// time steps and track points are stored relative to earlier ones, so both sides carry the same
// running values from the same start. Saving encodes and then swaps the file in; loading bounds
// the size before it decodes.
constexpr char kMagic[4] = {'Z', 'R', 'P', 'L'};
constexpr std::size_t kMaxName = 256;
constexpr std::size_t kMaxProperties = 256;
constexpr std::size_t kMaxFrames = 1u << 24;  // about 77 hours of 60 frames a second
constexpr std::size_t kMaxEventsPerFrame = 4096;
// Both toUnits and the reader use this limit, so a step made by toUnits is never refused for its
// size.
constexpr std::uint32_t kMaxDtUnits = 3600u * 60000u;  // an hour in one frame

// The usual reflected CRC-32: start from all ones, take one table step per byte, invert at the
// end. The table is built once, on the first call.
std::uint32_t crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Appends to a buffer without checking ranges; the limits are enforced when the file is read.
class Writer {
public:
    std::string out;
    void u8(std::uint8_t v) { out.push_back(static_cast<char>(v)); }
    // Low byte first whatever the machine's own byte order: 0x1234 in two bytes becomes 0x34,
    // 0x12. Bits above the asked width are dropped.
    void fixed(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void f64(double v) { fixed(std::bit_cast<std::uint64_t>(v), 8); }
    void f32(float v) { fixed(std::bit_cast<std::uint32_t>(v), 4); }
    // Seven bits a byte, lowest group first, with the top bit set while more follow. 300 becomes
    // 0xAC, 0x02: its low seven bits are 0x2C, plus the 0x80 mark, and 2 is left over.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            u8(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        u8(static_cast<std::uint8_t>(v));
    }
    void str(std::string_view s) {
        varint(s.size());
        out.append(s);
    }
};

// Every read checks what is left first; the first failure sticks.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return at_ == in_.size(); }
    std::size_t left() const { return in_.size() - at_; }
    void fail() { ok_ = false; }
    // Past the end this gives 0 and marks the failure, so callers can read several fields in a row
    // and check ok() once before they use them.
    std::uint8_t u8() {
        if (!ok_ || at_ >= in_.size()) return fail(), 0;
        return static_cast<std::uint8_t>(in_[at_++]);
    }
    std::uint64_t fixed(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(u8()) << (8 * i);
        return v;
    }
    double f64() { return std::bit_cast<double>(fixed(8)); }
    float f32() { return std::bit_cast<float>(static_cast<std::uint32_t>(fixed(4))); }
    // At most ten bytes, enough for 64 bits; a tenth byte that still asks for more is a failure. A
    // read past the end also stops the loop, since the 0 it gives has no continuation bit.
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b = u8();
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        return fail(), 0;
    }
    std::string str(std::size_t max) {
        std::uint64_t n = varint();
        // The length is tested against both limits before anything is copied, so a damaged one
        // cannot cause a huge allocation.
        if (!ok_ || n > max || n > left()) return fail(), std::string();
        std::string s(in_.substr(at_, n));
        at_ += n;
        return s;
    }

private:
    std::string_view in_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// Folds the sign into the lowest bit so that small changes either way stay short as varints: 0,
// -1, 1, -2 become 0, 1, 2, 3.
std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t unzigzag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

// Pointer positions are whole pixels nearly always: four bytes hold them
// exactly. One that a float would round is kept whole (the type's top bit).
constexpr std::uint8_t kWidePosition = 0x80;
// A press lands where the last one did nearly always (the same button): then
// no position follows at all.
constexpr std::uint8_t kSamePosition = 0x40;

// True when the value survives the trip through a float: 640.5 does, 0.1 does not.
bool fitsFloat(double v) { return static_cast<double>(static_cast<float>(v)) == v; }

// The first byte holds the type in its low six bits and the two position flags above them. `last`
// is the previous pointer event's position, carried across frames, and must start equal on the
// writing and the reading side.
void writeEvent(Writer& w, const InputEvent& e, Vec2& last) {
    bool pointer = e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerUp ||
                   e.type == InputEvent::Type::PointerMove;
    bool same = pointer && e.position.x == last.x && e.position.y == last.y;
    bool wide = pointer && !same && !(fitsFloat(e.position.x) && fitsFloat(e.position.y));
    w.u8(static_cast<std::uint8_t>(static_cast<std::uint8_t>(e.type) | (wide ? kWidePosition : 0) |
                                   (same ? kSamePosition : 0)));
    if (pointer) last = e.position;
    switch (e.type) {
        case InputEvent::Type::PointerDown:
        case InputEvent::Type::PointerUp:
        case InputEvent::Type::PointerMove:
            if (same) break;
            if (wide) {
                w.f64(e.position.x);
                w.f64(e.position.y);
            } else {
                w.f32(static_cast<float>(e.position.x));
                w.f32(static_cast<float>(e.position.y));
            }
            break;
        case InputEvent::Type::ButtonDown:
        case InputEvent::Type::ButtonUp: w.u8(e.control); break;
        case InputEvent::Type::Axis:
            w.u8(e.control);
            w.f32(e.value);
            break;
    }
}

// Mirrors writeEvent and gives false for a byte pattern it would not produce or a value out of
// range. The caller drops the whole file then, so a half-filled event is never kept.
bool readEvent(Reader& r, InputEvent& e, Vec2& last) {
    std::uint8_t head = r.u8();
    bool wide = head & kWidePosition;
    bool same = head & kSamePosition;
    std::uint8_t type = head & ~(kWidePosition | kSamePosition);
    if (type > static_cast<std::uint8_t>(InputEvent::Type::Axis)) return false;
    e.type = static_cast<InputEvent::Type>(type);
    switch (e.type) {
        case InputEvent::Type::PointerDown:
        case InputEvent::Type::PointerUp:
        case InputEvent::Type::PointerMove:
            if (same && wide) return false;
            // Braces evaluate left to right, so x is read before y; function arguments would not
            // promise that order.
            if (same) e.position = last;
            else if (wide) e.position = {r.f64(), r.f64()};
            else e.position = {r.f32(), r.f32()};
            last = e.position;
            return r.ok() && std::isfinite(e.position.x) && std::isfinite(e.position.y);
        case InputEvent::Type::ButtonDown:
        case InputEvent::Type::ButtonUp:
            // The flags are tested first, and the control is checked against kControlCount before
            // the event can reach the run.
            return !wide && !same && (e.control = r.u8(), r.ok() && e.control < kControlCount);
        case InputEvent::Type::Axis:
            e.control = r.u8();
            e.value = r.f32();
            return !wide && !same && r.ok() && e.control < kControlCount && std::isfinite(e.value) &&
                   std::fabs(e.value) <= 1.f;
    }
    return false;
}

// Refuses empty names and control characters. Without the unsigned cast, bytes from 0x80 up could
// count as negative and UTF-8 names would be refused.
bool goodName(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

// Reads what follows the game version, which decode has already taken. Fields are checked in
// groups as they arrive, so nothing is reserved or looped over on an unchecked count.
bool readPayload(Reader& r, ReplayFile& f, std::string& err) {
    auto refuse = [&](const char* why) {
        err = why;
        return false;
    };
    for (auto& v : f.random) v = r.fixed(8);
    f.clock.time = r.f64();
    f.clock.realTime = r.f64();
    f.clock.accumulator = r.f64();
    f.clock.timeScale = r.f64();
    f.clock.frame = r.fixed(8);
    f.width = static_cast<int>(r.fixed(2));
    f.height = static_cast<int>(r.fixed(2));
    f.scene = r.str(kMaxName);
    // Must come before the value checks: failed reads give zeros, which would otherwise be
    // reported as a bad screen size.
    if (!r.ok()) return refuse("cut short");
    const Clock::State& c = f.clock;
    // The time scale test is written as a negated range so that NaN, which fails every comparison,
    // is refused too.
    if (!std::isfinite(c.time) || !std::isfinite(c.realTime) || !std::isfinite(c.accumulator) || c.time < 0 ||
        c.accumulator < 0 || c.accumulator > 1 || !(c.timeScale >= 0 && c.timeScale <= 100))
        return refuse("damaged (the clock)");
    if (f.width < 16 || f.height < 16 || f.width > 16384 || f.height > 16384)
        return refuse("damaged (the screen size)");
    if (!goodName(f.scene)) return refuse("damaged (the scene name)");
    std::uint64_t props = r.varint();
    if (!r.ok() || props > kMaxProperties) return refuse("damaged (the set-up)");
    for (std::uint64_t i = 0; i < props; ++i) {
        std::string name = r.str(kMaxName);
        double v = r.f64();
        if (!r.ok() || !goodName(name) || !std::isfinite(v)) return refuse("damaged (the set-up)");
        f.properties.emplace_back(std::move(name), v);
    }
    std::uint64_t frames = r.varint(), events = r.varint();
    // Each frame and each event takes at least a byte.
    if (!r.ok() || frames > kMaxFrames || frames > r.left() || events > r.left()) return refuse("damaged (the counts)");
    f.frames.reserve(frames);
    f.events.reserve(events);
    std::int64_t dt = 0;
    Vec2 last;
    for (std::uint64_t i = 0; i < frames; ++i) {
        std::uint64_t head = r.varint();
        // Each frame stores only its change, so the step is a running sum. The range check below
        // is made on the sum in 64 bits, which makes the narrowing to 32 bits lossless.
        dt += unzigzag(head >> 1);
        if (!r.ok() || dt < 0 || dt > kMaxDtUnits) return refuse("damaged (a time step)");
        ReplayFrame fr{static_cast<std::uint32_t>(dt), static_cast<std::uint32_t>(f.events.size()), 0};
        // The lowest bit says whether events follow. A count of zero after it is refused, because
        // encode clears the bit for a frame without input.
        if (head & 1) {
            std::uint64_t n = r.varint();
            if (!r.ok() || n == 0 || n > kMaxEventsPerFrame || f.events.size() + n > events)
                return refuse("damaged (a frame's input)");
            for (std::uint64_t k = 0; k < n; ++k) {
                InputEvent e;
                if (!readEvent(r, e, last)) return refuse("damaged (an input event)");
                f.events.push_back(e);
            }
            fr.eventCount = static_cast<std::uint32_t>(n);
        }
        f.frames.push_back(fr);
    }
    // The frames' counts must add up to the declared total exactly; the check inside the loop only
    // rules out going over.
    if (f.events.size() != events) return refuse("damaged (the frames)");
    std::uint64_t points = r.varint();
    // Each point takes four bytes, so this bounds the reserve below. The starting z is present
    // only when there are points.
    if (!r.ok() || points > r.left() / 4) return refuse("damaged (the track)");
    double z = points ? r.f64() : 0;
    if (!std::isfinite(z) || std::fabs(z) > 1e12) return refuse("damaged (the track)");
    f.track.reserve(points);
    for (std::uint64_t i = 0; i < points; ++i) {
        auto x = static_cast<std::int16_t>(static_cast<std::uint16_t>(r.fixed(2)));
        auto dz = static_cast<std::int16_t>(static_cast<std::uint16_t>(r.fixed(2)));
        // Summed in double with the same arithmetic as encode, so both sides pass through the same
        // z values; only the stored point is narrowed to float.
        z += dz / 100.0;
        f.track.push_back({static_cast<float>(x / 100.0), static_cast<float>(z)});
    }
    if (!r.ok() || !r.atEnd()) return refuse("damaged (the end)");
    return true;
}

}  // namespace

// A linear search where the first match wins, should a list hold the same name twice.
double ReplayFile::property(std::string_view name, double absent) const {
    for (const auto& [k, v] : properties)
        if (k == name) return v;
    return absent;
}

void ReplayFile::setProperty(std::string_view name, double value) {
    for (auto& [k, v] : properties)
        if (k == name) {
            v = value;
            return;
        }
    properties.emplace_back(std::string(name), value);
}

// Zero, negative and NaN all give 0, and anything of an hour or more gives the limit. 1/144 s is
// 416.67 units and is kept as 417.
std::uint32_t ReplayFile::toUnits(double seconds) {
    if (!(seconds > 0)) return 0;
    double u = std::nearbyint(seconds * kUnitsPerSecond);
    return u >= kMaxDtUnits ? kMaxDtUnits : static_cast<std::uint32_t>(u);
}

// The payload is built first, because its length goes in front of it. The frames' event counts
// must add up to events.size(), or decode refuses the result.
std::string ReplayFile::encode() const {
    Writer p;
    p.str(gameVersion);
    for (std::uint64_t v : random) p.fixed(v, 8);
    p.f64(clock.time);
    p.f64(clock.realTime);
    p.f64(clock.accumulator);
    p.f64(clock.timeScale);
    p.fixed(clock.frame, 8);
    p.fixed(static_cast<std::uint64_t>(width), 2);
    p.fixed(static_cast<std::uint64_t>(height), 2);
    p.str(scene);
    p.varint(properties.size());
    for (const auto& [k, v] : properties) {
        p.str(k);
        p.f64(v);
    }
    p.varint(frames.size());
    p.varint(events.size());
    std::int64_t prev = 0;
    Vec2 last;
    for (const ReplayFrame& fr : frames) {
        std::int64_t d = static_cast<std::int64_t>(fr.dtUnits) - prev;
        prev = fr.dtUnits;
        // A first frame of 1000 units gives zigzag 2000, shifted to 4000, two bytes. The next
        // equal frame gives 0, or 1 with input, a single byte.
        p.varint(zigzag(d) << 1 | (fr.eventCount ? 1 : 0));
        if (!fr.eventCount) continue;
        p.varint(fr.eventCount);
        for (std::uint32_t k = 0; k < fr.eventCount; ++k) writeEvent(p, events[fr.firstEvent + k], last);
    }
    // The track in centimetres: x whole, z as the step from the point before
    // (the first from nothing), each in two bytes; a point that will not fit
    // ends the track there (a ghost needs no more).
    std::size_t points = 0;
    {
        // A dry run that finds how many points fit, since the count is written before them. It
        // must step z exactly as the writing loop below does.
        double z = 0;
        for (const TrackPoint& t : track) {
            double dz = std::nearbyint((t.z - z) * 100.0), x = std::nearbyint(t.x * 100.0);
            // The first point's z is stored whole as a double, so a track starting at 500 is not
            // cut off for a step of 50000.
            if (points == 0) dz = 0;
            if (std::fabs(dz) > 32767 || std::fabs(x) > 32767) break;
            z = points == 0 ? t.z : z + dz / 100.0;
            ++points;
        }
    }
    p.varint(points);
    if (points) p.f64(track[0].z);
    double z = points ? track[0].z : 0;
    for (std::size_t i = 0; i < points; ++i) {
        const TrackPoint& t = track[i];
        double dz = i == 0 ? 0 : std::nearbyint((t.z - z) * 100.0);
        // z follows the rounded value, not the true one, so rounding never builds up. For z of 0,
        // 0.004 and 0.008 the steps are 0, 0 and 1, which puts the last point at 0.01.
        z += dz / 100.0;
        p.fixed(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::nearbyint(t.x * 100.0))), 2);
        p.fixed(static_cast<std::uint16_t>(static_cast<std::int16_t>(dz)), 2);
    }
    Writer w;
    w.out.append(kMagic, 4);
    w.fixed(kFormat, 2);
    w.fixed(p.out.size(), 4);
    w.out += p.out;
    w.fixed(crc32(p.out), 4);
    return w.out;
}

// Checks run from the outside in: magic, format, length, checksum, game version, then the
// contents. Each step relies on the ones before it, and the first that fails sets err.
std::optional<ReplayFile> ReplayFile::decode(std::string_view bytes, std::string_view gameVersion, std::string& err) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        err = "not a replay file";
        return std::nullopt;
    }
    Reader head(bytes.substr(4));
    auto format = static_cast<std::uint16_t>(head.fixed(2));
    auto length = static_cast<std::size_t>(head.fixed(4));
    if (!head.ok()) {
        err = "cut short";
        return std::nullopt;
    }
    if (format != kFormat) {
        err = "format " + std::to_string(format) + (format > kFormat ? " is newer than" : " is not") +
              " this game's (" + std::to_string(kFormat) + ")";
        return std::nullopt;
    }
    // Makes sure the payload and its four checksum bytes are all there, so the two substr calls
    // below stay in range.
    if (head.left() < length + 4) {
        err = "cut short";
        return std::nullopt;
    }
    // The payload starts at byte 10: four of magic, two of format, four of length.
    std::string_view payload = bytes.substr(10, length);
    Reader tail(bytes.substr(10 + length));
    auto sum = static_cast<std::uint32_t>(tail.fixed(4));
    if (!tail.atEnd()) {
        err = "damaged (bytes after the end)";
        return std::nullopt;
    }
    // A matching sum only shows that the bytes are as they were written; readPayload still checks
    // that the values make sense.
    if (sum != crc32(payload)) {
        err = "damaged (the checksum does not match)";
        return std::nullopt;
    }
    Reader r(payload);
    ReplayFile f;
    // The version is the first field, so a run from another version is refused for that reason
    // before the rest is read.
    f.gameVersion = r.str(kMaxName);
    if (!r.ok()) {
        err = "cut short";
        return std::nullopt;
    }
    // Another version may ride differently: playing it would show another run.
    if (f.gameVersion != gameVersion) {
        err = "recorded by version " + f.gameVersion + ", this is " + std::string(gameVersion) +
              ": it cannot be played exactly";
        return std::nullopt;
    }
    if (!readPayload(r, f, err)) return std::nullopt;
    return f;
}

bool saveReplayFile(const std::filesystem::path& path, const ReplayFile& file, std::string& err) {
    std::error_code ec;
    // An error here is not reported by itself; the write that follows has its own result, and that
    // one is checked.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path tmp = path;
    // The process id keeps two running games from sharing a temporary file. It sits in the
    // target's folder so that the rename stays within one file system.
    tmp += ".tmp-" + std::to_string(::getpid());
    if (!writeWholeFile(tmp.string(), file.encode(), err)) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        err = path.string() + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

std::optional<ReplayFile> loadReplayFile(const std::filesystem::path& path, std::string_view gameVersion,
                                         std::string& err) {
    std::error_code ec;
    // Opening a folder as a stream can succeed on Linux, so it is ruled out here to give a clear
    // reason.
    if (std::filesystem::is_directory(path, ec)) {
        err = path.string() + ": a folder, not a replay file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err = path.string() + ": cannot be opened";
        return std::nullopt;
    }
    std::string bytes;
    char buf[65536];
    // The last block is usually short: read then reports failure, but gcount still holds the bytes
    // it got. The size is checked block by block, so an oversized file is given up at most 64 KiB
    // past the limit.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        bytes.append(buf, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > ReplayFile::kMaxFileBytes) {
            err = path.string() + ": too large for a replay";
            return std::nullopt;
        }
    }
    auto f = ReplayFile::decode(bytes, gameVersion, err);
    if (!f) err = path.string() + ": " + err;
    return f;
}

}  // namespace zel
