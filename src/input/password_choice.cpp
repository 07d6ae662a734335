/*
 * A set, non-empty variable wins without ask being called. Otherwise ask's answer is taken, and
 * when it gives none, the error names the variable to set.
 */
#include "input/password_choice.h"

PasswordChoice choosePassword(
    const char* environment, const std::string& prompt,
    const std::function<std::optional<std::string>(const std::string& prompt)>& ask) {
  PasswordChoice choice;
  if (environment != nullptr && environment[0] != '\0') {
    choice.password = std::string(environment);
    return choice;
  }
  choice.password = ask(prompt);
  if (!choice.password) {
    choice.error = std::string("no password: set ") + kPasswordVariable +
                   ", or run on a terminal to be asked for it";
  }
  return choice;
}

std::string passwordPrompt(const std::string& user, const std::string& shownAddress) {
  return "Password for " + user + " at " + shownAddress + ": ";
}
