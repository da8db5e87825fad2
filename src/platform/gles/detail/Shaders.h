#pragma once
// Shaders: the GLSL ES 3.00 sources of the world and UI programs.

namespace engine::detail {

// NOTE: attribute locations are fixed here and used by MeshCache and the instance layout.
constexpr int kAttrPosition = 0;
constexpr int kAttrNormal = 1;
constexpr int kAttrUv = 2;
constexpr int kAttrModel = 3;  // four columns: 3..6
constexpr int kAttrColor = 7;
constexpr int kAttrLights = 8;
constexpr int kAttrUvRect = 9;
constexpr int kMaxPointLights = 8;
constexpr unsigned kDirectionalBit = 1u << 8;
// A shading hint in the instance's light mask: a strong rim (characters).
constexpr unsigned kRimBit = 1u << 9;
// NOTE: every vertex of the unit box is a corner, so its soft edge shade is the same over the
// whole box: it is baked into the colour of each unit box, batched or not.
constexpr float kBoxShade = 0.78f;

// World bend from "_QOffset": with d the distance ahead of the camera in view space,
//   view.x += _QOffset.x × (d / 100)²,  view.y += _QOffset.y × (d / 100)²
// so an offset of 12 moves what is 100 units ahead 12 units aside and leaves the near track put.
constexpr const char* kWorldVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in uint iLights;
layout(location = 9) in vec4 iUvRect;  // uv at the mesh's uv (0, 0) and at (1, 1)
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec4 uQOffset;
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColor;
// NOTE: few values between the stages and little work per vertex: a software rasteriser shades
// vertices and sets up each value per triangle on one thread, and its pixels on all of them.
#ifndef LIT
out vec2 vUv;
#endif
flat out uint vLights;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec4 view = uView * world;
#ifndef SKY
    // The sky surrounds the camera: it is not bent with the ground.
    float d = max(-view.z, 0.0) * 0.01;
    view.xy += uQOffset.xy * (d * d);
#endif
    vWorld = world.xyz;
    // The model's inverse transpose up to its determinant (the normal is made unit per pixel): the
    // columns' cross products, which cost less than three more values fetched per vertex, and hold
    // for a model flattened along one axis too. Turned round where the model mirrors.
    vec3 c0 = iModel0.xyz;
    vec3 c1 = iModel1.xyz;
    vec3 c2 = iModel2.xyz;
    vec3 c12 = cross(c1, c2);
    vNormal = mat3(c12, cross(c2, c0), cross(c0, c1)) * aNormal * (dot(c0, c12) < 0.0 ? -1.0 : 1.0);
#ifndef LIT
    vUv = mix(iUvRect.xy, iUvRect.zw, aUv);
#endif
    vColor = iColor;
    vLights = iLights;
    gl_Position = uProjection * view;
}
)";

