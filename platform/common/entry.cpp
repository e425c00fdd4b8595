// The last-resort handler around the program's entry.
#include "platform/common/entry.h"

#include "platform/common/backend.h"
#include "platform/exceptions.h"
#include "platform/system.h"

// Leads the entry's outcome to an exit: an escaping Exception goes through WithFullStop into a
// stop box, a normal return into Halt.
String WithFullStop(const String& message) {
    // Compared unsigned, so bytes above 127 get a full stop too; "!" sorts before it and gets
    // none.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

void RunProgram(void (*entry)()) {
    try {
        entry();
    } catch (const Exception& error) {
        backend::ShowStopMessageBox(WithFullStop(error.Message), "Application Error");
        backend::EndProcess(1);
    }
    Halt();
}
