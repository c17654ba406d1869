// Lights a photographed plate from its light passes: each pass is the cabin
// lit by one group of lamps on black, so the lit plate is their sum at the
// levels of the moment, tinted, with the windows let through to the outside
// view. The float uniforms come first in declaration order, then the eight
// samplers.
#version 460 core

precision highp float;

uniform vec2 uSize;         // 0, 1: plate size in pixels
uniform float uLevel[8];    // 2..9: ambient, down, led, window, screen, brake, ptt, exposure
uniform float uScale[7];    // 10..16: ambient, down, led, window, screen, brake, ptt pass scales
uniform float uWindowLift;  // 17: how much of the window plate shows through the glass
uniform vec3 uLedTint;      // 18..20: the LED strips' colour, linear light
uniform vec3 uTrimTint;     // 21..23: the mask's red region, linear light
uniform vec3 uScreenTint;   // 24..26: the screens' colour
uniform vec3 uSecondTint;   // 27..29: the mask's blue region
uniform vec2 uFocus;        // 30, 31: where the exposure is metered, plate fractions
uniform float uVignette;    // 32: darkening towards the plate's corners

uniform sampler2D uAmbient;  // 0
uniform sampler2D uDown;     // 1
uniform sampler2D uLed;      // 2
uniform sampler2D uWindow;   // 3
uniform sampler2D uScreen;   // 4
uniform sampler2D uBrake;    // 5
uniform sampler2D uPtt;      // 6
uniform sampler2D uMask;     // 7

out vec4 fragColor;

vec3 toLinear(vec3 c) { return pow(c, vec3(2.2)); }
vec3 toDisplay(vec3 c) { return pow(c, vec3(1.0 / 2.2)); }

void main() {
  vec2 uv = gl_FragCoord.xy / uSize;
  vec4 mask = texture(uMask, uv);

  vec3 light = toLinear(texture(uAmbient, uv).rgb) * uLevel[0] * uScale[0];
  light += toLinear(texture(uDown, uv).rgb) * uLevel[1] * uScale[1];
  light += toLinear(texture(uLed, uv).rgb) * uLedTint * uLevel[2] * uScale[2];
  light += toLinear(texture(uScreen, uv).rgb) * uScreenTint * uLevel[4] * uScale[4];
  light += toLinear(texture(uBrake, uv).rgb) * uLevel[5] * uScale[5];
  light += toLinear(texture(uPtt, uv).rgb) * uLevel[6] * uScale[6];

  // Team-colour trim and the second colour, by the mask's red and blue.
  light = mix(light, light * uTrimTint, mask.r);
  light = mix(light, light * uSecondTint, mask.b);

  // The glass shows the window plate (reflections and the sky's tone).
  vec3 window = toLinear(texture(uWindow, uv).rgb) * uLevel[3] * uScale[3] * uWindowLift;
  light = mix(light, light * 0.35 + window, mask.g);

  float d = distance(uv, uFocus);
  light *= uLevel[7] * (1.0 - uVignette * d * d);

  fragColor = vec4(toDisplay(clamp(light, 0.0, 1.0)), 1.0);
}
