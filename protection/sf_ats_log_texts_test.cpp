// The protection's lines that atshost reads back, put together from the shared texts, against the
// lines as authors and tools see them written: a change in any shared text fails here, not only
// in the programs that read it.
#include "protection/sf_ats_log_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using T = SfAtsLogTexts;

std::string SpeedCheck(const char* check, const char* limit, const char* actual) {
    return std::string(check) + T::Limit + limit + T::SpeedUnit + T::Actual + actual + T::SpeedUnit;
}

TEST(SfAtsLogTexts, MakeTheLinesAsWritten) {
    struct Case {
        std::string made;
        const char* written;
    };
    const Case cases[] = {
        {T::ReceiveLongCalled, "TypeSController: Called: ReceiveLong()"},
        {T::ReceiveSnCalled, "TypeSNController: Called: ReceiveSn()"},
        {std::string(T::UrTimer) + "5000" + T::EmergencyRelayOn,
         "TypeSController: URTimer: 5000, EmR=true"},
        {SpeedCheck(T::SpeedLimitCheck, "45", "62.5"),
         "TypeSController: ReceiveSForSpeedLimit: Limit: 45km/h, Actual: 62.5km/h"},
        {SpeedCheck(T::ImmediateSpeedCheck, "25", "30"),
         "TypeSNController: ReceiveSc: Limit: 25km/h, Actual: 30km/h"},
        {SpeedCheck(T::StopPatternCheck, "65", "34"),
         "TypeSTController: ReceiveScs: Limit: 65km/h, Actual: 34km/h"},
        {std::string(T::IllegalDepartureEvaluate) + "3000" + T::CurrentTime + "3500",
         "IllegalDeparturePreventSystem: Evaluate: Timer: 3000, CurrentTime: 3500"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.made, c.written);
}

TEST(SfAtsLogTexts, ClassPrefixesBeginTheirLines) {
    EXPECT_STREQ(T::TypeSClass, "TypeSController: ");
    EXPECT_STREQ(T::TypeSnClass, "TypeSNController: ");
    EXPECT_STREQ(T::TypeStClass, "TypeSTController: ");
    EXPECT_STREQ(T::IllegalDepartureClass, "IllegalDeparturePreventSystem: ");
}

}  // namespace
