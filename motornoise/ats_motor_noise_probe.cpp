// A library that links the synthesiser and its importer the way a behaviour's plug-in would, so
// that the import check sees their code inside a DLL (the Miravel library holds only what its
// shipped behaviour uses).
#include "motornoise/ats_motor_noise.h"
#include "motornoise/ats_motor_noise_importer.h"

extern "C" __declspec(dllexport) int AtsMotorNoiseProbe(const char* motorNoisePath) {
    AtsMotorNoise::Startup();
    std::unique_ptr<AtsMotorNoise> noise = AtsMotorNoiseImporter::LoadAsset(motorNoisePath);
    noise->Update();
    AtsMotorNoise::Cleanup();
    return 0;
}
