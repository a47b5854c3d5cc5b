/*
 * Turns a description file, and if wanted a sound list, into a ready synthesiser. LoadAsset
 * resolves the description path, reads the four curve tables it names and builds the synthesiser
 * from them; only then does it read the sound list, load each wave into memory and hand over the
 * tracks in one call. Files named inside another file are looked for beside that file, through
 * DirectoryPart and Join. Errors leave as exceptions, so a caller gets a complete synthesiser or
 * none.
 */
#include "motornoise/ats_motor_noise_importer.h"

#include <streambuf>
#include <vector>

#include "params/ats_ini.h"
#include "params/ats_number_text.h"
#include "params/ats_parser.h"
#include "params/ats_storage.h"
#include "params/ats_table.h"
#include "platform/platform_file.h"
#include "runtime/ats_errors.h"

namespace {

const std::string kNotFound = "AtsMotorNoiseImporter: The file does not exist: ";

// The colon counts as a separator so that "C:" and "t.csv" join to "C:t.csv", without a `\` that
// would change the meaning to the drive's root.
bool IsSeparator(char c) {
    return c == '\\' || c == '/' || c == ':';
}

// Any path with a colon in second place counts as rooted, even the drive-relative "C:t.csv", so
// Join never puts a directory before it.
bool IsRooted(const std::string& path) {
    return (!path.empty() && (path[0] == '\\' || path[0] == '/')) ||
           (path.size() >= 2 && path[1] == ':');
}

// A read-only stream over bytes held elsewhere, so a wave file is not copied once more.
class ByteView : public std::streambuf {
  public:
    // Only the read area is set, over the caller's bytes, so `bytes` must outlive the view and
    // stay unchanged. Seeking is not provided: a reader has to go straight forward, and meets the
    // end of the stream after the last byte.
    explicit ByteView(std::string& bytes) {
        char* begin = bytes.data();
        setg(begin, begin, begin + bytes.size());
    }
};

}  // namespace

std::string AtsMotorNoiseImporter::DirectoryPart(const std::string& path) {
    size_t cut = path.find_last_of("\\/:");
    if (cut == std::string::npos) return std::string();
    // A root keeps its separator: "\x" gives "\", "C:\x" gives "C:\", "C:x" gives "C:".
    bool root = cut == 0 || (cut == 1 && path[1] == ':') || (cut == 2 && path[1] == ':');
    // The test for a colon keeps short names apart from drives: "a/x" also has its cut at 1, but
    // gives "a" without the slash.
    return path.substr(0, root ? cut + 1 : cut);
}

std::string AtsMotorNoiseImporter::Join(const std::string& directory, const std::string& value) {
    if (IsRooted(value) || directory.empty()) return value;
    return IsSeparator(directory.back()) ? directory + value : directory + "\\" + value;
}

std::unique_ptr<AtsMotorNoise> AtsMotorNoiseImporter::LoadAsset(const std::string& motorNoisePath) {
    return LoadAsset(motorNoisePath, std::string(), std::string());
}

std::unique_ptr<AtsMotorNoise> AtsMotorNoiseImporter::LoadAsset(
    const std::string& motorNoisePath, const std::string& soundPath,
    const std::string& soundTxtSectionName) {
    // Resolved once, so that the file tested is the file read.
    const std::string description = AtsStorage::ResolvePath(motorNoisePath);
    if (!PlatformFile::FileExists(description)) throw AtsFileNotFoundError(kNotFound + description);
    // The tables come first, so a bad description is reported before any sound is read or any
    // buffer created.
    std::unique_ptr<AtsMotorNoise> motorNoise = ImportMotorNoise(description);
    if (!soundPath.empty()) {
        const std::string soundList = AtsStorage::ResolvePath(soundPath);
        // A sound list that is not there is no error, unlike a table: the synthesiser is returned
        // without tracks.
        if (PlatformFile::FileExists(soundList)) {
            ImportSound(*motorNoise, soundList, soundTxtSectionName);
        }
    }
    return motorNoise;
}

std::unique_ptr<AtsMotorNoise> AtsMotorNoiseImporter::ImportMotorNoise(const std::string& path) {
    const std::string directory = DirectoryPart(path);
    const AtsIni ini = AtsParser::ParseIni(path, AtsStorage::ReadNumberedText);
    auto table = [&](const char* section, const char* key) {
        // A missing section or key raises AtsKeyNotFoundError here, before any path is formed.
        return ImportMotorNoiseTable(Join(directory, std::string(ini[section][key])));
    };
    // Separate statements fix the order of reading. As arguments of one call the tables could be
    // read in any order, and with several files missing the one reported would vary.
    AtsTable powerPitch = table("Power", "Frequency");
    AtsTable powerVolume = table("Power", "Volume");
    AtsTable brakePitch = table("Brake", "Frequency");
    AtsTable brakeVolume = table("Brake", "Volume");
    return std::make_unique<AtsMotorNoise>(AtsMotorNoise::ParameterTables(powerPitch, powerVolume),
                                           AtsMotorNoise::ParameterTables(brakePitch, brakeVolume));
}

AtsTable AtsMotorNoiseImporter::ImportMotorNoiseTable(const std::string& path) {
    // A table named but not there is an authoring mistake the author must see, not a direction
    // without curves.
    const std::string resolved = AtsStorage::ResolvePath(path);
    if (!PlatformFile::FileExists(resolved)) throw AtsFileNotFoundError(kNotFound + resolved);
    return AtsParser::ParseTable(resolved, AtsStorage::ReadNumberedText);
}

void AtsMotorNoiseImporter::ImportSound(AtsMotorNoise& motorNoise, const std::string& path,
                                        const std::string& sectionName) {
    const std::string directory = DirectoryPart(path);
    const AtsIni ini = AtsParser::ParseIni(path, AtsStorage::ReadNumberedText);
    const AtsIni::Section& section = ini[sectionName];
    // Tracks are gathered here first, so when a later wave fails, `motorNoise` is unchanged and no
    // buffer has been made for the earlier ones.
    AtsMotorNoise::MotorTrackArray tracks;
    for (const AtsIni::Section::Pair& pair : section.GetPairArray()) {
        // The key is converted as a number, so "0" and "00" both give index 0 and make two tracks.
        // A key such as "x" raises AtsFormatError.
        const int32_t index =
            AtsNumberText::WithContext([&] { return section.Where(pair.first) + ": "; },
                                       [&] { return AtsNumberText::ToInt32(pair.first); });
        const std::string wavePath = AtsStorage::ResolvePath(Join(directory, pair.second));
        if (!PlatformFile::FileExists(wavePath)) {
            throw AtsFileNotFoundError(kNotFound + std::to_string(index) + ", " + wavePath);
        }
        PlatformFile::ReadResult file = PlatformFile::ReadAllShared(wavePath);
        // A file that exists can still fail to be read, so this is checked apart from the test
        // above.
        if (!file.Ok) throw AtsIoError("AtsMotorNoiseImporter: " + file.ErrorMessage);
        // `file`, the view and the stream last for one pass of the loop only. That is enough
        // because MotorAudio reads the whole wave in its constructor and keeps its own data.
        ByteView bytes(file.Bytes);
        std::istream stream(&bytes);
        auto audio = std::make_unique<AtsMotorNoise::MotorAudio>(stream, wavePath);
        tracks.push_back(
            std::make_shared<AtsMotorNoise::MotorTrack>(index, wavePath, std::move(audio)));
    }
    // Creates the buffers of all tracks, in file order, and fails if the audio device was not
    // started.
    motorNoise.SetMotorTracks(std::move(tracks));
}
