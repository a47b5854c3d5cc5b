/*
 * Builds the whole SVG document as one string, in painting order: later elements cover earlier
 * ones, so the brake tint and the grid come before the curve. Two scales fixed at the start turn
 * seconds and km/h into positions, and the curve, the marks and the lanes take their horizontal
 * place from the same one, so they line up. The summary's intervals and its stop are indexes into
 * the record's frames, so both must come from the same run.
 */
#include "host/svg_chart.h"

#include <algorithm>
#include <cmath>

#include "host/number_text.h"

namespace {

// SVG's y grows downwards, so kBottom is the line of speed 0. The three lanes start at 455, 483
// and 511, and the last ends at 531, inside the height.
constexpr double kWidth = 1000;
constexpr double kHeight = 550;
constexpr double kLeft = 130;
constexpr double kRight = 970;
constexpr double kTop = 90;
constexpr double kBottom = 420;
constexpr double kLaneTop = 455;
constexpr double kLaneHeight = 20;
constexpr double kLaneGap = 8;

std::string N(double value) {
    return NumberText::Fixed(value, 1);
}

// One pass over the input, so the ampersand of an entity just written is not escaped again.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// A tick step of 1, 2 or 5 times a power of ten giving about `count` ticks over `span`.
double TickStep(double span, int count) {
    // `span` must be above 0 for the logarithm. A span of 45 with 10 ticks gives raw 4.5 and power
    // 1, and 5 is the first multiple not below raw.
    double raw = span / count;
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= raw) return m * power;
    }
    // Reached only when rounding in the logarithm leaves raw just above ten times the power.
    return 10 * power;
}

}  // namespace

