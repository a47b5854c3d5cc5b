#include "host/output/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "host/messages/messages.h"
#include "host/text/number_text.h"
#include "host/text/text_width.h"
#include "protection/sf_ats_log_texts.h"

namespace {

constexpr double kWidth = 1000;
constexpr double kLeft = 150;
constexpr double kRight = 970;
constexpr double kSpeedHeight = 300;
constexpr double kHandlesHeight = 110;
constexpr double kActionRow = 14;
constexpr double kLaneHeight = 20;
constexpr double kLaneGap = 8;
constexpr int kMaxTicks = 100;  // TickStep asks for ten at most; any count past this is a fault

const char* const kSpeedColour = "#1f77b4";
const char* const kBrakeColour = "#d62728";
const char* const kPowerColour = "#2ca02c";
const char* const kBeaconColour = "#9467bd";
const char* const kSignalColour = "#17becf";
const char* const kLimitColour = "#ff7f0e";
const char* const kActionColour = "#444";

std::string N(double value) {
    return NumberText::Fixed(value, 1);
}

// Text for an element or an attribute: markup characters escaped, and the control characters
// XML 1.0 does not allow left out.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            out += "&quot;";
        } else if (u >= 0x20 || c == '\t') {
            out += c;
        }
    }
    return out;
}

// `text` in lines of about `width` units, a character of the ASCII range one unit and any other
// two (CJK text is about twice as wide); broken at blanks, or inside a word longer than a line.
std::vector<std::string> Wrapped(const std::string& text, size_t width) {
    std::vector<std::string> lines(1);
    size_t units = 0;
    size_t lastBlank = std::string::npos;
    for (size_t i = 0; i < text.size();) {
        size_t length = 1;
        unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        length = std::min(length, text.size() - i);
        size_t w = lead < 0x80 ? 1 : 2;
        if (units + w > width && units > 0) {
            std::string& line = lines.back();
            std::string rest;
            if (lastBlank != std::string::npos) {
                rest = line.substr(lastBlank + 1);
                line.resize(lastBlank);
            }
            lines.push_back(rest);
            units = rest.size();
            lastBlank = std::string::npos;
        }
        if (text[i] == ' ') lastBlank = lines.back().size();
        lines.back() += text.substr(i, length);
        units += w;
        i += length;
    }
    return lines;
}

// A tick step of 1, 2 or 5 times a power of ten giving about `count` ticks over `span`.
double TickStep(double span, int count) {
    double raw = span / count;
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= raw) return m * power;
    }
    return 10 * power;
}

std::string Line(double x1, double y1, double x2, double y2, const std::string& attributes) {
    return "<line x1=\"" + N(x1) + "\" y1=\"" + N(y1) + "\" x2=\"" + N(x2) + "\" y2=\"" + N(y2) +
           "\" " + attributes + "/>\n";
}

std::string Text(double x, double y, const std::string& text, const std::string& attributes) {
    return "<text x=\"" + N(x) + "\" y=\"" + N(y) + "\"" +
           (attributes.empty() ? "" : " " + attributes) + ">" + Escaped(text) + "</text>\n";
}

std::string Rect(double x, double y, double w, double h, const std::string& attributes) {
    return "<rect x=\"" + N(x) + "\" y=\"" + N(y) + "\" width=\"" + N(w) + "\" height=\"" + N(h) +
           "\" " + attributes + "/>\n";
}

// A driver's action as the chart marks it: "S", "B1", "brake 4", "power 3", "EB"; empty for
// calls that are no action of the driver.
std::string ActionLabel(const std::string& call, int32_t brakeNotches) {
    auto argument = [&](size_t from) { return call.substr(from, call.find(')') - from); };
    if (call.rfind("KeyDown(", 0) == 0) return argument(8);
    if (call.rfind("SetBrake(", 0) == 0) {
        std::string value = argument(9);
        return value == std::to_string(brakeNotches + 1)
                   ? Messages::Text("chart.action_brake_emergency")
                   : Messages::Text("chart.action_brake", {{"notch", value}});
    }
    if (call.rfind("SetPower(", 0) == 0) {
        return Messages::Text("chart.action_power", {{"notch", argument(9)}});
    }
    if (call.rfind("SetReverser(", 0) == 0) {
        return Messages::Text("chart.action_reverser", {{"position", argument(12)}});
    }
    if (call.rfind("HornBlow(", 0) == 0) return Messages::Text("chart.action_horn");
    return "";
}

