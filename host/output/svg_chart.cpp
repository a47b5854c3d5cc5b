#include "host/output/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "host/messages/messages.h"
#include "host/run/run_recorder.h"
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
// The stop signal ahead: a solid line in the brake's colour, drawn and keyed alike.
const char* const kStopSignalStyle = "stroke-width=\"1\"";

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

// Marks, labels and limits kept at most (beyond, the chart would be unreadable anyway).
constexpr size_t kMostMarks = 4096;

SvgChart::SvgChart(const Scenario& scenario, const RunSummary& summary, ChartAxis axis, Sink sink)
    : _scenario(scenario),
      _summary(summary),
      _byDistance(axis == ChartAxis::Distance),
      _sink(std::move(sink)) {
    _nmax = std::max<int32_t>(
        1, std::max(scenario.Vehicle.BrakeNotches + 1, scenario.Vehicle.PowerNotches));
    _sound.fill(HostInitialSoundValue);
}

void SvgChart::Started(const RunRecord& head) {
    _pluginName = head.PluginShownName;
    _beacons = head.Names.Beacons;
}

void SvgChart::Frame(size_t index, const FrameRecord& f) {
    const double at = _byDistance ? f.Location : f.Time / 1000.0;
    if (index == 0) _first = at;
    _last = at;
    _frames = index + 1;
    _vmax = std::max<double>(_vmax, f.Speed);
    _nmax = std::max({_nmax, f.Returned.Brake, f.Returned.Power, f.Driver.Brake, f.Driver.Power});
    _speed.Add(at, f.Speed);
    _driverPower.Add(at, f.Driver.Power);
    _driverBrake.Add(at, f.Driver.Brake);
    _returnedPower.Add(at, f.Returned.Power);
    _returnedBrake.Add(at, f.Returned.Brake);
    // Stop-pattern limits, counted for Miravel only (the kind is known at the end).
    for (const std::string& line : f.Log) {
        std::optional<double> v = StopPatternLimit(line);
        if (v && _limits.size() < kMostMarks) _limits.push_back({at, *v});
    }
    for (const PassedObject& p : f.Passed) {
        if (_passed.size() < kMostMarks) _passed.push_back(p);
    }
    bool setup = index == 0;  // the handles reported before Initialize are the start, no action
    for (const std::string& call : f.Calls) {
        if (call.rfind("Initialize(", 0) == 0) setup = false;
        if (setup) continue;
        std::string label = ActionLabel(call, _scenario.Vehicle.BrakeNotches);
        if (!label.empty() && _actions.size() < kMostMarks) _actions.push_back({at, label});
    }
    for (const SlotChange& c : f.PanelChanges) {
        SlotLine& line = _slots[c.Index];
        line.Changes.Add(at, c.Value);
        line.Lo = std::min(line.Lo, c.Value);
        line.Hi = std::max(line.Hi, c.Value);
    }
    for (const SlotChange& c : f.SoundChanges) {
        // A one-shot sound's return from Play to Continue is no change of the lane.
        bool oneShotOver = _sound[c.Index] == AtsSoundControlInstruction::Play &&
                           c.Value == AtsSoundControlInstruction::Continue;
        _sound[c.Index] = c.Value;
        if (!oneShotOver) _slots[AtsHostArrayLength + c.Index].Changes.Add(at, c.Value);
    }
}

void SvgChart::Finished(const RunRecord&) {
    _sink(Render());
}

std::string SvgChart::Write(const Scenario& scenario, const RunRecord& record,
                            const RunSummary& summary, ChartAxis axis) {
    (void)summary;
    RunSummary following(scenario);
    std::string out;
    SvgChart chart(scenario, following, axis, [&out](const std::string& bytes) { out += bytes; });
    RunObservers both({&following, &chart});
    RunRecorder::Replay(record, both);
    return out;
}

