#pragma once

// Whether the PC reports a connection to the internet.
namespace InternetCheck {
bool available();
}