// The limit speed of a stop-pattern check in one of Miravel's lines, if the line is one.
std::optional<double> StopPatternLimit(const std::string& line) {
    const std::string start = std::string(SfAtsLogTexts::StopPatternCheck) + SfAtsLogTexts::Limit;
    if (line.rfind(start, 0) != 0) return std::nullopt;
    try {
        return std::stod(line.substr(start.size()));
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

std::string SvgChart::Write(const Scenario& scenario, const RunRecord& record,
                            const RunSummary& summary, ChartAxis axis) {
    const auto& frames = record.Frames;
    const bool byDistance = axis == ChartAxis::Distance;
    auto along = [&](const FrameRecord& f) { return byDistance ? f.Location : f.Time / 1000.0; };
    double x0 = frames.empty() ? 0 : along(frames.front());
    double x1 = frames.empty() ? 1 : along(frames.back());
    // Over the location, the stop signal ahead shows even when the train stopped short of it.
    std::optional<double> signalAhead;
    if (byDistance && summary.StopSignalLocation && *summary.StopSignalLocation > x1) {
        signalAhead = *summary.StopSignalLocation;
        x1 = *signalAhead + (*signalAhead - x0) * 0.02;
    }
    if (x1 <= x0) x1 = x0 + 1;
    double vmax = 10;
    for (const FrameRecord& f : frames) vmax = std::max<double>(vmax, f.Speed);

    // What the scenario shows besides the speed: stop-pattern limits raise the speed scale.
    struct Limit {
        double At;
        double Speed;
    };
    std::vector<Limit> limits;
    if (summary.Kind == RunSummary::PluginKind::Miravel) {
        for (const FrameRecord& f : frames) {
            for (const std::string& line : f.Log) {
                if (std::optional<double> v = StopPatternLimit(line)) {
                    limits.push_back({along(f), *v});
                    vmax = std::max(vmax, *v);
                }
            }
        }
    }
    vmax = std::ceil(vmax / 10 + 0.5) * 10;

    // Lanes: bands for Miravel, the slots it drove as steps for any other plug-in.
    struct Lane {
        std::string Name;
        const std::vector<RunSummary::Interval>* Bands = nullptr;
        const char* Colour = "";
        const RunSummary::DrivenSlot* Slot = nullptr;
    };
    std::vector<Lane> lanes;
    if (summary.Kind == RunSummary::PluginKind::Miravel) {
        if (summary.BellSlot)
            lanes.push_back({Messages::Text("chart.bell"), &summary.Bell, "#ff7f0e"});
        if (summary.RedLampSlot) {
            lanes.push_back({Messages::Text("chart.red_lamp"), &summary.RedLamp, "#e377c2"});
        }
        lanes.push_back(
            {Messages::Text("chart.emergency_brake"), &summary.EmergencyBrake, kBrakeColour});
    } else {
        if (summary.BellSlot)
            lanes.push_back({Messages::Text("chart.bell"), &summary.Bell, "#ff7f0e"});
        if (summary.RedLampSlot) {
            lanes.push_back({Messages::Text("chart.red_lamp"), &summary.RedLamp, "#e377c2"});
        }
        constexpr size_t kMostSlots = 8;
        for (const RunSummary::DrivenSlot& slot : summary.Driven) {
            if (lanes.size() >= kMostSlots) break;
            lanes.push_back(
                {summary.SlotLabel(record, slot.Sound, slot.Index), nullptr, "#8c564b", &slot});
        }
    }

    // The title, wrapped, and what ran.
    // The scenario's own title (or its name), as the author wrote it.
    std::string title = Messages::Text(
        "chart.title", {{"title", scenario.Title.empty() ? scenario.SourceName : scenario.Title}});
    std::vector<std::string> titleLines = Wrapped(title, 80);
    std::vector<std::string> summaryLines = summary.Lines(scenario, record);
    double y = 30;
    std::string body;
    for (const std::string& line : titleLines) {
        body += Text(kLeft, y, line, "font-size=\"18\" font-weight=\"bold\"");
        y += 22;
    }
    body += Text(kLeft, y,
                 Messages::Text("chart.what_ran", {{"plugin", record.PluginFileName},
                                                   {"scenario", scenario.SourceName}}),
                 "fill=\"#555\"");
    y += 18;
    if (!summaryLines.empty()) body += Text(kLeft, y, summaryLines.back(), "fill=\"#555\"");
    y += 14;

    const double top = y + 10;
    const double bottom = top + kSpeedHeight;
    auto X = [&](double value) { return kLeft + (value - x0) / (x1 - x0) * (kRight - kLeft); };
    auto Y = [&](double speed) { return bottom - speed / vmax * (bottom - top); };
    auto frameLeft = [&](size_t i) { return X(along(frames[i])); };
    auto frameRight = [&](size_t i) {
        return i + 1 < frames.size()
                   ? X(along(frames[i + 1]))
                   : std::min(kRight, byDistance ? X(along(frames[i]))
                                                 : X(along(frames[i]) + scenario.Step / 1000.0));
    };

    // Emergency brake tint behind the curve.
    for (const RunSummary::Interval& band : summary.EmergencyBrake) {
        body += Rect(frameLeft(band.First), top,
                     std::max(1.0, frameRight(band.Last) - frameLeft(band.First)), bottom - top,
                     "fill=\"" + std::string(kBrakeColour) + "\" fill-opacity=\"0.08\"");
    }
    // Grid and axes.
    // The ticks are counted, not stepped to the end, so that no value the plug-in returned can
    // make a loop endless: TickStep gives about the asked count, the cap holds it for any input.
    double vstep = TickStep(vmax, 6);
    for (int i = 0; i <= kMaxTicks && i * vstep <= vmax + 1e-9; ++i) {
        double v = i * vstep;
        body += Line(kLeft, Y(v), kRight, Y(v), "stroke=\"#e5e5e5\"");
        body += Text(kLeft - 6, Y(v) + 4, NumberText::Fixed(v, 0), "text-anchor=\"end\"");
    }
    double xstep = TickStep(x1 - x0, 10);
    std::vector<double> ticks;
    const double firstTick = std::ceil(x0 / xstep) * xstep;
    for (int i = 0; i <= kMaxTicks && firstTick + i * xstep <= x1 + 1e-9; ++i) {
        ticks.push_back(firstTick + i * xstep);
    }
    for (double t : ticks) body += Line(X(t), top, X(t), bottom, "stroke=\"#f0f0f0\"");
    body += Rect(kLeft, top, kRight - kLeft, bottom - top, "fill=\"none\" stroke=\"#333\"");
    body += "<text transform=\"translate(" + N(kLeft - 45) + " " + N((top + bottom) / 2) +
            ") rotate(-90)\" text-anchor=\"middle\">" +
            Escaped(Messages::Text("chart.speed_axis")) + "</text>\n";

    // Beacons and signals where the train passed them; each label beside its mark, moved right
    // when it would touch the one before.
    double lastLabel = -1e9;
    for (const PassedObject& p : record.Passed) {
        double px = X(byDistance ? p.Location : p.Time / 1000.0);
        const char* colour = p.IsSignal ? kSignalColour : kBeaconColour;
        body += Line(px, top, px, bottom,
                     "stroke=\"" + std::string(colour) + "\" stroke-dasharray=\"4 3\"");
        double lx = std::max(px + 12, lastLabel + 13);
        lastLabel = lx;
        body += "<text transform=\"translate(" + N(lx) + " " + N(bottom - 6) +
                ") rotate(-90)\" fill=\"" + colour + "\" font-size=\"11\">" +
                Escaped(Messages::Text(
                    "chart.passed_at",
                    {{"label", p.Label}, {"location", NumberText::Fixed(p.Location, 0)}})) +
                "</text>\n";
    }
    if (signalAhead) {
        double sx = X(*signalAhead);
        body += Line(sx, top, sx, bottom, "stroke=\"" + std::string(kBrakeColour) + "\"");
        body += "<text transform=\"translate(" + N(sx - 4) + " " + N(bottom - 6) +
                ") rotate(-90)\" fill=\"" + kBrakeColour + "\" font-size=\"11\">" +
                Escaped(Messages::Text("chart.stop_signal_at",
                                       {{"location", NumberText::Fixed(*signalAhead, 0)}})) +
                "</text>\n";
    }
    // The limits of stop-pattern checks: a bar at the limit speed where the check ran.
    for (const Limit& l : limits) {
        double lx = X(l.At);
        body += Line(lx - 12, Y(l.Speed), lx + 12, Y(l.Speed),
                     "stroke=\"" + std::string(kLimitColour) + "\" stroke-width=\"3\"");
        body += Text(lx - 14, Y(l.Speed) - 6,
                     Messages::Text("chart.limit", {{"speed", NumberText::Fixed(l.Speed, 0)}}),
                     "fill=\"" + std::string(kLimitColour) +
                         "\" font-size=\"11\" "
                         "text-anchor=\"end\"");
    }
    // The speed curve and the stand.
    if (!frames.empty()) {
        body += "<polyline fill=\"none\" stroke=\"" + std::string(kSpeedColour) +
                "\" stroke-width=\"2\" points=\"";
        for (size_t i = 0; i < frames.size(); ++i) {
            body += (i == 0 ? "" : " ") + N(X(along(frames[i]))) + "," + N(Y(frames[i].Speed));
        }
        body += "\"/>\n";
    }
    if (summary.StoppedFrame) {
        const FrameRecord& stop = frames[*summary.StoppedFrame];
        body += "<circle cx=\"" + N(X(along(stop))) + "\" cy=\"" + N(Y(0)) + "\" r=\"5\" fill=\"" +
                kSpeedColour + "\"/>\n";
    }

    // The handles: notch steps, the driver's dashed under the returned ones.
    const double htop = bottom + 14;
    const double hbottom = htop + kHandlesHeight;
    int32_t nmax = std::max<int32_t>(
        1, std::max(scenario.Vehicle.BrakeNotches + 1, scenario.Vehicle.PowerNotches));
    for (const FrameRecord& f : frames) {
        nmax = std::max({nmax, f.Returned.Brake, f.Returned.Power, f.Driver.Brake, f.Driver.Power});
    }
    auto H = [&](double notch) { return hbottom - notch / nmax * (hbottom - htop - 6); };
    for (double t : ticks) body += Line(X(t), htop, X(t), hbottom, "stroke=\"#f0f0f0\"");
    body += Rect(kLeft, htop, kRight - kLeft, hbottom - htop, "fill=\"none\" stroke=\"#333\"");
    // In 64 bits: a plug-in may return INT32_MAX as a notch.
    const int64_t nstep = std::max<int64_t>(1, nmax / 4);
    for (int64_t n = 0; n <= nmax; n += nstep) {
        body += Line(kLeft, H(static_cast<double>(n)), kRight, H(static_cast<double>(n)),
                     "stroke=\"#eee\"");
        body += Text(kLeft - 6, H(static_cast<double>(n)) + 4, std::to_string(n),
                     "text-anchor=\"end\"");
    }
    body += "<text transform=\"translate(" + N(kLeft - 45) + " " + N((htop + hbottom) / 2) +
            ") rotate(-90)\" text-anchor=\"middle\">" +
            Escaped(Messages::Text("chart.notch_axis")) + "</text>\n";
    auto steps = [&](auto value, const char* colour, const std::string& extra) {
        if (frames.empty()) return;
        std::string points;
        double last = 0;
        for (size_t i = 0; i < frames.size(); ++i) {
            double v = H(value(frames[i]));
            if (i > 0) points += " " + N(frameLeft(i)) + "," + N(last);
            points += (i == 0 ? "" : " ") + N(frameLeft(i)) + "," + N(v);
            last = v;
        }
        points += " " + N(frameRight(frames.size() - 1)) + "," + N(last);
        body += "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" " + extra +
                " points=\"" + points + "\"/>\n";
    };
    steps([](const FrameRecord& f) { return f.Driver.Power; }, kPowerColour,
          "stroke-width=\"4\" stroke-opacity=\"0.35\"");
    steps([](const FrameRecord& f) { return f.Driver.Brake; }, kBrakeColour,
          "stroke-width=\"4\" stroke-opacity=\"0.35\"");
    steps([](const FrameRecord& f) { return f.Returned.Power; }, kPowerColour,
          "stroke-width=\"1.5\"");
    steps([](const FrameRecord& f) { return f.Returned.Brake; }, kBrakeColour,
          "stroke-width=\"1.5\"");

    // The driver's actions: a tick and a label, each label in the first row where it touches no
    // other.
    const double atop = hbottom + 8;
    struct Mark {
        double X;
        size_t Row;
        std::string Label;
    };
    std::vector<Mark> marks;
    std::vector<double> rowEnd;
    for (size_t i = 0; i < frames.size(); ++i) {
        bool setup = i == 0;  // the handles reported before Initialize are the start, no action
        for (const std::string& call : frames[i].Calls) {
            if (call.rfind("Initialize(", 0) == 0) setup = false;
            if (setup) continue;
            std::string label = ActionLabel(call, scenario.Vehicle.BrakeNotches);
            if (label.empty()) continue;
            double ax = frameLeft(i);
            size_t row = 0;
            while (row < rowEnd.size() && rowEnd[row] > ax) ++row;
            if (row == rowEnd.size()) rowEnd.push_back(0);
            rowEnd[row] = ax + 6.5 * label.size() + 6;
            marks.push_back({ax, row, label});
        }
    }
    body += Text(kLeft - 6, atop + 11, Messages::Text("chart.driver_lane"), "text-anchor=\"end\"");
    for (const Mark& m : marks) {
        double ay = atop + m.Row * kActionRow;
        body += Line(m.X, atop - 4, m.X, ay + 2,
                     "stroke=\"" + std::string(kActionColour) + "\" stroke-width=\"1\"");
        body += Text(m.X + 2, ay + 11, m.Label,
                     "font-size=\"11\" fill=\"" + std::string(kActionColour) + "\"");
    }
    double ltop = atop + std::max<size_t>(1, rowEnd.size()) * kActionRow + 16;

    // The time or location axis under the action rows.
    for (double t : ticks) {
        body += Text(X(t), ltop, NumberText::Fixed(t, xstep < 1 ? 1 : 0), "text-anchor=\"middle\"");
    }
    body += Text((kLeft + kRight) / 2, ltop + 16,
                 Messages::Text(byDistance ? "chart.location_axis" : "chart.time_axis"),
                 "text-anchor=\"middle\"");
    ltop += 28;

    // The lanes.
    for (const Lane& lane : lanes) {
        body += Text(kLeft - 6, ltop + 14, lane.Name, "text-anchor=\"end\" font-size=\"11\"");
        body += Rect(kLeft, ltop, kRight - kLeft, kLaneHeight, "fill=\"#f7f7f7\" stroke=\"#ccc\"");
        if (lane.Bands != nullptr) {
            for (const RunSummary::Interval& band : *lane.Bands) {
                body += Rect(frameLeft(band.First), ltop,
                             std::max(1.0, frameRight(band.Last) - frameLeft(band.First)),
                             kLaneHeight, "fill=\"" + std::string(lane.Colour) + "\"");
            }
        } else if (lane.Slot != nullptr && !frames.empty()) {
            // Sounds: sounding or not; panel slots: the value between the lane's least and most.
            const auto& changes = lane.Slot->Changes;
            auto level = [&](int32_t value) -> double {
                if (lane.Slot->Sound) return value == AtsSoundControlInstruction::Stop ? 0 : 1;
                int32_t lo = 0, hi = 1;
                for (const auto& c : changes) {
                    lo = std::min(lo, c.Value);
                    hi = std::max(hi, c.Value);
                }
                return double(value - lo) / (hi - lo);
            };
            auto yOf = [&](double l) { return ltop + kLaneHeight - 3 - l * (kLaneHeight - 6); };
            int32_t initial = lane.Slot->Sound ? HostInitialSoundValue : HostInitialPanelValue;
            std::string points = N(kLeft) + "," + N(yOf(level(initial)));
            double lastY = yOf(level(initial));
            double lastText = -1e9;
            for (const auto& c : changes) {
                double cx = frameLeft(c.Frame);
                double cy = yOf(level(c.Value));
                points += " " + N(cx) + "," + N(lastY) + " " + N(cx) + "," + N(cy);
                lastY = cy;
                std::string value = lane.Slot->Sound ? NumberText::SoundInstruction(c.Value)
                                                     : std::to_string(c.Value);
                if (!lane.Slot->Sound && cx - lastText > 7 * value.size() + 6) {
                    body += Text(cx + 2, ltop + 10, value, "font-size=\"9\" fill=\"#555\"");
                    lastText = cx;
                }
            }
            points += " " + N(kRight) + "," + N(lastY);
            body += "<polyline fill=\"none\" stroke=\"" + std::string(lane.Colour) +
                    "\" stroke-width=\"1.5\" points=\"" + points + "\"/>\n";
        }
        ltop += kLaneHeight + kLaneGap;
    }

    // The legend.
    struct Key {
        const char* Name;  // a catalogue key
        const char* Colour;
        const char* Style;
    };
    std::vector<Key> keys = {
        {"chart.key_speed", kSpeedColour, "stroke-width=\"2\""},
        {"chart.key_brake_returned", kBrakeColour, "stroke-width=\"1.5\""},
        {"chart.key_brake_driver", kBrakeColour, "stroke-width=\"4\" stroke-opacity=\"0.35\""},
        {"chart.key_power_returned", kPowerColour, "stroke-width=\"1.5\""},
        {"chart.key_power_driver", kPowerColour, "stroke-width=\"4\" stroke-opacity=\"0.35\""},
        {"chart.key_beacon", kBeaconColour, "stroke-dasharray=\"4 3\""},
        {"chart.key_signal", kSignalColour, "stroke-dasharray=\"4 3\""}};
    if (!limits.empty()) keys.push_back({"chart.key_limit", kLimitColour, "stroke-width=\"3\""});
    double kx = kLeft;
    double ky = ltop + 8;
    for (const Key& k : keys) {
        const std::string name = Messages::Text(k.Name);
        // A wide character is about twice as wide as a Latin letter.
        double width = 30 + 6.5 * TextWidth::Columns(name) + 14;
        if (kx + width > kWidth) {
            kx = kLeft;
            ky += 18;
        }
        body += Line(kx, ky, kx + 24, ky, "stroke=\"" + std::string(k.Colour) + "\" " + k.Style);
        body += Text(kx + 30, ky + 4, name, "font-size=\"11\"");
        kx += width;
    }
    const double height = ky + 16;

    std::string s;
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + N(kWidth) + "\" height=\"" +
         N(height) + "\" viewBox=\"0 0 " + N(kWidth) + " " + N(height) + "\" font-family=\"" +
         Escaped(Messages::Text("chart.font_family")) + "\" font-size=\"12\">\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    s += body;
    s += "</svg>\n";
    return s;
}
