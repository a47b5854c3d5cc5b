/*
 * Turns the records of a run into a byte stream and back. The writing half packs the head, each
 * frame, the end or a failure into a message of one kind byte, a 32-bit body length and the body.
 * The reading half takes the stream in pieces cut anywhere, puts split messages together and hands
 * each frame to the observer as soon as it is whole. The head has to come before the frames, and a
 * full frame before a short one. A message that breaks the format marks the reader damaged, and
 * from then on Feed returns false.
 */
#include "host/child/run_stream.h"

#include <algorithm>
#include <cstring>

#include "host/child/byte_text.h"

namespace {

// No message is this long; a length past it is damage, not a reason to wait for more.
constexpr uint32_t kMaxMessage = 512u << 20;

// A message is its kind, its body's length and its body: BeginMessage writes the first two (the
// length to be filled), EndMessage fills the length.
size_t BeginMessage(char kind, ByteWriter& w) {
    w.Put(kind);
    return w.Hole32();
}

// The length counts the body alone, without the kind byte and the length field. With the hole at 1
// and a 16-byte body the writer holds 21 bytes, and 21 - 1 - 4 gives 16.
void EndMessage(ByteWriter& w, size_t hole) {
    w.Fill32(hole, static_cast<uint32_t>(w.Size() - hole - sizeof(uint32_t)));
}

std::string Message(char kind, ByteWriter& body) {
    ByteWriter w;
    const size_t hole = BeginMessage(kind, w);
    w.PutBytes(body.Data(), body.Size());
    EndMessage(w, hole);
    return w.Take();
}

void PutPassed(ByteWriter& w, const std::vector<PassedObject>& passed) {
    w.Put<uint32_t>(static_cast<uint32_t>(passed.size()));
    for (const PassedObject& p : passed) {
        w.Put<uint8_t>(p.IsSignal ? 1 : 0);
        w.Put(p.Time);
        w.Put(p.Location);
        w.PutText(p.Label);
        w.Put(p.Type);
    }
}

void GetPassed(ByteReader& r, std::vector<PassedObject>& passed) {
    // The sum is the least one entry takes: flag, time, location, a label counted as four bytes,
    // and type, 21 in all. It has to follow PutPassed when a field is added.
    uint32_t count = r.GetCount(1 + 4 + 8 + 4 + 4);
    for (uint32_t i = 0; i < count && r.Good(); ++i) {
        PassedObject p;
        p.IsSignal = r.Get<uint8_t>() != 0;
        p.Time = r.Get<int32_t>();
        p.Location = r.Get<double>();
        p.Label = r.GetText();
        p.Type = r.Get<int32_t>();
        passed.push_back(std::move(p));
    }
}

void PutChanges(ByteWriter& w, const std::vector<SlotChange>& changes) {
    w.Put<uint32_t>(static_cast<uint32_t>(changes.size()));
    for (const SlotChange& c : changes) w.Put(c);
}

void GetChanges(ByteReader& r, std::vector<SlotChange>& changes) {
    changes.resize(r.GetCount(sizeof(SlotChange)));
    for (SlotChange& c : changes) c = r.Get<SlotChange>();
}

void GetTexts(ByteReader& r, std::vector<std::string>& texts) {
    texts = r.GetTexts();
}

}  // namespace

std::string RunStream::Head(const RunRecord& head) {
    ByteWriter w;
    w.Put(head.PluginVersion);
    w.PutTexts(head.MissingExports);
    return Message('H', w);
}

std::string RunStream::Frame(const FrameRecord& f) {
    ByteWriter w;
    Frame(f, w);
    return w.Take();
}

// Clears the writer first, so one writer can serve frame after frame and holds just the latest
// message.
void RunStream::Frame(const FrameRecord& f, ByteWriter& w) {
    w.Clear();
    const size_t hole = BeginMessage('F', w);
    // Put writes a field in its own type, while Take names the types it reads (int32_t, double,
    // float). A change of type or order here has to be made there too.
    w.Put(f.Time);
    w.Put(f.Location);
    w.Put(f.Speed);
    w.Put(f.Driver);
    w.Put(f.Returned);
    PutChanges(w, f.PanelChanges);
    PutChanges(w, f.SoundChanges);
    w.PutTexts(f.Calls);
    w.PutTexts(f.Log);
    PutPassed(w, f.Passed);
    EndMessage(w, hole);
}

// A frame for which Repeats holds goes out in the short form, which carries time, location and
// speed; the reader fills in the handles from the frame before.
void RunStream::Frame(const FrameRecord& f, ByteWriter& w, LastFrame& last) {
    if (!Repeats(f, last)) {
        Frame(f, w);
        return;
    }
    char bytes[kShortFrame];
    ShortFrame(f, bytes);
    w.Clear();
    w.PutBytes(bytes, kShortFrame);
}

// The plug-in version is sent again and replaces the one from the head; the missing exports travel
// in the head alone.
std::string RunStream::End(const RunRecord& head) {
    ByteWriter w;
    w.Put(head.PluginVersion);
    w.PutTexts(head.FinalCalls);
    w.PutTexts(head.FinalLog);
    w.Put<uint8_t>(head.AudioCaptured ? 1 : 0);
    return Message('E', w);
}
std::string RunStream::Failure(FailureKind kind, const std::string& message) {
    ByteWriter w;
    w.Put(static_cast<uint8_t>(kind));
    w.PutText(message);
    return Message('X', w);
}