// A slot's lane: its value as steps (sounds: sounding or not; panel slots: the value between the
// lane's least and most), the panel values written where there is room.
std::string SvgChart::SlotSteps(const RunSummary::DrivenSlot& slot, const char* colour, double ltop,
                                const std::function<double(double)>& X) const {
    auto found = _slots.find(slot.Sound ? AtsHostArrayLength + slot.Index : slot.Index);
    if (found == _slots.end()) return "";
    const SlotLine& line = found->second;
    auto level = [&](double value) -> double {
        if (slot.Sound) return value == AtsSoundControlInstruction::Stop ? 0 : 1;
        return (value - line.Lo) / (line.Hi - line.Lo);
    };
    auto yOf = [&](double value) {
        return ltop + kLaneHeight - 3 - level(value) * (kLaneHeight - 6);
    };
    const int32_t initial = slot.Sound ? HostInitialSoundValue : HostInitialPanelValue;
    std::string points = N(kLeft) + "," + N(yOf(initial));
    double lastY = yOf(initial);
    std::string body;
    if (line.Changes.IsExact()) {
        double lastText = -1e9;
        for (const ChartSeries::Point& c : line.Changes.Points()) {
            double cx = X(c.X);
            double cy = yOf(c.Y);
            points += " " + N(cx) + "," + N(lastY) + " " + N(cx) + "," + N(cy);
            lastY = cy;
            std::string value = slot.Sound ? NumberText::SoundInstruction(int32_t(c.Y))
                                           : std::to_string(int32_t(c.Y));
            if (!slot.Sound && cx - lastText > 7 * value.size() + 6) {
                body += Text(cx + 2, ltop + 10, value, "font-size=\"9\" fill=\"#555\"");
                lastText = cx;
            }
        }
    } else {
        std::string reduced;
        line.Changes.Reduced(
            X, yOf, [](double x, double y) { return N(x) + "," + N(y); }, true, reduced,
            ChartSeries::Point{kLeft, lastY});
        points = reduced;
        size_t comma = reduced.rfind(',');
        if (comma != std::string::npos) lastY = std::stod(reduced.substr(comma + 1));
    }
    points += " " + N(kRight) + "," + N(lastY);
    return body + "<polyline fill=\"none\" stroke=\"" + std::string(colour) +
           "\" stroke-width=\"1.5\" points=\"" + points + "\"/>\n";
}

// Where the chart's values stand on the page: the run's extent along the axis (time or
// location), the speed scale, the speed panel's top and bottom, and the ticks of the axis.
struct SvgChart::Scale {
    bool ByDistance = false;
    bool Empty = true;
    double X0 = 0;
    double X1 = 1;
    double VMax = 10;
    double Top = 0;
    double Bottom = 0;
    double StepSeconds = 0;
    double XStep = 1;
    std::vector<double> Ticks;

    double X(double value) const { return kLeft + (value - X0) / (X1 - X0) * (kRight - kLeft); }
    double Y(double speed) const { return Bottom - speed / VMax * (Bottom - Top); }
    double At(const RunSummary::FramePoint& p) const {
        return ByDistance ? p.Location : p.Time / 1000.0;
    }
    // One step past `at` over time (a frame lasts until the next), `at` itself over location.
    double EndOf(double at) const {
        return std::min(kRight, ByDistance ? X(at) : X(at + StepSeconds));
    }
    // A band from its first frame to the frame after its last (or one step past the end).
    double BandLeft(const RunSummary::Interval& in) const { return X(At(in.Begin)); }
    double BandRight(const RunSummary::Interval& in) const {
        if (in.After) return X(At(*in.After));
        return EndOf(At(in.End));
    }
    std::string Band(const RunSummary::Interval& in, double top, double height,
                     const std::string& attributes) const {
        return Rect(BandLeft(in), top, std::max(1.0, BandRight(in) - BandLeft(in)), height,
                    attributes);
    }
};

std::string SvgChart::Render() const {
    Scale scale = MakeScale();
    double y = 30;
    std::string body = TitleLines(y);
    scale.Top = y + 10;
    scale.Bottom = scale.Top + kSpeedHeight;
    body += SpeedPanel(scale);
    const double hbottom = scale.Bottom + 14 + kHandlesHeight;
    body += HandlesPanel(scale);
    double ltop = 0;
    body += ActionsRow(scale, hbottom + 8, ltop);

    // The time or location axis under the action rows.
    for (double t : scale.Ticks) {
        body += Text(scale.X(t), ltop, NumberText::Fixed(t, scale.XStep < 1 ? 1 : 0),
                     "text-anchor=\"middle\"");
    }
    body += Text((kLeft + kRight) / 2, ltop + 16,
                 Messages::Text(scale.ByDistance ? "chart.location_axis" : "chart.time_axis"),
                 "text-anchor=\"middle\"");
    ltop += 28;
    body += LanesDrawn(scale, ltop);
    double height = 0;
    body += Legend(HasLimits(), SignalAhead().has_value(), ltop, height);

    std::string s;
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + N(kWidth) + "\" height=\"" +
         N(height) + "\" viewBox=\"0 0 " + N(kWidth) + " " + N(height) + "\" font-family=\"" +
         Escaped(Messages::Text("chart.font_family")) + "\" font-size=\"12\">\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    s += body;
    s += "</svg>\n";
    return s;
}

