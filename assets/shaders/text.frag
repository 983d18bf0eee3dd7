#version 300 es
precision highp float;

in vec3 v_worldPosition;
in vec3 v_uvAndOutlineEdge;
in vec4 v_color;
in vec4 v_outlineColor;

uniform sampler2D u_atlas;
uniform vec3 u_cameraPosition;
uniform vec4 u_fogColor;
uniform vec3 u_fog;  // start, end, 1 when on (labels only)

out vec4 o_color;

void main() {
  // 0.5 is the glyph's edge; the outline reaches down to outlineEdge.
  float d = texture(u_atlas, v_uvAndOutlineEdge.xy).r;
  float outlineEdge = v_uvAndOutlineEdge.z;
  // About a pixel of soft edge, however large or small the text is drawn.
  float soft = max(fwidth(d) * 0.7, 1e-3);
  float shape = smoothstep(outlineEdge - soft, outlineEdge + soft, d);
  float fill = smoothstep(0.5 - soft, 0.5 + soft, d);
  vec4 color = mix(v_outlineColor, v_color, fill);
  float alpha = color.a * shape;
  if (alpha <= 0.0) {
    discard;
  }
  float distanceToEye = distance(v_worldPosition, u_cameraPosition);
  float fog = u_fog.z * clamp((distanceToEye - u_fog.x) / max(u_fog.y - u_fog.x, 1e-4), 0.0, 1.0);
  o_color = vec4(mix(color.rgb, u_fogColor.rgb, fog), alpha);
}
