// The log line of every speed check of the protection's controllers.
#include <string>

#include "protection/sf_ats.h"
#include "protection/sf_ats_log_texts.h"
#include "runtime/ats_debug.h"
#include "runtime/ats_number_format.h"

// Chosen for an integer limit, so 55 prints as "55"; a double limit would be ambiguous between the
// two overloads and must be cast.
void SfAts::LogSpeedCheck(const char* check, int32_t limit, float actual) {
    if (!AtsDebug::IsEnabled(AtsDebug::LogLevelType::Information)) return;
    AtsDebug::LogInfo(std::string(check) + SfAtsLogTexts::Limit + std::to_string(limit) +
                      SfAtsLogTexts::SpeedUnit + SfAtsLogTexts::Actual +
                      AtsNumberFormat::General(actual) + SfAtsLogTexts::SpeedUnit);
}

// Chosen for a float limit, which may carry a fraction. Limit and speed have the same type here,
// so swapped arguments would compile and log the wrong way round.
void SfAts::LogSpeedCheck(const char* check, float limit, float actual) {
    if (!AtsDebug::IsEnabled(AtsDebug::LogLevelType::Information)) return;
    AtsDebug::LogInfo(std::string(check) + SfAtsLogTexts::Limit + AtsNumberFormat::General(limit) +
                      SfAtsLogTexts::SpeedUnit + SfAtsLogTexts::Actual +
                      AtsNumberFormat::General(actual) + SfAtsLogTexts::SpeedUnit);
}
