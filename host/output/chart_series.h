// ChartSeries: the points of one line of a chart, of bounded size whatever the run's length.
// Up to `exact` points are kept as they came; past that, the line is reduced to what a pixel
// column can show: the first, least, greatest and last value in each of a fixed number of
// buckets along the horizontal axis, whose width doubles (two neighbours merged) whenever the
// line outgrows them. Drawn, each pixel column shows the range of its buckets, so a change denser
// than a column is that column's range and a sparser one lands in its column.
//
// Filled by SvgChart as the frames pass, with rising x; host thread.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ChartSeries {
  public:
    struct Point {
        double X = 0;
        double Y = 0;
    };

    explicit ChartSeries(size_t exact);

    void Add(double x, double y);

    bool IsExact() const { return !_reduced; }
    size_t Count() const { return _count; }
    // Kept while exact.
    const std::vector<Point>& Points() const { return _points; }

    // The reduced line in chart units: for each pixel column (at whole units of `toX`) with
    // values, its first, least, greatest and last value through `toY`, as "x,y" pairs, without
    // repeated points or the inner points of a level stretch. A line of `steps` (the values are
    // changes) holds each value up to the column of the next; `start`, in chart units, leads it.
    void Reduced(const std::function<double(double)>& toX, const std::function<double(double)>& toY,
                 const std::function<std::string(double, double)>& point, bool steps,
                 std::string& out, std::optional<Point> start = std::nullopt) const;

  private:
    struct Bucket {
        bool Used = false;
        double First = 0;
        double Min = 0;
        double Max = 0;
        double Last = 0;
    };
    void Reduce();
    static std::vector<Point> Simplified(const std::vector<Point>& drawn);
    void Into(Bucket& b, double y);
    void Widen();

    size_t _exact;
    size_t _count = 0;
    bool _reduced = false;
    std::vector<Point> _points;
    double _origin = 0;
    double _width = 1;
    std::vector<Bucket> _buckets;
};
