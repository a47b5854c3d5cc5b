/*
 * Turns a recorded run into one text: header lines, an optional timeline, then the verdict and
 * summary. Within a frame the order is fixed: calls, returned handles, panel and sound changes on
 * one shared line, then log lines. The last returned handles and the last value of each sound slot
 * are carried from frame to frame, because whether a line is written depends on them.
 */
#include "host/timeline_writer.h"

#include <array>

#include "host/number_text.h"
#include "host/run_header.h"

namespace {

std::string Prefix(const FrameRecord& f) {
    const AtsHandles& h = f.Returned;
    return NumberText::Pad(NumberText::Seconds(f.Time), 9) + " s " +
           NumberText::Pad(NumberText::Fixed(f.Location, 2), 10) + " m " +
           NumberText::Pad(NumberText::Fixed(f.Speed, 2), 7) + " km/h  B" +
           NumberText::Pad(std::to_string(h.Brake), 2) + " P" +
           NumberText::Pad(std::to_string(h.Power), 2) + " R" +
           NumberText::Pad(std::to_string(h.Reverser), 2) + "  ";
}

std::string Handles(const AtsHandles& h) {
    return "brake " + std::to_string(h.Brake) + ", power " + std::to_string(h.Power) +
           ", reverser " + std::to_string(h.Reverser) + ", constant speed " +
           std::to_string(h.ConstantSpeed);
}

}  // namespace

std::string TimelineWriter::Write(const Scenario& scenario, const RunRecord& record,
                                  const RunSummary& summary, bool withTimeline,
                                  const std::vector<std::string>& verdict) {
    std::string out;
    out += "scenario: " + scenario.SourceName +
           (scenario.Title.empty() ? std::string() : " (" + scenario.Title + ")") + "\n";
    for (const std::string& line : RunHeader::Lines(record)) out += line + "\n";
    if (withTimeline) {
        out += "     time   location     speed   handles   what\n";
        // Remembers each slot's last value, since a SlotChange is read here only for its index and
        // new value. c.Index goes straight into this array, so it must be below
        // AtsHostArrayLength.
        std::array<int32_t, AtsHostArrayLength> sound;
        sound.fill(HostInitialSoundValue);
        AtsHandles last{};
        bool first = true;
        for (const FrameRecord& f : record.Frames) {
            std::string prefix = Prefix(f);
            for (const std::string& call : f.Calls) out += prefix + call + "\n";
            const AtsHandles& h = f.Returned;
            // `first` makes the opening frame report its handles even when they equal the zeros in
            // `last`.
            if (first || h.Brake != last.Brake || h.Power != last.Power ||
                h.Reverser != last.Reverser || h.ConstantSpeed != last.ConstantSpeed) {
                out += prefix + "returned " + Handles(h);
                // The driver's handles are added only when they differ from the returned ones. A
                // driver's move that leaves the returned handles unchanged writes no line here.
                if (h.Brake != f.Driver.Brake || h.Power != f.Driver.Power ||
                    h.Reverser != f.Driver.Reverser) {
                    out += " (driver: brake " + std::to_string(f.Driver.Brake) + ", power " +
                           std::to_string(f.Driver.Power) + ", reverser " +
                           std::to_string(f.Driver.Reverser) + ")";
                }
                out += "\n";
            }
            last = h;
            first = false;
            std::string slots;
            for (const SlotChange& c : f.PanelChanges) {
                slots += (slots.empty() ? "" : ", ") + std::string("panel ") +
                         std::to_string(c.Index) + " = " + std::to_string(c.Value);
            }
            for (const SlotChange& c : f.SoundChanges) {
                // Must be worked out before the next statement overwrites the old value. The
                // skipped change is still stored, so a later change is compared with Continue, not
                // with Play.
                bool oneShotOver = sound[c.Index] == AtsSoundControlInstruction::Play &&
                                   c.Value == AtsSoundControlInstruction::Continue;
                sound[c.Index] = c.Value;
                if (oneShotOver) continue;
                slots += (slots.empty() ? "" : ", ") + std::string("sound ") +
                         std::to_string(c.Index) + " = " + NumberText::SoundInstruction(c.Value);
            }
            if (!slots.empty()) out += prefix + slots + "\n";
            for (const std::string& line : f.Log) out += prefix + "log: " + line + "\n";
        }
        // The final calls and log lines have no frame of their own and borrow the last frame's
        // prefix. A run without frames has none to lend, and back() on an empty list would be
        // undefined, so they are left out.
        if (!record.Frames.empty()) {
            std::string prefix = Prefix(record.Frames.back());
            for (const std::string& call : record.FinalCalls) out += prefix + call + "\n";
            for (const std::string& line : record.FinalLog) out += prefix + "log: " + line + "\n";
        }
    }
    out += "summary:\n";
    for (const std::string& line : verdict) out += "  " + line + "\n";
    for (const std::string& line : summary.Lines(scenario, record)) out += "  " + line + "\n";
    return out;
}
