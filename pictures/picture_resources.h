// The program's pictures as resources of a simulated machine, for what runs the
// program's own code on it (the unit tests, the README's strips).
#pragma once

namespace sim {
class Machine;
}

/// Adds every embedded picture to the machine as a "JPEG" resource of its name.
void AddEmbeddedPictures(sim::Machine& machine);
