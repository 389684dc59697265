#pragma once

#include <functional>

// Whether the PC reports a connection to the internet.
namespace InternetCheck {
bool available();
// Puts an answer in place of the system's (tests set both states); an empty function
// gives the system's answer back.
void setOverride(std::function<bool()> answer);
} // namespace InternetCheck
