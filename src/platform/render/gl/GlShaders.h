// The GLSL of the shader kinds. One body serves desktop GL 3.3 core and
// GLES 3.0: only the version line differs, so a phone build swaps that alone.
#pragma once

#include <string>

#include "platform/render/Material.h"

namespace zel {

enum class GlslTarget { Desktop330, Es300 };

std::string vertexShaderSource(ShaderKind kind, GlslTarget target);
std::string fragmentShaderSource(ShaderKind kind, GlslTarget target);

// Vertex attribute locations shared by the shaders and the device.
namespace attr {
constexpr unsigned kPosition = 0, kNormal = 1, kUv = 2, kColor = 3;
constexpr unsigned kModel = 4;         // four columns: 4..7
constexpr unsigned kNormalMatrix = 8;  // three columns: 8..10
}  // namespace attr

}  // namespace zel
