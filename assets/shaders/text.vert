#version 300 es
// Glyphs of labels and the interface, and its flat quads, from the font's
// distance-field atlas: world positions for labels, screen pixels for the interface.

layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_outlineColor;
layout(location = 4) in float a_outlineEdge;

uniform mat4 u_viewProjection;

out vec3 v_worldPosition;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_outlineColor;
out float v_outlineEdge;

void main() {
  v_worldPosition = a_position;
  v_uv = a_uv;
  v_color = a_color;
  v_outlineColor = a_outlineColor;
  v_outlineEdge = a_outlineEdge;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
