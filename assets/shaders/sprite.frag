#version 300 es
precision highp float;

in vec3 v_worldPosition;
in vec2 v_uv;
in vec4 v_color;

uniform vec3 u_cameraPosition;
uniform vec4 u_fogColor;
uniform vec3 u_fog;  // start, end, 1 when on

out vec4 o_color;

void main() {
  // uv is 1 long at the rim: round particles and trails with soft sides.
  float edge = 1.0 - smoothstep(0.55, 1.0, length(v_uv));
  if (edge <= 0.0) {
    discard;
  }
  float distanceToEye = distance(v_worldPosition, u_cameraPosition);
  float fog = u_fog.z * clamp((distanceToEye - u_fog.x) / max(u_fog.y - u_fog.x, 1e-4), 0.0, 1.0);
  o_color = vec4(mix(v_color.rgb, u_fogColor.rgb, fog), v_color.a * edge);
}
