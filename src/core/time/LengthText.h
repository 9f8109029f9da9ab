#pragma once

#include <string>

namespace horvik::core {

// Texts of lengths (doubles in days). Both work on whole milliseconds, so a length computed as the
// difference of two date-times never loses a second to floating error. A negative length (a stop before its
// start, a clock set back) is written with a leading "-" so it shows instead of hiding in a "0:00"; one that
// rounds to zero is written without the sign.

/// "H:MM": whole hours (not limited to 24), a colon, two-digit minutes. 30 seconds or more add a minute;
/// the milliseconds are ignored, so 29.999 seconds round down. The timer window uses the same text.
std::string lengthText(double days);

/// "H:MM:SS" for running times: hours not limited to 24, seconds truncated.
std::string elapsedText(double days);

} // namespace horvik::core
