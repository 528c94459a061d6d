// The command line: what each good line sets, and the one message each bad line gets.
#include <gtest/gtest.h>

#include "engine/app/app_config.h"

namespace cb {
namespace {

TEST(AppConfig, DefaultsWithNoArguments) {
  const AppConfig c = ParseAppConfig({});
  EXPECT_FALSE(c.headless);
  // An optional setting that was not given tests as false, which keeps "not given" apart from a
  // given value of 0.
  EXPECT_FALSE(c.scene);
  EXPECT_FALSE(c.frames);
  EXPECT_FALSE(c.seconds);
  EXPECT_EQ(c.seed, 1u);
  EXPECT_FLOAT_EQ(c.fixedDt, 1.0f / 60.0f);
  // The unset options are folded into one check, so a failure here does not say which of them was
  // set.
  EXPECT_FALSE(c.saveDir || c.input || c.dumpScene || c.help || c.version);
}

TEST(AppConfig, GoodCommandLines) {
  AppConfig c = ParseAppConfig({"--headless", "--scene", "tests/fixtures/a.json", "--frames", "300",
                                "--seed", "18446744073709551615", "--fixed-dt", "0.02", "--save-dir",
                                "/tmp/s", "--input", "in.txt", "--dump-scene", "out.json"});
  EXPECT_TRUE(c.headless);
  EXPECT_EQ(*c.scene, "tests/fixtures/a.json");
  EXPECT_EQ(*c.frames, 300);
  // This is 2^64 - 1, the largest 64-bit unsigned value, so the seed cannot pass through a signed
  // or floating-point type on its way.
  EXPECT_EQ(c.seed, 18446744073709551615u);
  EXPECT_FLOAT_EQ(c.fixedDt, 0.02f);
  EXPECT_EQ(*c.saveDir, "/tmp/s");
  EXPECT_EQ(*c.input, "in.txt");
  EXPECT_EQ(*c.dumpScene, "out.json");

  c = ParseAppConfig({"--seconds=2.5", "--seed=0"});
  EXPECT_DOUBLE_EQ(*c.seconds, 2.5);
  EXPECT_EQ(c.seed, 0u);
  // Each parse starts from the defaults: the 300 frames of the line before do not carry over.
  EXPECT_FALSE(c.frames);

  EXPECT_EQ(*ParseAppConfig({"--frames", "0"}).frames, 0) << "zero frames: load, quit and save";
  EXPECT_DOUBLE_EQ(*ParseAppConfig({"--seconds", "0"}).seconds, 0.0);
  EXPECT_TRUE(ParseAppConfig({"-h"}).help);
  EXPECT_TRUE(ParseAppConfig({"--version"}).version);

  c = ParseAppConfig({"--autoplay", "--events=log.jsonl"});
  EXPECT_TRUE(c.autoplay);
  EXPECT_EQ(*c.events, "log.jsonl");
  EXPECT_FALSE(ParseAppConfig({}).autoplay);

  EXPECT_DOUBLE_EQ(ParseAppConfig({"--clock-shift", "600"}).clockShift, 600);
  // A negative shift is accepted, unlike a negative --seconds or --frames, which the bad lines
  // below refuse.
  EXPECT_DOUBLE_EQ(ParseAppConfig({"--clock-shift=-3600.5"}).clockShift, -3600.5) << "earlier";
  EXPECT_DOUBLE_EQ(ParseAppConfig({}).clockShift, 0);
}

TEST(AppConfig, BadCommandLinesGetOneMessageNamingTheFix) {
  struct Case {
    std::vector<std::string> args;
    // The expected text is looked for inside the message, so a case may quote just the part that
    // matters to it.
    const char* expected;
  };
  // Several cases sit just past a limit: 18446744073709551616 is one more than a seed can hold,
  // and 1e-60 is above 0 as a double but becomes 0 as a float. "-1" after --frames is read as its
  // value and not as another option, and an empty value after `=` counts as a given, bad value
  // rather than a missing one.
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"-x"}, "unknown option '-x'"},
      {{"main.json"}, "unexpected argument 'main.json'"},
      {{"--frames", "10", "--seconds", "2"}, "--frames and --seconds both set the length of the run; give only one"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "--frames takes a whole number of 0 or more, not 'ten'"},
      {{"--frames", "-1"}, "--frames takes a whole number of 0 or more, not '-1'"},
      {{"--frames", "1.5"}, "--frames takes a whole number of 0 or more, not '1.5'"},
      {{"--frames="}, "--frames takes a whole number of 0 or more, not ''"},
      {{"--seconds", "-2"}, "--seconds takes a number of seconds of 0 or more, not '-2'"},
      {{"--seconds", "inf"}, "--seconds takes a number of seconds of 0 or more, not 'inf'"},
      {{"--seconds", "3s"}, "--seconds takes a number of seconds of 0 or more, not '3s'"},
      {{"--seed", "-7"}, "--seed takes a whole number from 0 to 18446744073709551615, not '-7'"},
      {{"--seed", "18446744073709551616"}, "--seed takes a whole number from 0 to 18446744073709551615"},
      {{"--seed", "0x10"}, "--seed takes a whole number"},
      {{"--fixed-dt", "0"}, "--fixed-dt takes a number of seconds above 0, not '0'"},
      {{"--fixed-dt", "nan"}, "--fixed-dt takes a number of seconds above 0, not 'nan'"},
      {{"--fixed-dt", "1e-60"}, "--fixed-dt 1e-60 is too small to be a frame time"},
      // 1e39 is finite as a double and infinite as the float a frame time is.
      {{"--fixed-dt", "1e39"}, "--fixed-dt 1e39 is longer than a frame can be (at most 1 s)"},
      {{"--fixed-dt", "1e9"}, "--fixed-dt 1e9 is longer than a frame can be"},
      {{"--scene", ""}, "--scene takes a path, not an empty text"},
      {{"--dump-scene="}, "--dump-scene takes a path"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--seed", "1", "--seed", "2"}, "--seed is given twice; give it once"},
      {{"--headless", "--headless"}, "--headless is given twice"},
      {{"--autoplay", "--input", "in.txt"}, "--autoplay and --input both drive the pointer; give only one"},
      {{"--events", ""}, "--events takes a path"},
      {{"--clock-shift", "10m"}, "--clock-shift takes a number of seconds between -1e9 and 1e9"},
      {{"--clock-shift", "1e300"}, "--clock-shift takes a number of seconds between -1e9 and 1e9"},
  };
  for (const Case& c : cases) {
    try {
      ParseAppConfig(c.args);
      // Reached when the parser did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted: " << ::testing::PrintToString(c.args);
    } catch (const UsageError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.expected), std::string::npos) << ::testing::PrintToString(c.args) << " -> " << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << "one line: " << message;
    }
  }
}

TEST(AppConfig, UsageNamesEveryOption) {
  const std::string usage = UsageText();
  // The dashes are part of the searched text, so "--scene" has to be listed itself and is not
  // found inside "--dump-scene".
  for (const char* option : {"--headless", "--scene", "--frames", "--seconds", "--seed", "--fixed-dt",
                             "--save-dir", "--clock-shift", "--input", "--dump-scene", "--events", "--record", "--frame-costs",
                             "--autoplay", "--help", "--version"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace cb
