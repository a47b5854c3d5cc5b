#include "host/scenario/scenario_parser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/messages/messages.h"
#include "runtime/ats_errors.h"

namespace {

// The counts and the lists have to agree: 5 power notches need 5 accelerations and 8 brake notches
// need 8 decelerations. Keep this at four lines, since the line numbers in the expected messages
// (5 for the first appended line) depend on it.
const char* kHead =
    "vehicle brake-notches=8 power-notches=5 ats-notch=2 b67-notch=7 cars=6\n"
    "power-acceleration 1 2 3 4 5\n"
    "brake-deceleration 0.5 1 1.5 2 2.5 3 3.5 4\n"
    "emergency-deceleration 4.5\n";

TEST(ScenarioParserTest, ReadsEveryStatement) {
    // The first two lines end in CR LF and the rest in LF, so one text also covers mixed line
    // breaks. The title has extra blanks and a trailing comment around it, and both must be gone
    // from s.Title.
    std::string text = std::string("# A comment line\r\n") +
                       "title  Approach to the home signal  # trailing comment\r\n" + kHead +
                       "coasting-deceleration 0.1\n"
                       "start location=100 speed=80 time=5000 handle=emergency step=16\n"
                       "handles brake=emergency power=0 reverser=backward\n"
                       "end stopped after=2000 limit=90000\n"
                       "file ../PluginParameters.txt\n"
                       "file \"my settings/Table 1.txt\" as StopPattern.txt\n"
                       "file ../ats/pattern.csv as ats\\pattern.csv\n"
                       "signal at=1200 aspect=0\n"
                       "signal at=700 aspect=3\n"
                       "beacon at=600 type=0\n"
                       "beacon at=1100 type=1 signal=0 distance=100.5 optional=-3\n"
                       "at time=3000 press a1\n"
                       "at location=650 release S\n"
                       "at time=4000 brake emergency\n"
                       "at time=4100 horn music\n"
                       "at time=4200 door open\n"
                       "at time=4300 reverser neutral\n"
                       "hold panel=241 value=1\n"
                       "watch bell=panel:9 red-lamp=sound:4\n"
                       "expect emergency-brake from=27000 to=32100 before=800  # onset\n"
                       "expect bell never\n"
                       "expect stopped before=stop-signal\n"
                       "expect sound=0 value=loop at=28000\n"
                       "expect panel=30 value=1 at=28000\n"
                       "expect no-error\n";
    Scenario s = ScenarioParser::Parse(text, "a.txt");
    EXPECT_EQ(s.Title, "Approach to the home signal");
    EXPECT_EQ(s.Vehicle.BrakeNotches, 8);
    EXPECT_EQ(s.Vehicle.B67Notch, 7);
    EXPECT_EQ(s.Vehicle.Cars, 6);
    EXPECT_THAT(s.PowerAcceleration, testing::ElementsAre(1, 2, 3, 4, 5));
    EXPECT_EQ(s.BrakeDeceleration.size(), 8u);
    EXPECT_DOUBLE_EQ(s.EmergencyDeceleration, 4.5);
    EXPECT_DOUBLE_EQ(s.CoastingDeceleration, 0.1);
    EXPECT_DOUBLE_EQ(s.StartLocation, 100);
    EXPECT_DOUBLE_EQ(s.StartSpeed, 80);
    EXPECT_EQ(s.StartTime, 5000);
    EXPECT_EQ(s.InitialHandlePosition, 1);
    EXPECT_EQ(s.Step, 16);
    // Emergency is the notch after the last service notch, so with brake-notches=8 the word reads
    // as 8 + 1 = 9. The "brake emergency" action further down gives 9 for the same reason.
    EXPECT_EQ(s.StartBrake, 9);
    EXPECT_EQ(s.StartReverser, -1);
    EXPECT_TRUE(s.EndWhenStopped);
    EXPECT_EQ(s.EndAfterStop, 2000);
    EXPECT_EQ(s.EndTime, 90000);
    ASSERT_EQ(s.Files.size(), 3u);
    // Without "as", the name inside the vehicle folder is the last part of the path:
    // "../PluginParameters.txt" becomes "PluginParameters.txt". Path keeps the text as written,
    // and quotes allow blanks in it.
    EXPECT_EQ(s.Files[0].Name, "PluginParameters.txt");
    EXPECT_EQ(s.Files[1].Path, "my settings/Table 1.txt");
    EXPECT_EQ(s.Files[1].Name, "StopPattern.txt");
    EXPECT_EQ(s.Files[2].Name, "ats/pattern.csv");  // a path inside the folder, either slash
    ASSERT_EQ(s.Signals.size(), 2u);
    EXPECT_DOUBLE_EQ(s.Signals[0].Location, 700);  // sorted by location
    // A beacon without signal= and distance= takes both from the next signal ahead.
    ASSERT_EQ(s.Beacons.size(), 2u);
    // The beacon at 600 gives neither value, so it takes aspect 3 from the signal at 700 and the
    // distance 700 - 600 = 100. The signal at 1200 comes first in the text, so this also fails if
    // the next signal is looked up by file order instead of location.
    EXPECT_EQ(s.Beacons[0].Data.Signal, 3);
    EXPECT_FLOAT_EQ(s.Beacons[0].Data.Distance, 100);
    EXPECT_EQ(s.Beacons[1].Data.Optional, -3);
    // A given distance wins over the computed one: the signal at 1200 is 100 m ahead of this
    // beacon at 1100, yet 100.5 stays.
    EXPECT_FLOAT_EQ(s.Beacons[1].Data.Distance, 100.5f);
    ASSERT_EQ(s.Actions.size(), 6u);
    EXPECT_EQ(s.Actions[0].Kind, DriverActionKind::KeyDown);
    // Key numbers start at 0 with S, so a1 is 1. The key is written in lower case here, so the
    // case of the letter must not matter.
    EXPECT_EQ(s.Actions[0].Value, 1);
    EXPECT_TRUE(s.Actions[1].AtLocation);
    EXPECT_EQ(s.Actions[2].Value, 9);
    EXPECT_EQ(s.Actions[3].Value, 2);
    EXPECT_EQ(s.Actions[4].Kind, DriverActionKind::DoorOpen);
    // Handle words become the numbers the plug-in receives: neutral is 0 here, and backward gave
    // -1 for the start position above.
    EXPECT_EQ(s.Actions[5].Value, 0);
    ASSERT_EQ(s.HeldPanel.size(), 1u);
    EXPECT_EQ(s.HeldPanel[0].Index, 241);
    // "watch bell=panel:9" must replace the source as well as the index, since the bell is a sound
    // slot by default.
    EXPECT_FALSE(s.Bell.Sound);
    EXPECT_EQ(s.RedLamp.Index, 4);

    ASSERT_EQ(s.Expectations.size(), 6u);
    const Expectation& brake = s.Expectations[0];
    EXPECT_EQ(brake.Kind, ExpectationKind::EmergencyBrake);
    EXPECT_TRUE(brake.HasFrom && brake.HasTo && brake.HasBefore);
    EXPECT_EQ(brake.From, 27000);
    EXPECT_EQ(brake.To, 32100);
    EXPECT_DOUBLE_EQ(brake.Before, 800);
    // Text is the statement as written, less the trailing comment and the blanks before it.
    EXPECT_EQ(brake.Text, "expect emergency-brake from=27000 to=32100 before=800");
    EXPECT_TRUE(s.Expectations[1].Never);
    EXPECT_TRUE(s.Expectations[2].BeforeStopSignal);
    EXPECT_TRUE(s.Expectations[3].Slot.Sound);
    EXPECT_EQ(s.Expectations[3].Value, AtsSoundControlInstruction::PlayLooping);
    EXPECT_EQ(s.Expectations[4].Slot.Index, 30);
    EXPECT_EQ(s.Expectations[5].Kind, ExpectationKind::NoError);
}

// The literal is cut into pieces because a hex escape in C++ takes every hex digit that follows:
// "\x7fd" would be read as one escape, not as DEL and the letter d. The same holds for the e after
// \x85 and the f after \x9B.
TEST(ScenarioParserTest, ATitleHoldsNoControlCharacter) {
    // Each would act on the terminal in the header: C0 (TAB, ESC), DEL (found by the run-level
    // fuzz target) and C1 (U+0085, U+009B) become blanks; U+00A0 and Japanese stay.
    const std::string title =
        "a\tb\x1b[31mc\x7f"
        "d\xC2\x85"
        "e\xC2\x9B"
        "f\xC2\xA0g \xE5\x81\x9C\xC2";
    // The title ends in a lone lead byte (C2) directly before the line break. A decoder that took
    // the next byte along with it would swallow the line feed, and the vehicle line would become
    // part of the title.
    Scenario s = ScenarioParser::Parse("title " + title + "\n" + kHead, "a.txt");
    // A two-byte control character leaves one blank, not two: C2 85 between d and e becomes a
    // single space. The incomplete C2 at the end is kept as it is.
    EXPECT_EQ(s.Title, "a b [31mc d e f\xC2\xA0g \xE5\x81\x9C\xC2");
}

TEST(ScenarioParserTest, TheTitlesControlRangesEndWhereTheGuideSays) {
    // The guide: U+0000 to U+001F and U+007F to U+009F show as blanks; each end, and the
    // character just past it, which stays.
    struct Case {
        const char* Name;
        const char* Character;  // UTF-8
        bool Blanked;
    };
    // The later rows keep the check on whole characters rather than single bytes. U+00A0 and
    // U+00BF share the lead byte C2 with the blanked range, and U+0100 (C4 80) and U+0800 (E0 A0
    // 80) end in the byte 80, which is blanked only after C2.
    const Case cases[] = {
        {"U+001F", "\x1F", true},      {"U+0020", "\x20", false},
        {"U+007E", "\x7E", false},     {"U+007F", "\x7F", true},
        {"U+0080", "\xC2\x80", true},  {"U+009F", "\xC2\x9F", true},
        {"U+00A0", "\xC2\xA0", false}, {"U+00BF", "\xC2\xBF", false},
        {"U+0100", "\xC4\x80", false}, {"U+0800", "\xE0\xA0\x80", false},
    };
    for (const Case& c : cases) {
        // The letters on both sides keep the tested character off the ends of the title, where a
        // blank would be trimmed and the result could not be told from a dropped character.
        const std::string title = std::string("x") + c.Character + "y";
        Scenario s = ScenarioParser::Parse("title " + title + "\n" + kHead, "a.txt");
        EXPECT_EQ(s.Title, c.Blanked ? std::string("x y") : title) << c.Name;
    }
}

// Pins the values a scenario gets when it leaves the optional statements out. Changing a default
// changes how existing scenario files run, so such a change should show up here.
TEST(ScenarioParserTest, DefaultsWhenOnlyTheVehicleAndTrainAreGiven) {
    Scenario s = ScenarioParser::Parse(kHead, "a.txt");
    EXPECT_EQ(s.Step, 20);
    EXPECT_EQ(s.StartReverser, 1);
    EXPECT_FALSE(s.EndWhenStopped);
    EXPECT_TRUE(s.Bell.Sound);
    EXPECT_EQ(s.Bell.Index, 0);
    EXPECT_EQ(s.RedLamp.Index, 1);
}

struct BadCase {
    std::string Text;      // appended after the four good lines of kHead unless Whole
    // Needed for faults in the vehicle line or in the lists that depend on it: kHead already holds
    // good ones. Line numbers in these cases count from 1.
    bool Whole;            // the text stands alone
    std::string Expected;  // the start of the message (the whole of it in Japanese)
};

// The message the parser stops with on the case's scenario ("no error" if it reads it).
std::string FaultOf(const BadCase& c) {
    // Only AtsInputError is turned into text. Any other exception leaves this function and fails
    // the test, so a fault reported through the wrong type does not pass as a message.
    try {
        ScenarioParser::Parse(c.Whole ? c.Text : std::string(kHead) + c.Text, "s.txt");
    } catch (const AtsInputError& e) {
        return e.what();
    }
    return "no error";
}

TEST(ScenarioParserTest, FaultsNameTheFileTheLineAndWhatWasExpected) {
    // Line numbers follow from kHead's four lines: "\n\nbrake 3" has two blank lines before the
    // statement, so it is reported on 4 + 2 + 1 = 7. A repeated statement or file name is reported
    // on its second use, and file names match regardless of case and kind of slash. A missing
    // vehicle line belongs to no line, so that message has the file name alone. The brake limit of
    // 9 is the 8 notches plus emergency.
    const BadCase cases[] = {
        {"start speed=fast\n", false, "s.txt:5: expected a number for speed, found 'fast'"},
        {"\n\nbrake 3\n", false, "s.txt:7: expected a statement"},
        {"start step=0\n", false, "s.txt:5: expected a whole number from 1 to 1000 ms for step"},
        {"start speed=10 colour=red\n", false, "s.txt:5: expected location=, speed=, time="},
        {"start speed=10 speed=20\n", false, "s.txt:5: expected 'speed=' only once"},
        {"start\nstart\n", false, "s.txt:6: expected 'start' only once (first given on line 5)"},
        {"at time=10 press Q\n", false, "s.txt:5: expected a key"},
        {"at time=10 brake 10\n", false, "s.txt:5: expected a brake notch from 0 to 9, found 10"},
        {"at time=10 power 6\n", false, "s.txt:5: expected a power notch from 0 to 5, found 6"},
        {"at time=10 dance 1\n", false, "s.txt:5: expected an action"},
        {"at time=10 location=3 power 1\n", false, "s.txt:5: expected 'at time=MS ACTION'"},
        {"beacon at=10 type=0\n", false, "s.txt:5: expected signal= and distance="},
        {"beacon type=0\n", false, "s.txt:5: expected 'at=' in 'beacon'"},
        {"hold panel=256 value=1\n", false, "s.txt:5: expected a panel slot from 0 to 255"},
        {"file a/Settings.txt\nfile b/settings.txt\n", false,
         "s.txt:6: expected each file name once"},
        {"file x.txt as ../y.txt\n", false,
         "s.txt:5: expected a file name or a relative path inside the vehicle folder, found "
         "'../y.txt' ('..' would leave the vehicle folder)"},
        {"file x.txt as /etc/y.txt\n", false, "s.txt:5: expected a file name or a relative path"},
        {"file x.txt as C:y.txt\n", false, "s.txt:5: expected a file name or a relative path"},
        {"file x.txt as a\\..\\..\\y.txt\n", false, "s.txt:5: expected a file name or a relative"},
        {"file x.txt as ats/X.csv\nfile y.txt as ATS\\x.csv\n", false,
         "s.txt:6: expected each file name once"},
        {"expect bell sometimes\n", false, "s.txt:5: expected 'expect emergency-brake|bell"},
        {"expect wheels\n", false, "s.txt:5: expected 'expect emergency-brake"},
        {"expect bell never from=10\n", false, "s.txt:5: expected no from=, to= or before="},
        {"expect bell from=20 to=10\n", false, "s.txt:5: expected to= at or after from="},
        {"expect panel=300 value=1 at=0\n", false, "s.txt:5: expected a slot from 0 to 255"},
        {"expect panel=3 value=1\n", false, "s.txt:5: expected 'at=' in 'expect'"},
        {"expect sound=3 value=loud at=5\n", false, "s.txt:5: expected the sound value (stop,"},
        {"expect stopped before=stop-signal\n", false,
         "s.txt:5: expected a signal at stop (aspect=0) ahead of the start"},
        {"file \"x.txt\n", false, "s.txt:5: expected a closing '\"'"},
        {"end soon\n", false, "s.txt:5: expected 'end time=MS'"},
        {"start time=5000\nend time=5000\n", false, "s.txt:6: expected the end time after"},
        {"watch bell=lamp:3\n", false, "s.txt:5: expected sound:N or panel:N for bell"},
        {"handles reverser=sideways\n", false, "s.txt:5: expected the reverser (forward"},
        {"vehicle brake-notches=8 power-notches=5\npower-acceleration 1\n", true,
         "s.txt:1: expected 'ats-notch=' in 'vehicle'"},
        {"power-acceleration 1 2\n", true, "s.txt: expected a 'vehicle' line"},
        {"vehicle brake-notches=8 power-notches=5 ats-notch=2 b67-notch=7 cars=6\n"
         "power-acceleration 1 2 3\nbrake-deceleration 1 2 3 4 5 6 7 8\n"
         "emergency-deceleration 5\n",
         true, "s.txt:2: expected 5 numbers (one per power notch), found 3"},
        {"vehicle brake-notches=8 power-notches=5 ats-notch=2 b67-notch=7 cars=6\n"
         "power-acceleration 1 2 3 4 5\nbrake-deceleration 1 2 3 4 5 6 7 -8\n",
         true,
         "s.txt:3: expected a number from 0 to 1000 km/h/s for brake-deceleration, found '-8'"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.Text);
        // Comparing the start lets a case stop at the part it is about, instead of repeating the
        // long lists of choices that end some messages.
        EXPECT_THAT(FaultOf(c), testing::StartsWith(c.Expected));
    }
}

// In Japanese the faults keep the file, the line, the keywords and the quoted input as written;
// only the words around them change, and a value's name from the catalogue is Japanese too.
TEST(ScenarioParserTest, JapaneseFaultsKeepTheFileTheLineAndTheQuotedInput) {
    // A named object, so that it lives to the end of the test and every FaultOf call below runs
    // while it is alive. An unnamed temporary would be destroyed at the end of this line.
    Messages::Scope japanese(MessageLanguage::Japanese);
    const BadCase cases[] = {
        {"start speed=fast\n", false,
         "s.txt:5: speedには数値を書いてください（'fast' とあります）"},
        {"start step=0\n", false,
         "s.txt:5: stepには 1～1000 ms の整数を書いてください（'0' とあります）"},
        {"handles reverser=sideways\n", false,
         "s.txt:5: レバーサには forward、neutral、backward か数値を書いてください（'sideways' "
         "とあります）"},
        {"start colour=red\n", false,
         "s.txt:5: 'start' に書ける項目は location=、speed=、time=、handle=、step= です"
         "（'colour=' とあります）"},
        {"beacon at=10 type=0\n", false,
         "s.txt:5: signal= と distance= を書いてください（この地上子より先に信号がありません）"},
        {"power-acceleration 1 2\n", true, "s.txt: 'vehicle' の行を書いてください"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.Text);
        // Whole messages are compared here, unlike in the English table, because the quoted input
        // comes at the end of several of these sentences and a prefix could miss it.
        EXPECT_EQ(FaultOf(c), c.Expected);
    }
}

// Every number has the range the vehicle authors' guide lists: a value on each end is read, one
// just past either end stops the parse with the file, the line and the range. The ranges are
// written out here as the guide gives them, not taken from the parser.
TEST(ScenarioParserTest, NumbersAreReadOnTheirRangeAndRefusedPastIt) {
    struct Field {
        std::string Line;  // with %s for the number
        // Kept as text so that a case can hold numbers that fit no variable, and because the
        // message must quote the number exactly as it was written.
        std::string Low, High, BelowLow, AboveHigh;
        std::string Range;  // "from A to B UNIT for WHAT", as the message gives it
        bool Whole;         // the message says "a whole number"
    };
    const std::string vehicleTail = "\n";  // the lists follow from the counts (below)
    // Some ends differ from the stated range because a second rule applies. A start time stops at
    // 172799999, as the end time of 172800000 must come after it, and end time and limit begin at
    // 1 for the same reason. Some bad values lie far outside on purpose: 2147483648 is one past a
    // 32-bit integer, 1e39 is past a float and -1e7000 past a double. They must give the ordinary
    // range message and not wrap or become infinite.
    const Field fields[] = {
        {"start location=%s\n", "-10000000", "10000000", "-10000000.001", "10000000.5",
         "from -10000000 to 10000000 m for location", false},
        {"start speed=%s\n", "0", "1000", "-0.001", "1000.001", "from 0 to 1000 km/h for speed",
         false},
        {"coasting-deceleration %s\n", "0", "1000", "-1", "1000.1",
         "from 0 to 1000 km/h/s for coasting-deceleration", false},
        {"start time=%s\nend time=172800000\n", "0", "172799999", "-1", "172800001",
         "from 0 to 172800000 ms for time", true},
        {"end time=%s\n", "1", "172800000", "-1", "172800001", "from 0 to 172800000 ms for time",
         true},
        {"end stopped limit=%s\n", "1", "172800000", "-1", "2147483648",
         "from 0 to 172800000 ms for limit", true},
        {"end stopped after=%s\n", "0", "172800000", "-1", "172800001",
         "from 0 to 172800000 ms for after", true},
        {"start step=%s\n", "1", "1000", "0", "1001", "from 1 to 1000 ms for step", true},
        {"at time=%s power 1\n", "0", "172800000", "-1", "172800001",
         "from 0 to 172800000 ms for time", true},
        {"at location=%s power 1\n", "-10000000", "10000000", "-1e7000", "1e39",
         "from -10000000 to 10000000 m for location", false},
        {"signal at=%s aspect=0\n", "-10000000", "10000000", "-10000001", "10000001",
         "from -10000000 to 10000000 m for at", false},
        {"beacon at=0 type=1 signal=0 distance=%s\n", "-10000000", "10000000", "-1e39", "1e39",
         "from -10000000 to 10000000 m for distance", false},
        {"expect bell from=%s\n", "0", "172800000", "-1", "172800001",
         "from 0 to 172800000 ms for from", true},
        {"expect panel=3 value=1 at=%s\n", "0", "172800000", "-1", "9999999999",
         "from 0 to 172800000 ms for at", true},
        {"vehicle brake-notches=%s power-notches=1 ats-notch=0 b67-notch=0 cars=1" + vehicleTail,
         "1", "100", "0", "101", "from 1 to 100 for brake-notches", true},
        {"vehicle brake-notches=1 power-notches=%s ats-notch=0 b67-notch=0 cars=1" + vehicleTail,
         "1", "100", "0", "101", "from 1 to 100 for power-notches", true},
        {"vehicle brake-notches=1 power-notches=1 ats-notch=%s b67-notch=0 cars=1" + vehicleTail,
         "0", "100", "-1", "101", "from 0 to 100 for ats-notch", true},
        {"vehicle brake-notches=1 power-notches=1 ats-notch=0 b67-notch=%s cars=1" + vehicleTail,
         "0", "100", "-1", "101", "from 0 to 100 for b67-notch", true},
        {"vehicle brake-notches=1 power-notches=1 ats-notch=0 b67-notch=0 cars=%s" + vehicleTail,
         "1", "100", "0", "101", "from 1 to 100 for cars", true},
    };
    // Builds the full scenario for one number: other statements go after kHead, while a vehicle
    // line gets lists of its own that match its counts.
    auto text = [](const Field& f, const std::string& number) {
        std::string line = f.Line;
        line.replace(line.find("%s"), 2, number);
        // rfind with position 0 can match only at the start, so this asks whether the line begins
        // with "vehicle".
        if (line.rfind("vehicle", 0) != 0) return std::string(kHead) + line;
        // A vehicle line stands alone; its counts decide how many numbers follow.
        auto numbers = [&line](const std::string& key) {
            size_t at = line.find(key + "=") + key.size() + 1;
            int count = std::atoi(line.c_str() + at);
            std::string list;
            for (int i = 0; i < std::max(1, std::min(count, 100)); ++i) list += " 1";
            return list;
        };
        return line.substr(0, line.find('\n') + 1) + "power-acceleration" +
               numbers("power-notches") + "\nbrake-deceleration" + numbers("brake-notches") +
               "\nemergency-deceleration 1\n";
    };
    for (const Field& f : fields) {
        int line = f.Line.rfind("vehicle", 0) == 0 ? 1 : 5;
        for (const std::string& good : {f.Low, f.High}) {
            SCOPED_TRACE(text(f, good));
            EXPECT_NO_THROW(ScenarioParser::Parse(text(f, good), "s.txt"));
        }
        for (const std::string& bad : {f.BelowLow, f.AboveHigh}) {
            SCOPED_TRACE(text(f, bad));
            try {
                ScenarioParser::Parse(text(f, bad), "s.txt");
                ADD_FAILURE() << "no error";
            } catch (const AtsInputError& e) {
                // The whole message is compared. For cars=101 it reads "s.txt:1: expected a whole
                // number from 1 to 100 for cars, found '101'".
                EXPECT_EQ(e.what(), "s.txt:" + std::to_string(line) + ": expected " +
                                        (f.Whole ? "a whole number " : "a number ") + f.Range +
                                        ", found '" + bad + "'");
            }
        }
    }
}

// Files from other editors: CR LF and lone CR line breaks count lines as LF does, blank and comment
// lines included.
TEST(ScenarioParserTest, FaultsNameTheSameLineWhateverTheLineBreaks) {
    struct Case {
        std::string Text;  // after kHead, with LF line breaks
        std::string Expected;
    };
    const Case cases[] = {
        {"\n\nbrake 3\n", "s.txt:7: expected a statement"},
        {"start\n# a comment\n\nstart\n",
         "s.txt:8: expected 'start' only once (first given on line 5)"},
        {"\n\n\nat time=10 dance 1", "s.txt:8: expected an action"},
    };
    for (const char* lineBreak : {"\n", "\r\n", "\r"}) {
        for (const Case& c : cases) {
            std::string text;
            for (char ch : std::string(kHead) + c.Text) {
                // The breaks inside kHead are replaced too, so no text mixes two kinds.
                text += ch == '\n' ? std::string(lineBreak) : std::string(1, ch);
            }
            // PrintToString shows CR and LF as escapes; printed raw, the three variants would look
            // alike in a failure report.
            SCOPED_TRACE(testing::PrintToString(text));
            try {
                ScenarioParser::Parse(text, "s.txt");
                ADD_FAILURE() << "no error";
            } catch (const AtsInputError& e) {
                EXPECT_THAT(e.what(), testing::StartsWith(c.Expected));
            }
        }
    }
}

}  // namespace
