/*
 * Turns the frames of a run into CSV text in two passes. Frame spools the fixed part of a row, its
 * state bits, its slot changes and its quoted text, and marks the slots that need a column.
 * Finished builds the header from those marks, then reads the spool back and carries slot values
 * forward from row to row. The two must put and get the same items in the same order, since the
 * reading relies on position alone.
 */
#include "host/output/csv_writer.h"

#include "host/run/run_recorder.h"
#include "host/text/number_text.h"

namespace {

// Text without a comma, quote or line break goes out bare, and empty text stays an empty field.
// Otherwise it is wrapped and each inner quote doubled: say "hi" becomes "say ""hi""".
std::string Quoted(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : " | ") + item;
    return out;
}

// Bits of the one number spooled per frame for the three states: red lamp and emergency brake
// together give 6.
constexpr int32_t kBell = 1;
constexpr int32_t kRedLamp = 2;
constexpr int32_t kEmergency = 4;

}  // namespace

CsvWriter::CsvWriter(const Scenario& scenario, const RunSummary& summary, Sink sink)
    : _scenario(scenario), _summary(summary), _sink(std::move(sink)) {
    // A held slot gets its column even when no frame changes it.
    for (const HeldPanelSlot& held : scenario.HeldPanel) _panelColumn[held.Index] = true;
}

// Spooled per frame: the row's lead up to the driver's reverser, the three states, the slot
// changes and the calls and log; the slot columns are filled in when the header is known.
void CsvWriter::Frame(size_t n, const FrameRecord& f) {
    const AtsHandles& h = f.Returned;
    _row.clear();
    _row += std::to_string(n) + "," + std::to_string(f.Time) + "," +
            NumberText::Fixed(f.Location, 3) + "," + NumberText::Fixed(f.Speed, 3) + "," +
            std::to_string(h.Brake) + "," + std::to_string(h.Power) + "," +
            std::to_string(h.Reverser) + "," + std::to_string(h.ConstantSpeed) + "," +
            std::to_string(f.Driver.Brake) + "," + std::to_string(f.Driver.Power) + "," +
            std::to_string(f.Driver.Reverser);
    _spool.PutText(_row);
    // The states are captured now because the summary moves on with the frames; by the time
    // Finished runs it no longer holds those of earlier rows.
    _spool.PutNumber((_summary.BellIsOn() ? kBell : 0) | (_summary.RedLampIsOn() ? kRedLamp : 0) |
                     (_summary.EmergencyIsOn() ? kEmergency : 0));
    for (const auto* changes : {&f.PanelChanges, &f.SoundChanges}) {
        // The count goes first, even when it is 0, because Finished reads that many index and
        // value pairs.
        _spool.PutNumber(static_cast<int32_t>(changes->size()));
        for (const SlotChange& c : *changes) {
            _spool.PutNumber(c.Index);
            _spool.PutNumber(c.Value);
            (changes == &f.PanelChanges ? _panelColumn : _soundColumn)[c.Index] = true;
        }
    }
    // This tail starts with a comma and ends the line, so Finished can append it straight after
    // the slot columns.
    _row = "," + Quoted(Joined(f.Calls)) + "," + Quoted(Joined(f.Log)) + "\n";
    _spool.PutText(_row);
}

void CsvWriter::Finished(const RunRecord&) {
    std::string out =
        "frame,time_ms,location_m,speed_kmh,brake,power,reverser,constant_speed,driver_brake,"
        "driver_power,driver_reverser,bell,red_lamp,emergency_brake";
    for (int32_t i = 0; i < AtsHostArrayLength; ++i) {
        if (_panelColumn[i]) out += ",panel_" + std::to_string(i);
    }
    for (int32_t i = 0; i < AtsHostArrayLength; ++i) {
        if (_soundColumn[i]) out += ",sound_" + std::to_string(i);
    }
    out += ",calls,log\n";

    // The bell and the red lamp count only when the summary knows them at the end.
    const bool bell = _summary.BellSlot.has_value();
    const bool lamp = _summary.RedLampSlot.has_value();
    // The current value of each slot. A frame spools only its changes, so these persist across the
    // loop: a slot set in frame 0 repeats in later rows until it changes again.
    std::array<int32_t, AtsHostArrayLength> panel;
    std::array<int32_t, AtsHostArrayLength> sound;
    panel.fill(HostInitialPanelValue);
    sound.fill(HostInitialSoundValue);
    _spool.Rewind();
    std::string lead;
    std::string tail;
    int32_t states = 0;
    constexpr size_t kBlock = 1 << 20;
    while (_spool.GetText(lead) && _spool.GetNumber(states)) {
        for (auto* values : {&panel, &sound}) {
            int32_t count = 0;
            _spool.GetNumber(count);
            for (int32_t k = 0; k < count; ++k) {
                int32_t index = 0, value = 0;
                _spool.GetNumber(index);
                _spool.GetNumber(value);
                // The range is tested after both numbers are read, so a dropped pair still leaves
                // the spool at the next one.
                if (index >= 0 && index < AtsHostArrayLength) (*values)[index] = value;
            }
        }
        _spool.GetText(tail);
        out += lead;
        out += (bell && (states & kBell)) ? ",1" : ",0";
        out += (lamp && (states & kRedLamp)) ? ",1" : ",0";
        out += (states & kEmergency) ? ",1" : ",0";
        for (int32_t i = 0; i < AtsHostArrayLength; ++i) {
            if (_panelColumn[i]) out += "," + std::to_string(panel[i]);
        }
        for (int32_t i = 0; i < AtsHostArrayLength; ++i) {
            if (_soundColumn[i]) out += "," + std::to_string(sound[i]);
        }
        out += tail;
        // Tested after a whole row, so a block ends at a row's end and may exceed 1 MiB by part of
        // a row.
        if (out.size() >= kBlock) {
            _sink(out);
            out.clear();
        }
    }
    // The header is still in here when there were few or no frames, so a run without frames yields
    // the header line.
    if (!out.empty()) _sink(out);
}

std::string CsvWriter::Write(const Scenario& scenario, const RunRecord& record,
                             const RunSummary& summary) {
    (void)summary;
    RunSummary following(scenario);
    std::string out;
    CsvWriter writer(scenario, following, [&out](const std::string& bytes) { out += bytes; });
    // The summary comes before the writer, whose Frame reads the states the summary has just
    // counted.
    RunObservers both({&following, &writer});
    RunRecorder::Replay(record, both);
    return out;
}
