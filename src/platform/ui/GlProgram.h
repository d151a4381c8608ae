#pragma once
// A small helper for the UI's own GL ES 3.0 shader programs (the UI pass and the overlay).

#include <string>

namespace sp::GlProgram {

// Compiles and links a vertex and a fragment shader; returns the program name, or 0 with the
// compiler's message in `error`. Needs a current GL context.
unsigned Build(const char* vertexSource, const char* fragmentSource, std::string* error);

}  // namespace sp::GlProgram
