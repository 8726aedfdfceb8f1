#pragma once

namespace kelmora {

// Adds the faces the program carries to those it may draw with, where the system has none to
// give: in the browser, a Chinese face for the window, its boxes and Qt's own texts. Call once
// the application exists, after substituteSongFaces(). The build picks one of
// bundled_faces_system.cpp and bundled_faces_wasm.cpp.
void addBundledFaces();

} // namespace kelmora