bool SvgChart::HasLimits() const {
    return _summary.Kind == RunSummary::PluginKind::Miravel && !_limits.empty();
}

std::optional<double> SvgChart::SignalAhead() const {
    // Over the location, the stop signal ahead shows even when the train stopped short of it.
    const double x1 = _frames == 0 ? 1 : _last;
    if (_byDistance && _summary.StopSignalLocation && *_summary.StopSignalLocation > x1) {
        return *_summary.StopSignalLocation;
    }
    return std::nullopt;
}

SvgChart::Scale SvgChart::MakeScale() const {
    Scale scale;
    scale.ByDistance = _byDistance;
    scale.Empty = _frames == 0;
    scale.StepSeconds = _scenario.Step / 1000.0;
    scale.X0 = scale.Empty ? 0 : _first;
    scale.X1 = scale.Empty ? 1 : _last;
    if (std::optional<double> signal = SignalAhead()) {
        scale.X1 = *signal + (*signal - scale.X0) * 0.02;
    }
    if (scale.X1 <= scale.X0) scale.X1 = scale.X0 + 1;
    // Stop-pattern limits raise the speed scale.
    double vmax = _vmax;
    if (HasLimits()) {
        for (const Limit& l : _limits) vmax = std::max(vmax, l.Speed);
    }
    scale.VMax = std::ceil(vmax / 10 + 0.5) * 10;
    // The ticks are counted, not stepped to the end, so that no value the plug-in returned can
    // make a loop endless: TickStep gives about the asked count, the cap holds it for any input.
    scale.XStep = TickStep(scale.X1 - scale.X0, 10);
    const double firstTick = std::ceil(scale.X0 / scale.XStep) * scale.XStep;
    for (int i = 0; i <= kMaxTicks && firstTick + i * scale.XStep <= scale.X1 + 1e-9; ++i) {
        scale.Ticks.push_back(firstTick + i * scale.XStep);
    }
    return scale;
}

// The title, wrapped, what ran and the summary's last line; `y` moves under them.
std::string SvgChart::TitleLines(double& y) const {
    // The scenario's own title (or its name), as the author wrote it.
    std::string title = Messages::Text(
        "chart.title",
        {{"title", _scenario.Title.empty() ? _scenario.SourceName : _scenario.Title}});
    std::vector<std::string> summaryLines = _summary.Lines();
    std::string body;
    for (const std::string& line : Wrapped(title, 80)) {
        body += Text(kLeft, y, line, "font-size=\"18\" font-weight=\"bold\"");
        y += 22;
    }
    body += Text(kLeft, y,
                 Messages::Text("chart.what_ran",
                                {{"plugin", _pluginName}, {"scenario", _scenario.SourceName}}),
                 "fill=\"#555\"");
    y += 18;
    if (!summaryLines.empty()) body += Text(kLeft, y, summaryLines.back(), "fill=\"#555\"");
    y += 14;
    return body;
}

