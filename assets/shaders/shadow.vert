#version 300 es
// Depth as the light sees it, for the shadow map.

layout(location = 0) in vec3 a_position;
layout(location = 2) in float a_bone;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;

uniform mat4 u_shadowMatrix;
uniform mat4 u_bones[8];
uniform bool u_skinned;

void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  if (u_skinned) {
    model = model * u_bones[int(a_bone + 0.5)];
  }
  gl_Position = u_shadowMatrix * (model * vec4(a_position, 1.0));
}
