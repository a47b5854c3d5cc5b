// AtsMotorNoiseImporter: loads a complete motor-noise synthesiser from files. A description file
// (INI) names four curve tables, [Power] and [Brake] each with Frequency and Volume; a sound list
// (INI), when given, lists the sounds of one section as `index = wave file`.
//
// Paths. A relative description or sound-list path is resolved once against the library's
// directory, and that one path is both tested and read. A table path is joined to the
// description file's directory part, a wave path to the sound list's (a rooted value stands
// alone); what is still relative after that counts from the library's directory as well.
//
// Called by behaviours on the host thread, within Load or SetVehicleSpec. Stateless; every call
// reads all files afresh. Loading sounds creates their buffers at once, so AtsMotorNoise::Startup
// must have run before a sound list is loaded.
#pragma once

#include <memory>
#include <string>

#include "motornoise/ats_motor_noise.h"

class AtsIni;

class AtsMotorNoiseImporter {
  public:
    // A new synthesiser from the description file at `motorNoisePath`, with the sounds of section
    // `soundTxtSectionName` of the sound list at `soundPath` when that is not empty and a file is
    // there. Errors: AtsFileNotFoundError "AtsMotorNoiseImporter: The file does not exist: " +
    // path for a missing description or table file, and "AtsMotorNoiseImporter: The file does not
    // exist: <index>, <path>" for a missing wave file; the errors of the text reader, of INI and
    // table documents, of the number rules, of the wave reader and of the synthesiser unchanged.
    static std::unique_ptr<AtsMotorNoise> LoadAsset(const std::string& motorNoisePath,
                                                    const std::string& soundPath,
                                                    const std::string& soundTxtSectionName);
    // A new synthesiser without sounds.
    static std::unique_ptr<AtsMotorNoise> LoadAsset(const std::string& motorNoisePath);

    // The directory part of `path`: everything before its last `\`, `/` or `:`, keeping that
    // character when it ends a root ("C:\", "\", "C:"); empty when the path has no directory.
    static std::string DirectoryPart(const std::string& path);
    // `value` joined to `directory`: a rooted value, or an empty directory, leaves the value
    // unchanged; otherwise a `\` goes between them unless the directory ends in `\`, `/` or `:`.
    static std::string Join(const std::string& directory, const std::string& value);

    AtsMotorNoiseImporter() = delete;

  private:
    static std::unique_ptr<AtsMotorNoise> ImportMotorNoise(const std::string& path);
    static AtsTable ImportMotorNoiseTable(const std::string& path);
    static void ImportSound(AtsMotorNoise& motorNoise, const std::string& path,
                            const std::string& sectionName);
};
