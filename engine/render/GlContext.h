#pragma once

namespace engine {

/// True when a GL context is current on this thread; GPU work is skipped without one.
bool HasGlContext();
/// True when the current context is OpenGL ES (shaders get the ES version line).
bool IsGlEs();

}  // namespace engine
