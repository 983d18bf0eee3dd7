#version 300 es
precision highp float;
precision highp sampler2DShadow;

in vec3 v_worldPosition;
in vec3 v_normal;
in vec4 v_color;
in vec4 v_shadowPosition;

uniform vec3 u_cameraPosition;
uniform vec3 u_lightDirection;  // the way the light travels
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec4 u_fogColor;
uniform vec3 u_fog;  // start, end, 1 when on
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowStrength;  // 0 without shadows
uniform vec2 u_shadowTexel;
uniform float u_unlit;

out vec4 o_color;

// The share of sunlight that reaches this point: four filtered taps of the
// shadow map give a soft edge.
float sunlight(vec3 normal) {
  if (u_shadowStrength <= 0.0) {
    return 1.0;
  }
  vec3 p = v_shadowPosition.xyz / v_shadowPosition.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) {
    return 1.0;
  }
  float slope = 1.0 - clamp(dot(normal, -u_lightDirection), 0.0, 1.0);
  p.z -= 0.0008 + 0.002 * slope;
  float lit = 0.0;
  lit += texture(u_shadowMap, vec3(p.xy + vec2(-0.7, -0.7) * u_shadowTexel, p.z));
  lit += texture(u_shadowMap, vec3(p.xy + vec2(0.7, -0.7) * u_shadowTexel, p.z));
  lit += texture(u_shadowMap, vec3(p.xy + vec2(-0.7, 0.7) * u_shadowTexel, p.z));
  lit += texture(u_shadowMap, vec3(p.xy + vec2(0.7, 0.7) * u_shadowTexel, p.z));
  return lit * 0.25;
}

void main() {
  vec3 color = v_color.rgb;
  if (u_unlit < 0.5) {
    vec3 normal = normalize(v_normal);
    float facing = max(dot(normal, -u_lightDirection), 0.0);
    float shade = mix(1.0, sunlight(normal), u_shadowStrength);
    // Sky light from above, a little less from below.
    vec3 ambient = u_ambient * (0.85 + 0.15 * normal.y);
    color *= ambient + u_lightColor * (facing * shade);
  }
  float distanceToEye = distance(v_worldPosition, u_cameraPosition);
  float fog = u_fog.z * clamp((distanceToEye - u_fog.x) / max(u_fog.y - u_fog.x, 1e-4), 0.0, 1.0);
  o_color = vec4(mix(color, u_fogColor.rgb, fog), v_color.a);
}