// The speed over the axis: the emergency brake's tint, the grid, beacons and signals passed,
// the stop signal ahead, the stop-pattern limits, the curve and the stand.
std::string SvgChart::SpeedPanel(const Scale& scale) const {
    const double top = scale.Top;
    const double bottom = scale.Bottom;
    std::string body;
    for (const RunSummary::Interval& band : _summary.EmergencyBrake) {
        body += scale.Band(band, top, bottom - top,
                           "fill=\"" + std::string(kBrakeColour) + "\" fill-opacity=\"0.08\"");
    }
    // Grid and axes, the ticks counted as on the axis.
    double vstep = TickStep(scale.VMax, 6);
    for (int i = 0; i <= kMaxTicks && i * vstep <= scale.VMax + 1e-9; ++i) {
        double v = i * vstep;
        body += Line(kLeft, scale.Y(v), kRight, scale.Y(v), "stroke=\"#e5e5e5\"");
        body += Text(kLeft - 6, scale.Y(v) + 4, NumberText::Fixed(v, 0), "text-anchor=\"end\"");
    }
    for (double t : scale.Ticks) {
        body += Line(scale.X(t), top, scale.X(t), bottom, "stroke=\"#f0f0f0\"");
    }
    body += Rect(kLeft, top, kRight - kLeft, bottom - top, "fill=\"none\" stroke=\"#333\"");
    body += "<text transform=\"translate(" + N(kLeft - 45) + " " + N((top + bottom) / 2) +
            ") rotate(-90)\" text-anchor=\"middle\">" +
            Escaped(Messages::Text("chart.speed_axis")) + "</text>\n";
    body += PassedMarks(scale);
    if (HasLimits()) body += LimitBars(scale);
    body += SpeedCurve(scale);
    return body;
}

// Beacons and signals where the train passed them; each label beside its mark, moved right when
// it would touch the one before. Where the marks stand denser than their labels (a beacon every
// kilometre of a 10-hour run), a label that would stand more than two labels away from its mark,
// or past the plot, is left out: the mark alone shows. Then the stop signal ahead, if any.
std::string SvgChart::PassedMarks(const Scale& scale) const {
    const double top = scale.Top;
    const double bottom = scale.Bottom;
    std::string body;
    double lastLabel = -1e9;
    for (const PassedObject& p : _passed) {
        double px = scale.X(_byDistance ? p.Location : p.Time / 1000.0);
        const char* colour = p.IsSignal ? kSignalColour : kBeaconColour;
        body += Line(px, top, px, bottom,
                     "stroke=\"" + std::string(colour) + "\" stroke-dasharray=\"4 3\"");
        double lx = std::max(px + 12, lastLabel + 13);
        if (lx > px + 12 + 2 * 13 || lx > kRight) continue;
        lastLabel = lx;
        body += "<text transform=\"translate(" + N(lx) + " " + N(bottom - 6) +
                ") rotate(-90)\" fill=\"" + colour + "\" font-size=\"11\">" +
                Escaped(Messages::Text(
                    "chart.passed_at",
                    {{"label", PassedLabel(p)}, {"location", NumberText::Fixed(p.Location, 0)}})) +
                "</text>\n";
    }
    if (std::optional<double> signal = SignalAhead()) {
        double sx = scale.X(*signal);
        body += Line(sx, top, sx, bottom,
                     "stroke=\"" + std::string(kBrakeColour) + "\" " + kStopSignalStyle);
        body += "<text transform=\"translate(" + N(sx - 4) + " " + N(bottom - 6) +
                ") rotate(-90)\" fill=\"" + kBrakeColour + "\" font-size=\"11\">" +
                Escaped(Messages::Text("chart.stop_signal_at",
                                       {{"location", NumberText::Fixed(*signal, 0)}})) +
                "</text>\n";
    }
    return body;
}

// A passed object's label: a beacon of a Miravel run by the kinds the settings put on its number
// ("beacon 25 (long, start-up mode)", or "(unused)" where they put none); anything else as the
// run named it ("beacon 7", "signal 0").
std::string SvgChart::PassedLabel(const PassedObject& passed) const {
    if (passed.IsSignal || _beacons.empty() || _summary.Kind != RunSummary::PluginKind::Miravel)
        return passed.Label;
    std::string kinds;
    for (const std::string& key : SlotNames::KindsOf(_beacons, passed.Type)) {
        const std::string entry = "chart.beacon_kind." + key;
        kinds += (kinds.empty() ? "" : Messages::Text("chart.beacon_kind_joint")) +
                 Messages::Text(entry.c_str());
    }
    const std::string type = std::to_string(passed.Type);
    return kinds.empty()
               ? Messages::Text("chart.passed_beacon_unused", {{"type", type}})
               : Messages::Text("chart.passed_beacon_kinds", {{"type", type}, {"kinds", kinds}});
}

