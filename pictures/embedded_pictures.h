// The picture set compiled into native builds, where the simulation's
// resource calls (FindResourceA and the rest) serve it.
#pragma once

#include <cstddef>

struct EmbeddedPicture {
    const char* Name;  // upper-case: "A" to "S", "CPL"
    const unsigned char* Data;
    unsigned long Size;
};

// The picture resource of that upper-case name ("A".."S", "CPL"), or nullptr.
const EmbeddedPicture* FindEmbeddedPicture(const char* upperCaseName);
// All twenty, "A" to "S" and then "CPL".
const EmbeddedPicture* EmbeddedPictures();
std::size_t EmbeddedPictureCount();