// Between calls _buffer holds at most the start of one unfinished message. Whole messages in the
// new bytes are read in place, and just the tail is copied. Messages ahead of a damaged one have
// already reached the observer when this returns false.
bool RunStream::Reader::Feed(const char* bytes, size_t size) {
    // The message cut at the last call's end is completed first, with only the bytes it lacks.
    while (!_damaged && !_buffer.empty() && size > 0) {
        const size_t n = std::min(Lacking(), size);
        if (_damaged) break;
        _buffer.append(bytes, n);
        bytes += n;
        size -= n;
        _buffer.erase(0, TakeWhole(_buffer.data(), _buffer.size()));
    }
    if (_damaged) return false;
    const size_t taken = TakeWhole(bytes, size);
    if (_damaged) return false;
    _buffer.append(bytes + taken, size - taken);
    return true;
}

// Works in two steps, since the length is unknown until the five head bytes are there. With 3
// bytes buffered it asks for 2; once the head shows a length of 100, it asks for the 100 body
// bytes.
size_t RunStream::Reader::Lacking() {
    constexpr size_t kHead = 5;
    if (_buffer.size() < kHead) return kHead - _buffer.size();
    ByteReader head(_buffer.data() + 1, 4);
    const uint32_t length = head.Get<uint32_t>();
    if (length > kMaxMessage) {
        _damaged = true;
        return 0;
    }
    return kHead + length - _buffer.size();
}

// Returns how many bytes were used up by whole messages. With 60 of 100 body bytes present it
// stops at that message's kind byte, so the caller keeps the message from its start.
size_t RunStream::Reader::TakeWhole(const char* bytes, size_t size) {
    size_t at = 0;
    while (size - at >= 5) {
        const char kind = bytes[at];
        uint32_t length;
        std::memcpy(&length, bytes + at + 1, sizeof length);
        if (length > kMaxMessage) {
            _damaged = true;
            break;
        }
        if (size - at - 5 < length) break;  // the rest comes later
        // An 'R' of any other length falls through to Take, which has no such kind, and so counts
        // as damage.
        const bool taken = kind == 'R' && length == kShortFrame - 5
                               ? TakeShort(bytes + at + 5)
                               : Take(kind, bytes + at + 5, length);
        if (!taken) {
            _damaged = true;
            break;
        }
        at += 5 + static_cast<size_t>(length);
    }
    return at;
}

bool RunStream::Reader::TakeShort(const char* body) {
    // The previous frame's handles, nothing else: only after a frame.
    if (!_started || _frames == 0) return false;
    FrameRecord& f = _frame;
    std::memcpy(&f.Time, body, 4);
    std::memcpy(&f.Location, body + 4, 8);
    std::memcpy(&f.Speed, body + 12, 4);
    // The lists still hold the last full frame's entries, which must not be reported twice. The
    // flag spares a row of short frames from clearing them again.
    if (!_listsEmpty) {
        f.PanelChanges.clear();
        f.SoundChanges.clear();
        f.Calls.clear();
        f.Log.clear();
        f.Passed.clear();
        _listsEmpty = true;
    }
    _observer.Frame(_frames++, f);
    if (_frameRead) _frameRead(f.Time);
    return true;
}

// Returns false for an unknown kind, a body that is too short or has bytes left over, a second
// head, or a frame before the head.
bool RunStream::Reader::Take(char kind, const char* body, size_t size) {
    ByteReader r(body, size);
    switch (kind) {
        case 'H':
            _record.PluginVersion = r.Get<int32_t>();
            _record.MissingExports = r.GetTexts();
            if (!r.Good() || _started) return false;
            _started = true;
            if (_onStart) _onStart();
            break;
        case 'F': {
            // The same record is refilled for every frame: its handles must outlast this call for
            // TakeShort, and its lists are overwritten by the next full frame.
            FrameRecord& f = _frame;
            f.Time = r.Get<int32_t>();
            f.Location = r.Get<double>();
            f.Speed = r.Get<float>();
            f.Driver = r.Get<AtsHandles>();
            f.Returned = r.Get<AtsHandles>();
            GetChanges(r, f.PanelChanges);
            GetChanges(r, f.SoundChanges);
            GetTexts(r, f.Calls);
            GetTexts(r, f.Log);
            f.Passed.clear();
            GetPassed(r, f.Passed);
            _listsEmpty = false;
            // Checked before the observer is called, so that a frame cut short or ahead of the
            // head is not reported or counted.
            if (!r.Good() || !_started) return false;
            _logLines += f.Log.size();
            _observer.Frame(_frames++, f);
            if (_frameRead) _frameRead(f.Time);
            break;
        }
        case 'E':
            _record.PluginVersion = r.Get<int32_t>();
            _record.FinalCalls = r.GetTexts();
            _record.FinalLog = r.GetTexts();
            _record.AudioCaptured = r.Get<uint8_t>() != 0;
            // The end counts as reached only if all its fields could be read; a failure message is
            // held to the same rule.
            _ended = r.Good();
            break;
        case 'X':
            _failureKind = static_cast<FailureKind>(r.Get<uint8_t>());
            _failureMessage = r.GetText();
            _failed = r.Good();
            break;
        default:
            return false;
    }
    return r.Good() && r.AtEnd();
}