// The limits of stop-pattern checks: a bar at the limit speed where the check ran.
std::string SvgChart::LimitBars(const Scale& scale) const {
    std::string body;
    for (const Limit& l : _limits) {
        double lx = scale.X(l.At);
        body += Line(lx - 12, scale.Y(l.Speed), lx + 12, scale.Y(l.Speed),
                     "stroke=\"" + std::string(kLimitColour) + "\" stroke-width=\"3\"");
        body += Text(lx - 14, scale.Y(l.Speed) - 6,
                     Messages::Text("chart.limit", {{"speed", NumberText::Fixed(l.Speed, 0)}}),
                     "fill=\"" + std::string(kLimitColour) +
                         "\" font-size=\"11\" "
                         "text-anchor=\"end\"");
    }
    return body;
}

// The speed curve (reduced to each pixel column's range when denser) and the point of the stand.
std::string SvgChart::SpeedCurve(const Scale& scale) const {
    auto X = [&scale](double v) { return scale.X(v); };
    auto Y = [&scale](double v) { return scale.Y(v); };
    auto point = [](double x, double y) { return N(x) + "," + N(y); };
    std::string body;
    if (!scale.Empty) {
        body += "<polyline fill=\"none\" stroke=\"" + std::string(kSpeedColour) +
                "\" stroke-width=\"2\" points=\"";
        if (_speed.IsExact()) {
            const auto& points = _speed.Points();
            for (size_t i = 0; i < points.size(); ++i) {
                body += (i == 0 ? "" : " ") + point(X(points[i].X), Y(points[i].Y));
            }
        } else {
            std::string points;
            _speed.Reduced(X, Y, point, false, points);
            body += points;
        }
        body += "\"/>\n";
    }
    if (_summary.StoppedAt) {
        body += "<circle cx=\"" + N(scale.X(scale.At(*_summary.StoppedAt))) + "\" cy=\"" +
                N(scale.Y(0)) + "\" r=\"5\" fill=\"" + kSpeedColour + "\"/>\n";
    }
    return body;
}

// The handles: notch steps, the driver's dashed under the returned ones.
std::string SvgChart::HandlesPanel(const Scale& scale) const {
    const double htop = scale.Bottom + 14;
    const double hbottom = htop + kHandlesHeight;
    const int32_t nmax = _nmax;
    auto X = [&scale](double v) { return scale.X(v); };
    auto H = [&](double notch) { return hbottom - notch / nmax * (hbottom - htop - 6); };
    auto point = [](double x, double y) { return N(x) + "," + N(y); };
    std::string body;
    for (double t : scale.Ticks) body += Line(X(t), htop, X(t), hbottom, "stroke=\"#f0f0f0\"");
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
    auto steps = [&](const ChartSeries& series, const char* colour, const std::string& extra) {
        if (scale.Empty) return;
        std::string points;
        double last = 0;
        if (series.IsExact()) {
            const auto& p = series.Points();
            for (size_t i = 0; i < p.size(); ++i) {
                double v = H(p[i].Y);
                if (i > 0) points += " " + N(X(p[i].X)) + "," + N(last);
                points += (i == 0 ? "" : " ") + N(X(p[i].X)) + "," + N(v);
                last = v;
            }
        } else {
            series.Reduced(X, H, point, true, points);
            size_t comma = points.rfind(',');
            last = comma == std::string::npos ? H(0) : std::stod(points.substr(comma + 1));
        }
        points += " " + N(scale.EndOf(_last)) + "," + N(last);
        body += "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" " + extra +
                " points=\"" + points + "\"/>\n";
    };
    steps(_driverPower, kPowerColour, "stroke-width=\"4\" stroke-opacity=\"0.35\"");
    steps(_driverBrake, kBrakeColour, "stroke-width=\"4\" stroke-opacity=\"0.35\"");
    steps(_returnedPower, kPowerColour, "stroke-width=\"1.5\"");
    steps(_returnedBrake, kBrakeColour, "stroke-width=\"1.5\"");
    return body;
}

