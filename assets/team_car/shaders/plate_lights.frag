// Lights a photographed plate from its light passes: each pass is the scene
// lit by one group of lamps on black, so the lit plate is their sum at the
// levels of the moment, tinted, with the windows let through to the outside
// view. The team car and the briefing bus share it; the app runs it as the
// C++ fragment function of app/features/ds_live/car/plate_lights.cpp, which
// this text mirrors. The float uniforms come first in declaration order, then
// the samplers; what a caller leaves unset reads 0 and switches its effect off.
#version 460 core

precision highp float;

uniform vec2 uSize;          // 0, 1: plate size in pixels
uniform float uLevel[8];     // 2..9: ambient, down, led, window, screen, lamps 1, lamps 2, exposure
uniform float uScale[7];     // 10..16: ambient, down, led, window, screen, lamps 1, lamps 2 pass scales
uniform float uWindowShown;  // 17: how much of the window plate shows
uniform vec3 uLedTint;       // 18..20: the LED strips' colour, linear light
uniform vec3 uTrimTint;      // 21..23: the mask's red region, linear light
uniform vec3 uScreenTint;    // 24..26: the screens' colour
uniform float uLift;         // 27: black lift
uniform float uGain;         // 28: multiplies the lit picture
uniform float uRollOff;      // 29: 1 a gentle shoulder below white, 0 a plain clip
uniform vec2 uFocus;         // 30, 31: centre of the vignette, plate fractions
uniform float uVignette;     // 32: light lost one plate side from the focus
uniform vec2 uShift;         // 33, 34: parallax shift per unit of depth
uniform float uStillDepth;   // 35: the depth that does not move
uniform float uHasDepth;     // 36
uniform float uClock;        // 37
uniform float uLive;         // 38: above 0 while live: 39 and 40 apply
uniform float uBreath;       // 39: the screens' light, a factor
uniform float uFlicker;      // 40: the LED strips' light, a factor
uniform float uOutsideShown; // 41
uniform float uOutsideScale; // 42
uniform float uHasOutside;   // 43
uniform float uUnused44;     // 44
uniform vec4 uWeather;       // 45..48: overcast, rain, -, -

uniform sampler2D uAmbient;  // 0
uniform sampler2D uDown;     // 1
uniform sampler2D uLed;      // 2
uniform sampler2D uWindow;   // 3
uniform sampler2D uScreen;   // 4
uniform sampler2D uLamps1;   // 5
uniform sampler2D uLamps2;   // 6
uniform sampler2D uMask;     // 7: red the trim, green the glass
uniform sampler2D uOutside;  // 8
uniform sampler2D uDepth;    // 9

out vec4 fragColor;

vec3 toLinear(vec3 c) {
  return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}
vec3 toDisplay(vec3 c) {
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}

// The window plate's colour over the glass, coarsely: the daylight's tone.
vec3 skyTint(float share) {
  vec3 sum = vec3(0.0);
  float weight = 0.0;
  for (int gy = 0; gy < 14; ++gy)
    for (int gx = 0; gx < 24; ++gx) {
      vec2 p = (vec2(gx, gy) + 0.5) / vec2(24.0, 14.0);
      float w = texture(uMask, p).g;
      sum += toLinear(texture(uWindow, p).rgb) * w;
      weight += w;
    }
  float top = max(sum.r, max(sum.g, sum.b));
  if (weight <= 0.0 || top <= 1e-4 * weight) return vec3(1.0);
  return 1.0 - share + share * sum / top;
}

float rollOff(float x, float strength) {
  float clipped = min(x, 1.0);
  if (x <= 0.8 || strength <= 0.0) return clipped;
  float over = x - 0.8;
  return mix(clipped, 0.8 + over / (1.0 + over / 0.2), min(strength, 1.0));
}

void main() {
  vec2 uv = gl_FragCoord.xy / uSize;
  if (uHasDepth > 0.0) uv -= uShift * (texture(uDepth, uv).r - uStillDepth);
  vec4 mask = texture(uMask, uv);
  bool live = uLive > 0.0;
  float daylight = 1.0 - 0.2 * uWeather.x - 0.15 * uWeather.y;

  vec3 light = toLinear(texture(uAmbient, uv).rgb) * uLevel[0] * uScale[0] * skyTint(0.4 * (1.0 - 0.5 * uWeather.x));
  light += toLinear(texture(uDown, uv).rgb) * uLevel[1] * uScale[1];
  light += toLinear(texture(uLed, uv).rgb) * uLedTint * uLevel[2] * uScale[2] * (live ? uFlicker : 1.0);
  light += toLinear(texture(uScreen, uv).rgb) * uScreenTint * uLevel[4] * uScale[4] * (live ? uBreath : 1.0);
  light += toLinear(texture(uLamps1, uv).rgb) * uLevel[5] * uScale[5];
  light += toLinear(texture(uLamps2, uv).rgb) * uLevel[6] * uScale[6];
  light *= mix(vec3(1.0), uTrimTint, mask.r);

  light += toLinear(texture(uWindow, uv).rgb) * uLevel[3] * uScale[3] * uWindowShown * daylight;
  if (uHasOutside > 0.0)
    light += toLinear(texture(uOutside, uv).rgb) * uOutsideShown * uOutsideScale * daylight * mask.g;

  vec2 d = uv - uFocus;
  light = uLift + (1.0 - uLift) * light * uLevel[7] * uGain * max(0.0, 1.0 - uVignette * dot(d, d));
  fragColor = vec4(toDisplay(vec3(rollOff(light.r, uRollOff), rollOff(light.g, uRollOff), rollOff(light.b, uRollOff))), 1.0);
}
