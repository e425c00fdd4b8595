// The program's entry, called by the platform once it is ready; the platform
// ends the process when it returns (exit code 0) and turns an Exception that
// escapes it into the "Application Error" box with exit code 1.
#pragma once

void ProgramMain();
