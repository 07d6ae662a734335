// Where the contest server's password comes from: never the command line. The environment
// variable STANDINGS_PASSWORD when it is set and not empty, else the terminal, asked without
// echo (console/password_prompt.h). Pure: the caller reads the variable and asks.
#ifndef STANDINGS_INPUT_PASSWORD_CHOICE_H_
#define STANDINGS_INPUT_PASSWORD_CHOICE_H_

#include <functional>
#include <optional>
#include <string>

constexpr const char kPasswordVariable[] = "STANDINGS_PASSWORD";

struct PasswordChoice {
  std::optional<std::string> password;  // none when neither gave one
  std::string error;                    // then why, to follow "standings: "
};

// `environment`: the variable's value, null when unset. `ask` asks on the terminal with
// `prompt`, and gives nothing when there is no terminal or no line came.
PasswordChoice choosePassword(
    const char* environment, const std::string& prompt,
    const std::function<std::optional<std::string>(const std::string& prompt)>& ask);

// The prompt for `user` at the server's address (as shown, without a password).
std::string passwordPrompt(const std::string& user, const std::string& shownAddress);

#endif  // STANDINGS_INPUT_PASSWORD_CHOICE_H_
