// Rewrites the resource section of a finished Windows executable, with no compiler or linker:
// the section is made anew from the edited list of resources, what follows it (the relocations)
// moves along, and the headers that describe the layout are brought up to date.
#pragma once

#include <functional>
#include <vector>

#include "executable/bytes.h"
#include "executable/resource_tree.h"

namespace executable {

/// The resources of a Windows executable; refuses with the reason.
std::vector<Resource> ReadExecutableResources(const Bytes& file);

/// The executable with its resources as `edit` leaves them; everything else keeps its bytes
/// except the fields that say where things are (the resource and relocation sections' places
/// and sizes, their data directories, the image's size, the checksum when one is set).
/// Refuses with the reason (ExecutableRefused) a file it cannot edit so: not a program,
/// truncated, without resources, signed, or with a section after the resources that it
/// cannot move.
Bytes EditExecutableResources(const Bytes& file,
                              const std::function<void(std::vector<Resource>&)>& edit);

}  // namespace executable
