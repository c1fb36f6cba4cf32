// The GLSL of the shader kinds. One body serves desktop GL 3.3 core and
// GLES 3.0: only the version line differs, so a phone build swaps that alone.
#pragma once

#include <string>

#include "platform/render/Material.h"

namespace zel {

enum class GlslTarget { Desktop330, Es300 };

// localLights: the lit kinds' variant that adds the view's point and spot
// lights; without it a lit kind sums the ambient and directional lights only
// (cheaper per pixel: the device picks it for views with no local light).
std::string vertexShaderSource(ShaderKind kind, GlslTarget target, bool localLights = false);
std::string fragmentShaderSource(ShaderKind kind, GlslTarget target, bool localLights = false);
bool shaderKindIsLit(ShaderKind kind);

// Vertex attribute locations shared by the shaders and the device.
namespace attr {
constexpr unsigned kPosition = 0, kNormal = 1, kUv = 2, kColor = 3;
constexpr unsigned kModel = 4;         // four columns: 4..7
constexpr unsigned kNormalMatrix = 8;  // three columns: 8..10
}  // namespace attr

}  // namespace zel
