#include "host/output/chart_series.h"

#include <algorithm>
#include <cmath>

namespace {

// Buckets along the axis: about five to each pixel column of a 1000-unit chart.
constexpr size_t kBuckets = 4096;

}  // namespace

ChartSeries::ChartSeries(size_t exact) : _exact(exact) {}

void ChartSeries::Into(Bucket& b, double y) {
    if (!b.Used) {
        b = {true, y, y, y, y};
        return;
    }
    b.Min = std::min(b.Min, y);
    b.Max = std::max(b.Max, y);
    b.Last = y;
}

void ChartSeries::Add(double x, double y) {
    ++_count;
    if (!_reduced) {
        _points.push_back({x, y});
        if (_points.size() > _exact) Reduce();
        return;
    }
    while (x >= _origin + _width * kBuckets) Widen();
    size_t at = x <= _origin ? 0 : static_cast<size_t>((x - _origin) / _width);
    Into(_buckets[std::min(at, kBuckets - 1)], y);
}

// From the points kept so far to buckets over twice their extent.
void ChartSeries::Reduce() {
    _reduced = true;
    _origin = _points.front().X;
    const double extent = _points.back().X - _origin;
    _width = extent > 0 ? extent * 2 / kBuckets : 1e-9;
    _buckets.assign(kBuckets, Bucket());
    std::vector<Point> points;
    points.swap(_points);
    for (const Point& p : points) {
        while (p.X >= _origin + _width * kBuckets) Widen();
        size_t at = p.X <= _origin ? 0 : static_cast<size_t>((p.X - _origin) / _width);
        Into(_buckets[std::min(at, kBuckets - 1)], p.Y);
    }
}

// Each pair of neighbours into one: the buckets cover twice the extent.
void ChartSeries::Widen() {
    for (size_t i = 0; i < kBuckets / 2; ++i) {
        Bucket merged = _buckets[2 * i];
        const Bucket& second = _buckets[2 * i + 1];
        if (second.Used) {
            if (!merged.Used) {
                merged = second;
            } else {
                merged.Min = std::min(merged.Min, second.Min);
                merged.Max = std::max(merged.Max, second.Max);
                merged.Last = second.Last;
            }
        }
        _buckets[i] = merged;
    }
    std::fill(_buckets.begin() + kBuckets / 2, _buckets.end(), Bucket());
    _width *= 2;
}

void ChartSeries::Reduced(const std::function<double(double)>& toX,
                          const std::function<double(double)>& toY,
                          const std::function<std::string(double, double)>& point, bool steps,
                          std::string& out, std::optional<Point> start) const {
    std::vector<Point> drawn;
    if (start) drawn.push_back(*start);
    Bucket column;
    double at = 0;
    bool open = false;
    auto flush = [&]() {
        if (!open) return;
        const double x = at + 0.5;
        // A step line holds its last value up to the column where it changes.
        if (steps && !drawn.empty()) drawn.push_back({x, drawn.back().Y});
        // The range in the order it was drawn: from the first value to the last.
        const bool rising = column.Last >= column.First;
        for (double y : {column.First, rising ? column.Min : column.Max,
                         rising ? column.Max : column.Min, column.Last}) {
            drawn.push_back({x, toY(y)});
        }
    };
    for (size_t i = 0; i < kBuckets; ++i) {
        const Bucket& b = _buckets[i];
        if (!b.Used) continue;
        const double px = std::floor(toX(_origin + (i + 0.5) * _width));
        if (!open || px != at) {
            flush();
            open = true;
            at = px;
            column = b;
            continue;
        }
        column.Min = std::min(column.Min, b.Min);
        column.Max = std::max(column.Max, b.Max);
        column.Last = b.Last;
    }
    flush();
    for (const Point& p : Simplified(drawn)) {
        out += (out.empty() ? "" : " ") + point(p.X, p.Y);
    }
}

// The same polyline without the points that draw nothing: a repeat of the point before it, and
// the inner points of a level stretch.
std::vector<ChartSeries::Point> ChartSeries::Simplified(const std::vector<Point>& drawn) {
    std::vector<Point> kept;
    for (const Point& p : drawn) {
        if (!kept.empty() && kept.back().X == p.X && kept.back().Y == p.Y) continue;
        const size_t n = kept.size();
        if (n >= 2 && kept[n - 2].Y == p.Y && kept[n - 1].Y == p.Y) {
            kept.back() = p;
            continue;
        }
        kept.push_back(p);
    }
    return kept;
}