// Built three times (WorldPrograms): LIT, SKY (a gradient), and neither: the unlit kinds, told apart by
// uMode (1 plain, 2 soft disc, 3 sprite picture), whose few pixels cost little.
constexpr const char* kWorldFragment = R"(#version 300 es
precision highp float;
precision highp int;
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
#ifndef LIT
in vec2 vUv;
#endif
flat in uint vLights;
uniform sampler2D uSprite;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec4 uPointPosition[8];  // xyz, 1 / range
uniform vec3 uPointColor[8];
uniform vec3 uFogColor;
// The fog's share at a world point: its depth before the camera, scaled from the fog's start to
// its end (all zero without fog). The bend moves points aside, never nearer: the depth is unbent.
uniform vec4 uFogPlane;
uniform int uMode;
out vec4 oColor;
// Arithmetic only: a software rasteriser pays for every sin, and this runs per pixel.
float Hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
float Pow32(float x) {
    x *= x;
    x *= x;
    x *= x;
    x *= x;
    return x * x;
}
// One lamp's light on a surface at vWorld facing n, with toLight from vWorld to the lamp and the
// lamp's 1 / range; none beyond its range.
vec3 Lamp(vec3 toLight, float inverseRange, vec3 color, vec3 n) {
    float squared = max(dot(toLight, toLight), 1e-8);
    float inverse = inversesqrt(squared);
    float fall = clamp(1.0 - squared * inverse * inverseRange, 0.0, 1.0);
    return color * (fall * fall * max(dot(n, toLight), 0.0) * inverse);
}
// Smooth value noise over unit cells, its corner values hashed in integers: a neighbour's
// product is the cell's plus one step, as a multiply distributes over the add.
float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    uvec2 q = uvec2(ivec2(i)) * uvec2(1597334673u, 3812015801u);
    uint x1 = q.x + 1597334673u;
    uint y1 = q.y + 3812015801u;
    vec4 h = vec4((uvec4(q.x ^ q.y, x1 ^ q.y, q.x ^ y1, x1 ^ y1) * 1597334673u) >> 8u) * (1.0 / 16777216.0);
    return mix(mix(h.x, h.y, f.x), mix(h.z, h.w, f.x), f.y);
}
void main() {
    vec4 c = vColor;
#if !defined(LIT) && !defined(SKY)
    if (uMode == 3) {
        // Premultiplied texels back to straight colour: this pass blends (SRC_ALPHA, 1 - SRC_ALPHA).
        vec4 t = texture(uSprite, vUv);
        c.rgb *= t.rgb / max(t.a, 0.0001);
        c.a *= t.a;
    } else if (uMode == 2) {
        float r = length(vUv - vec2(0.5)) * 2.0;
        c.a *= 1.0 - smoothstep(0.5, 1.0, r);
    }
#elif defined(SKY)
    // Sky: the fog colour at the horizon up to the material's colour overhead, stars at night,
    // and a glow low over the horizon: a warm haze by day, the party's lights by night.
    float up = smoothstep(-5.0, 90.0, vWorld.y);
    vec3 sky = mix(uFogColor, c.rgb, up);
    float dark = 1.0 - smoothstep(0.08, 0.25, dot(c.rgb, vec3(0.3, 0.5, 0.2)));
    float low = exp(-abs(vWorld.y - 6.0) / 22.0);
    sky += mix(vec3(0.12, 0.09, 0.04), vec3(0.22, 0.05, 0.2), dark) * low;
    vec2 cell = floor(vWorld.xy * 0.6);
    float star = step(0.985, Hash(cell)) * dark * up;
    oColor = vec4(sky + vec3(star), c.a);
    return;
#else
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uEye - vWorld);
    // Hemisphere ambient: sky-lit from above, a warm bounce from the ground below.
    vec3 light = mix(uAmbient * vec3(0.55, 0.5, 0.45), uAmbient * 1.05, n.y * 0.5 + 0.5);
    vec3 specular = vec3(0.0);
    for (int once = 0; once < 1 && (vLights & 256u) != 0u; ++once) {
        light += uLightColor * max((dot(n, -uLightDirection) + 0.2) / 1.2, 0.0);
        vec3 h = normalize(v - uLightDirection);
        specular = uLightColor * Pow32(max(dot(n, h), 0.0)) * 0.18;
    }
    // Only the point lights that reach this piece (their bits in the mask), lowest bit first.
    // NOTE: a loop over the set bits, not a test of all eight: the mask is the piece's, so every
    // pixel takes as many turns as it has lamps, and a software rasteriser runs each test of a
    // fixed slot (loop or if) for every pixel of the piece. GLSL ES 3.00 has no findLSB: the
    // lowest bit alone is a power of two, exact in a float.
    uint points = vLights & 255u;
    while (points != 0u) {
        int i = int(log2(float(points & (0u - points))) + 0.5);
        points &= points - 1u;
        light += Lamp(uPointPosition[i].xyz - vWorld, uPointPosition[i].w, uPointColor[i], n);
    }
    // Surface detail: a faint mottle, shade at the foot of walls.
    float detail = 0.95 + 0.08 * Noise(vWorld.xz * 0.7 + vWorld.y * 0.3);
    detail *= mix(0.72, 1.0, smoothstep(0.0, 0.7, vWorld.y + 0.05) + step(0.8, n.y));
    float rimStrength = (vLights & 512u) != 0u ? 0.55 : 0.12;
    float facing = 1.0 - max(dot(n, v), 0.0);
    float rim = facing * facing * facing * rimStrength;
    c.rgb = c.rgb * light * detail + specular + (uLightColor + uAmbient * 1.05) * rim;
#endif
    c.rgb = mix(c.rgb, uFogColor, clamp(dot(uFogPlane.xyz, vWorld) + uFogPlane.w, 0.0, 1.0));
    oColor = c;
}
)";

constexpr const char* kUIVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aTextured;
uniform vec2 uScreen;
out vec2 vUv;
flat out vec4 vColor;
out float vTextured;
void main() {
    vUv = aUv;
    vColor = aColor;
    vTextured = aTextured;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The atlas is one channel of coverage; plain boxes sample its always-white corner. Sprite
// textures hold premultiplied colour, tinted by the vertex colour. The output is premultiplied.
constexpr const char* kUIFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
flat in vec4 vColor;
in float vTextured;
uniform sampler2D uAtlas;
uniform sampler2D uSprite;
out vec4 oColor;
void main() {
    // NOTE: both sampled outside any branch, so mipmap derivatives stay defined.
    vec4 t = texture(uSprite, vUv);
    float a = vColor.a * texture(uAtlas, vUv).r;
    vec4 glyph = vec4(vColor.rgb * a, a);
    vec4 picture = vec4(t.rgb * vColor.rgb * vColor.a, t.a * vColor.a);
    oColor = mix(glyph, picture, step(0.5, vTextured));
}
)";

}  // namespace engine::detail
