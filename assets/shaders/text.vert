#version 300 es
// Glyphs of labels and the interface, and its flat quads, from the font's
// distance-field atlas: world positions for labels, screen pixels for the interface.

layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_outlineColor;
layout(location = 4) in float a_outlineEdge;

uniform mat4 u_viewProjection;
uniform vec3 u_cameraPosition;
// Labels lie on the faces of blocks: drawn a little nearer the eye along the
// line of sight they win the depth test against their face and stay where
// they were on screen. 0 for the interface.
uniform float u_towardEye;

// The same kinds of values in the same order as mesh.vert's (two vec3s, two
// vec4s): a software rasteriser then sets up the triangles of both with one
// routine, which it builds at the first frame.
out vec3 v_worldPosition;
out vec3 v_uvAndOutlineEdge;
out vec4 v_color;
out vec4 v_outlineColor;

void main() {
  v_worldPosition = a_position;
  v_uvAndOutlineEdge = vec3(a_uv, a_outlineEdge);
  v_color = a_color;
  v_outlineColor = a_outlineColor;
  vec3 drawn = a_position - u_towardEye * (a_position - u_cameraPosition);
  gl_Position = u_viewProjection * vec4(drawn, 1.0);
}
