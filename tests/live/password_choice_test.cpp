#include "input/password_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct ChoiceCase {
  const char* what;
  const char* environment;
  std::optional<std::string> typed;  // what the terminal gives, if asked
  std::optional<std::string> password;
  bool asked;
};

TEST(PasswordChoice, TheEnvironmentElseTheTerminal) {
  const std::vector<ChoiceCase> cases = {
      {"the variable set", "s3cret", std::string("typed"), std::string("s3cret"), false},
      {"the variable unset: asked", nullptr, std::string("typed"), std::string("typed"), true},
      {"the variable empty: asked", "", std::string("typed"), std::string("typed"), true},
      {"an empty line typed is a password", nullptr, std::string(""), std::string(""), true},
      {"no terminal, or no line", nullptr, std::nullopt, std::nullopt, true},
  };
  for (const ChoiceCase& c : cases) {
    bool asked = false;
    std::string prompt;
    const PasswordChoice choice =
        choosePassword(c.environment, "Password: ", [&](const std::string& shown) {
          asked = true;
          prompt = shown;
          return c.typed;
        });
    EXPECT_EQ(choice.password, c.password) << c.what;
    EXPECT_EQ(asked, c.asked) << c.what;
    if (asked) {
      EXPECT_EQ(prompt, "Password: ") << c.what;
    }
    EXPECT_EQ(choice.error.empty(), c.password.has_value()) << c.what;
  }
  EXPECT_EQ(passwordPrompt("jury", "https://cds/api/contests/x"),
            "Password for jury at https://cds/api/contests/x: ");
}

}  // namespace
