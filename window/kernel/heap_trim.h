#pragma once

namespace kelmora {

// Making a box's native window sends it the program icon's seven sizes, which Qt gathers in a
// buffer it grows as it goes, and the error box's stop icon is looked up through the icon
// themes in many small allocations. The boxes keep next to none of it, but the C library keeps
// the freed pages, held for nothing from start-up on (the figures: docs/reliability.md). Once
// boxes are made, those pages go back to the system, where the C library can be asked to
// (glibc's malloc_trim). The build picks the file: heap_trim_glibc.cpp, else heap_trim_other.cpp.
void releaseFreedMemory();

} // namespace kelmora
