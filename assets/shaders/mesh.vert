#version 300 es
// Lit meshes, drawn in instances. Figures whose vertices follow bones are
// drawn with u_skinned on: one program for both, compiled once. The shadow
// map is drawn with it too, u_viewProjection then the light's.

layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in float a_bone;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_color;

uniform mat4 u_viewProjection;
uniform mat4 u_shadowMatrix;
uniform mat4 u_bones[8];
uniform bool u_skinned;

out vec3 v_worldPosition;
out vec3 v_normal;
out vec4 v_color;
out vec4 v_shadowPosition;

void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  if (u_skinned) {
    model = model * u_bones[int(a_bone + 0.5)];
  }
  vec4 world = model * vec4(a_position, 1.0);
  // Normals under rotation and scale: each axis divided by its squared length
  // is the inverse transpose, without inverting a matrix per vertex.
  mat3 m = mat3(model);
  v_normal = m[0] * (a_normal.x / dot(m[0], m[0])) + m[1] * (a_normal.y / dot(m[1], m[1])) +
             m[2] * (a_normal.z / dot(m[2], m[2]));
  v_worldPosition = world.xyz;
  v_color = a_color;
  v_shadowPosition = u_shadowMatrix * world;
  gl_Position = u_viewProjection * world;
}