std::string SvgChart::Write(const Scenario& scenario, const RunRecord& record,
                            const RunSummary& summary) {
    const auto& frames = record.Frames;
    double t0 = frames.empty() ? 0 : frames.front().Time / 1000.0;
    double t1 = frames.empty() ? 1 : frames.back().Time / 1000.0;
    // A record of one frame has no length; a second is added so that x does not divide by zero.
    if (t1 <= t0) t1 = t0 + 1;
    double vmax = 10;
    for (const FrameRecord& f : frames) vmax = std::max<double>(vmax, f.Speed);
    // Leaves at least 5 km/h free above the curve: a top speed of 80 gives 90, and 86 gives 100.
    vmax = std::ceil(vmax / 10 + 0.5) * 10;
    auto x = [&](double seconds) { return kLeft + (seconds - t0) / (t1 - t0) * (kRight - kLeft); };
    auto y = [&](double speed) { return kBottom - speed / vmax * (kBottom - kTop); };
    auto frameLeft = [&](size_t i) { return x(frames[i].Time / 1000.0); };
    // A frame lasts until the next one begins; the last has no next and lasts one scenario step,
    // so even a band of that frame alone has a width.
    auto frameRight = [&](size_t i) {
        return i + 1 < frames.size() ? x(frames[i + 1].Time / 1000.0)
                                     : x(frames[i].Time / 1000.0 + scenario.Step / 1000.0);
    };

    std::string s;
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + N(kWidth) + "\" height=\"" +
         N(kHeight) + "\" viewBox=\"0 0 " + N(kWidth) + " " + N(kHeight) +
         "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    std::string title = scenario.Title.empty() ? scenario.SourceName : scenario.Title;
    s += "<text x=\"" + N(kLeft) + "\" y=\"28\" font-size=\"18\" font-weight=\"bold\">" +
         Escaped(title) + "</text>\n";
    std::vector<std::string> lines = summary.Lines(scenario, record);
    std::string subtitle = record.PluginFileName + " — " + scenario.SourceName;
    s += "<text x=\"" + N(kLeft) + "\" y=\"48\" fill=\"#555\">" + Escaped(subtitle) + "</text>\n";
    if (!lines.empty()) {
        s += "<text x=\"" + N(kLeft) + "\" y=\"66\" fill=\"#555\">" + Escaped(lines.back()) +
             "</text>\n";
    }

    // Emergency brake tint behind the curve.
    for (const RunSummary::Interval& band : summary.EmergencyBrake) {
        s += "<rect x=\"" + N(frameLeft(band.First)) + "\" y=\"" + N(kTop) + "\" width=\"" +
             N(frameRight(band.Last) - frameLeft(band.First)) + "\" height=\"" + N(kBottom - kTop) +
             "\" fill=\"#d62728\" fill-opacity=\"0.08\"/>\n";
    }
    // Grid and axes.
    double vstep = TickStep(vmax, 6);
    // The small allowance keeps the top line when the summed steps land a hair above vmax. As vmax
    // is at least 20, the step is at least 5 and the labels need no decimals.
    for (double v = 0; v <= vmax + 1e-9; v += vstep) {
        s += "<line x1=\"" + N(kLeft) + "\" y1=\"" + N(y(v)) + "\" x2=\"" + N(kRight) + "\" y2=\"" +
             N(y(v)) + "\" stroke=\"#e5e5e5\"/>\n";
        s += "<text x=\"" + N(kLeft - 6) + "\" y=\"" + N(y(v) + 4) + "\" text-anchor=\"end\">" +
             NumberText::Fixed(v, 0) + "</text>\n";
    }
    double tstep = TickStep(t1 - t0, 10);
    // Starts at the first multiple of the step not before t0: with t0 at 12.3 and a step of 5, at
    // 15.
    for (double t = std::ceil(t0 / tstep) * tstep; t <= t1 + 1e-9; t += tstep) {
        s += "<line x1=\"" + N(x(t)) + "\" y1=\"" + N(kTop) + "\" x2=\"" + N(x(t)) + "\" y2=\"" +
             N(kBottom) + "\" stroke=\"#f0f0f0\"/>\n";
        // A span of 4 s gives a step of 0.5, whose labels need the decimal.
        s += "<text x=\"" + N(x(t)) + "\" y=\"" + N(kBottom + 16) + "\" text-anchor=\"middle\">" +
             NumberText::Fixed(t, tstep < 1 ? 1 : 0) + "</text>\n";
    }
    s += "<rect x=\"" + N(kLeft) + "\" y=\"" + N(kTop) + "\" width=\"" + N(kRight - kLeft) +
         "\" height=\"" + N(kBottom - kTop) + "\" fill=\"none\" stroke=\"#333\"/>\n";
    s += "<text x=\"" + N((kLeft + kRight) / 2) + "\" y=\"" + N(kBottom + 32) +
         "\" text-anchor=\"middle\">time (s)</text>\n";
    // Moved first, then turned, so the text turns about its own anchor and not about the drawing's
    // corner.
    s += "<text transform=\"translate(20 " + N((kTop + kBottom) / 2) +
         ") rotate(-90)\" text-anchor=\"middle\">speed (km/h)</text>\n";

    // Beacons and signals where the train passed them.
    for (const PassedObject& p : record.Passed) {
        double px = x(p.Time / 1000.0);
        std::string colour = p.IsSignal ? "#2ca02c" : "#9467bd";
        s += "<line x1=\"" + N(px) + "\" y1=\"" + N(kTop) + "\" x2=\"" + N(px) + "\" y2=\"" +
             N(kBottom) + "\" stroke=\"" + colour + "\" stroke-dasharray=\"4 3\"/>\n";
        s += "<text transform=\"translate(" + N(px + 13) + " " + N(kBottom - 6) +
             ") rotate(-90)\" fill=\"" + colour + "\" font-size=\"11\">" +
             Escaped(p.Label + " at " + NumberText::Fixed(p.Location, 0) + " m") + "</text>\n";
    }

    // The speed curve.
    if (!frames.empty()) {
        s += "<polyline fill=\"none\" stroke=\"#1f77b4\" stroke-width=\"2\" points=\"";
        for (size_t i = 0; i < frames.size(); ++i) {
            s += (i == 0 ? "" : " ") + N(x(frames[i].Time / 1000.0)) + "," + N(y(frames[i].Speed));
        }
        s += "\"/>\n";
    }
    // Tests whether there is a stop at all, so one in frame 0 counts too. The dot sits on the zero
    // line whatever speed that frame holds.
    if (summary.StoppedFrame) {
        const FrameRecord& stop = frames[*summary.StoppedFrame];
        s += "<circle cx=\"" + N(x(stop.Time / 1000.0)) + "\" cy=\"" + N(y(0)) +
             "\" r=\"5\" fill=\"#1f77b4\"/>\n";
    }

    // Lanes: bell, red lamp, emergency brake.
    struct Lane {
        const char* Name;
        const std::vector<RunSummary::Interval>* Bands;
        const char* Colour;
    };
    const Lane lanes[] = {{"bell", &summary.Bell, "#ff7f0e"},
                          {"red lamp", &summary.RedLamp, "#e377c2"},
                          {"emergency brake", &summary.EmergencyBrake, "#d62728"}};
    // The bound must match the number of entries in `lanes`.
    for (size_t l = 0; l < 3; ++l) {
        double top = kLaneTop + l * (kLaneHeight + kLaneGap);
        s += "<text x=\"" + N(kLeft - 6) + "\" y=\"" + N(top + 14) + "\" text-anchor=\"end\">" +
             lanes[l].Name + "</text>\n";
        s += "<rect x=\"" + N(kLeft) + "\" y=\"" + N(top) + "\" width=\"" + N(kRight - kLeft) +
             "\" height=\"" + N(kLaneHeight) + "\" fill=\"#f7f7f7\" stroke=\"#ccc\"/>\n";
        for (const RunSummary::Interval& band : *lanes[l].Bands) {
            s += "<rect x=\"" + N(frameLeft(band.First)) + "\" y=\"" + N(top) + "\" width=\"" +
                 N(frameRight(band.Last) - frameLeft(band.First)) + "\" height=\"" +
                 N(kLaneHeight) + "\" fill=\"" + lanes[l].Colour + "\"/>\n";
        }
    }
    s += "</svg>\n";
    return s;
}
