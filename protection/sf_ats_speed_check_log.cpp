// The log line of every speed check of the protection's controllers.
#include <string>

#include "protection/sf_ats.h"
#include "runtime/ats_debug.h"
#include "runtime/ats_number_format.h"

void SfAts::LogSpeedCheck(const char* className, const char* operation, int32_t limit,
                          float actual) {
    if (!AtsDebug::IsEnabled(AtsDebug::LogLevelType::Information)) return;
    AtsDebug::LogInfo(std::string(className) + ": " + operation +
                      ": Limit: " + std::to_string(limit) +
                      "km/h, Actual: " + AtsNumberFormat::General(actual) + "km/h");
}

void SfAts::LogSpeedCheck(const char* className, const char* operation, float limit, float actual) {
    if (!AtsDebug::IsEnabled(AtsDebug::LogLevelType::Information)) return;
    AtsDebug::LogInfo(std::string(className) + ": " + operation +
                      ": Limit: " + AtsNumberFormat::General(limit) +
                      "km/h, Actual: " + AtsNumberFormat::General(actual) + "km/h");
}
