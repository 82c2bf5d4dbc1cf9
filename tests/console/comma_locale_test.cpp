#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/console.h"
#include "support/scripted_device.h"
#include "text/number_format.h"

namespace fs = std::filesystem;

namespace {

// Numbers typed in entries read the same whatever LC_NUMERIC the environment gives: a German
// one, whose decimal point is a comma, must not turn 81.5 into 81. The locale is built for the
// test into a folder of its own, since a system may have none installed.
class CommaLocale : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "golf_locale_XXXXXX").string();
    Folder = mkdtemp(pattern.data());
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + (Folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    // Its status is not asked: a locale that is not there shows below, as setlocale fails.
    static_cast<void>(std::system(command.c_str()));
  }
  static void TearDownTestSuite() { fs::remove_all(Folder); }

  // Set for the whole process, as the program sets it from the environment.
  void SetUp() override {
    Before = std::setlocale(LC_NUMERIC, nullptr);
    setenv("LOCPATH", Folder.c_str(), 1);
    const bool made = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    if (!made) GTEST_SKIP() << "no comma-decimal locale could be made";
    // The premise: here the C library's own reading stops at the point.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ASSERT_EQ(std::strtod("81.5", nullptr), 81.0);
  }
  void TearDown() override { std::setlocale(LC_NUMERIC, Before.c_str()); }

  static inline fs::path Folder;
  std::string Before;
};

}  // namespace

TEST_F(CommaLocale, TheNumberOfAnEntryKeepsItsFraction) {
  struct Case {
    const char* Text;
    double Value;
  } cases[] = {{"81.5", 81.5}, {"-2.25", -2.25}, {"1.5E1", 15}, {".5", 0.5}, {"1,5", 1}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(TextToNumber(c.Text), c.Value) << c.Text;
}

TEST_F(CommaLocale, InputNumberRoundsTheWholeNumber) {
  ScriptedDevice device;
  Console con{device};
  ClearScreen(con);
  for (const auto& [typed, number] : {std::pair{"81.5", 82}, {"80.5", 80}, {"72.6", 73}}) {
    MoveCursor(con, 8, 7);
    Queue(device, KeyScript().Line(typed));
    EXPECT_EQ(InputNumber(con, "Course Rating:", false), number) << typed;
  }
  EXPECT_TRUE(device.Keys.empty());  // each taken at once, none refused
}