// The driver's actions from `atop`: a tick and a label, each label in the first of a few rows
// where it touches no other; without room, the action shows as its tick alone, one tick to a
// pixel column. `ltop` becomes the top of what follows.
std::string SvgChart::ActionsRow(const Scale& scale, double atop, double& ltop) const {
    struct Placed {
        double X;
        size_t Row;
        std::string Label;
    };
    std::vector<Placed> marks;
    std::vector<double> rowEnd;
    constexpr size_t kMostRows = 6;
    double lastTick = -1e9;
    for (const Mark& action : _actions) {
        double ax = scale.X(action.At);
        size_t row = 0;
        while (row < rowEnd.size() && rowEnd[row] > ax) ++row;
        if (row == kMostRows) {
            if (std::floor(ax) != std::floor(lastTick)) marks.push_back({ax, kMostRows, ""});
            lastTick = ax;
            continue;
        }
        if (row == rowEnd.size()) rowEnd.push_back(0);
        rowEnd[row] = ax + 6.5 * action.Label.size() + 6;
        marks.push_back({ax, row, action.Label});
        lastTick = ax;
    }
    std::string body =
        Text(kLeft - 6, atop + 11, Messages::Text("chart.driver_lane"), "text-anchor=\"end\"");
    for (const Placed& m : marks) {
        if (m.Label.empty()) {
            body += Line(m.X, atop - 4, m.X, atop + 2,
                         "stroke=\"" + std::string(kActionColour) + "\" stroke-width=\"1\"");
            continue;
        }
        double ay = atop + m.Row * kActionRow;
        body += Line(m.X, atop - 4, m.X, ay + 2,
                     "stroke=\"" + std::string(kActionColour) + "\" stroke-width=\"1\"");
        body += Text(m.X + 2, ay + 11, m.Label,
                     "font-size=\"11\" fill=\"" + std::string(kActionColour) + "\"");
    }
    ltop = atop + std::max<size_t>(1, rowEnd.size()) * kActionRow + 16;
    return body;
}

// The lanes from `ltop` down: bands for Miravel (the bell, the red lamp, the emergency brake),
// for any other plug-in the bell and red lamp it has and the slots it drove as steps. `ltop`
// moves under the last lane.
std::string SvgChart::LanesDrawn(const Scale& scale, double& ltop) const {
    struct Lane {
        std::string Name;
        const std::vector<RunSummary::Interval>* Bands = nullptr;
        const char* Colour = "";
        const RunSummary::DrivenSlot* Slot = nullptr;
    };
    std::vector<Lane> lanes;
    if (_summary.BellSlot) {
        lanes.push_back({Messages::Text("chart.bell"), &_summary.Bell, "#ff7f0e"});
    }
    if (_summary.RedLampSlot) {
        lanes.push_back({Messages::Text("chart.red_lamp"), &_summary.RedLamp, "#e377c2"});
    }
    if (_summary.Kind == RunSummary::PluginKind::Miravel) {
        lanes.push_back(
            {Messages::Text("chart.emergency_brake"), &_summary.EmergencyBrake, kBrakeColour});
    } else {
        constexpr size_t kMostSlots = 8;
        for (const RunSummary::DrivenSlot& slot : _summary.Driven) {
            if (lanes.size() >= kMostSlots) break;
            lanes.push_back(
                {_summary.SlotLabel(slot.Sound, slot.Index), nullptr, "#8c564b", &slot});
        }
    }
    auto X = [&scale](double v) { return scale.X(v); };
    std::string body;
    for (const Lane& lane : lanes) {
        body += Text(kLeft - 6, ltop + 14, lane.Name, "text-anchor=\"end\" font-size=\"11\"");
        body += Rect(kLeft, ltop, kRight - kLeft, kLaneHeight, "fill=\"#f7f7f7\" stroke=\"#ccc\"");
        if (lane.Bands != nullptr) {
            for (const RunSummary::Interval& band : *lane.Bands) {
                body += scale.Band(band, ltop, kLaneHeight,
                                   "fill=\"" + std::string(lane.Colour) + "\"");
            }
        } else if (lane.Slot != nullptr && !scale.Empty) {
            body += SlotSteps(*lane.Slot, lane.Colour, ltop, X);
        }
        ltop += kLaneHeight + kLaneGap;
    }
    return body;
}

// The legend from `ltop`, its keys wrapped to the width; `height` becomes the chart's height.
std::string SvgChart::Legend(bool withLimit, bool withStopSignal, double ltop, double& height) {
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
    if (withStopSignal) keys.push_back({"chart.key_stop_signal", kBrakeColour, kStopSignalStyle});
    if (withLimit) keys.push_back({"chart.key_limit", kLimitColour, "stroke-width=\"3\""});
    double kx = kLeft;
    double ky = ltop + 8;
    std::string body;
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
    height = ky + 16;
    return body;
}
