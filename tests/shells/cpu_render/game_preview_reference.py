# The game preview's passes computed with numpy from their formulas, in
# float32 like the display's shaders: scene, bloom, composite and flash.
# Arguments: a folder holding scene.json (the passes' inputs) and the
# textures as raw RGBA files; writes out.rgba (the composite, RGBA bytes).
import json
import sys

import numpy as np

f32 = np.float32


def unorm(v):
    return np.floor(np.clip(v, f32(0), f32(1)) * f32(255) + f32(0.5)).astype(np.uint8)


def sample(img, u, v):
    h, w = img.shape[:2]
    x = np.clip(np.floor(u * f32(w)).astype(np.int64), 0, w - 1)
    y = np.clip(np.floor(v * f32(h)).astype(np.int64), 0, h - 1)
    return img[y, x].astype(f32) / f32(255)


def scene_pass(spec, folder):
    w, h = spec["width"], spec["height"]
    scene = np.zeros((h, w, 4), np.uint8)
    scene[..., 3] = 255
    for q in spec["quads"]:
        tw, th = q["texture_size"]
        tex = np.fromfile(folder + "/" + q["texture"], np.uint8).reshape(th, tw, 4)
        x0, y0, x1, y1 = q["rect"]
        ys, xs = np.mgrid[0:h, 0:w]
        cx, cy = xs.astype(f32) + f32(0.5), ys.astype(f32) + f32(0.5)
        inside = (cx >= x0) & (cx < x1) & (cy >= y0) & (cy < y1)
        u = (cx - f32(x0)) / f32(x1 - x0)
        v = (cy - f32(y0)) / f32(y1 - y0)
        c = sample(tex, u, v) * np.array(q["colour"], f32)
        opaque = c[..., 3] == f32(1)
        n = np.floor(c[..., :3] * f32(255))
        up = (c[..., :3] * f32(256) - (n + f32(0.5))) >= c[..., :3]
        rounded = np.where(c[..., :3] <= 0, f32(0), np.where(c[..., :3] >= 1, f32(1), (n + up) / f32(255)))
        c[..., :3] = np.where(opaque[..., None], rounded, c[..., :3])
        d = scene.astype(f32) / f32(255)
        a = c[..., 3:4]
        out = np.empty_like(d)
        out[..., :3] = c[..., :3] * a + d[..., :3] * (f32(1) - a)
        out[..., 3:4] = a + d[..., 3:4] * (f32(1) - a)
        scene = np.where(inside[..., None], unorm(out), scene)
    return scene


def full_screen(w, h):
    ys, xs = np.mgrid[0:h, 0:w]
    return (xs.astype(f32) + f32(0.5)) / f32(w), (ys.astype(f32) + f32(0.5)) / f32(h)


def opaque(rgb):
    out = np.full(rgb.shape[:2] + (4,), 255, np.uint8)
    out[..., :3] = unorm(rgb)
    return out


def bloom_pass(scene):
    h, w = max(1, scene.shape[0] // 2), max(1, scene.shape[1] // 2)
    u, v = full_screen(w, h)
    c = sample(scene, u, v)
    lum = f32(0.4) * c[..., 0] + f32(0.35) * c[..., 1] + f32(0.25) * c[..., 2]
    t = np.clip((lum - f32(0.45)) / (f32(0.8) - f32(0.45)), f32(0), f32(1))
    weight = t * t * (f32(3) - f32(2) * t)
    a = opaque(c[..., :3] * weight[..., None])
    taps = [f32(0.15), f32(0.25), f32(0.2), f32(0.25), f32(0.15)]

    def blur(src, du, dv):
        total = np.zeros((h, w, 3), f32)
        for k in range(-2, 3):
            total = total + sample(src, u + f32(k) * du, v + f32(k) * dv)[..., :3] * taps[k + 2]
        return opaque(total)

    b = blur(a, f32(1) / f32(w), f32(0))
    return blur(b, f32(0), f32(1) / f32(h))


def composite(spec, scene, bloom):
    e = spec["effects"]
    ow, oh = spec["out_width"], spec["out_height"]
    u, v = full_screen(ow, oh)
    outside = np.zeros(u.shape, bool)
    if e["curvature"] > 0:
        px, py = u * f32(2) - f32(1), v * f32(2) - f32(1)
        bend = (px * px + py * py) * (f32(e["curvature"]) * f32(0.15))
        px, py = px + px * bend, py + py * bend
        u, v = px * f32(0.5) + f32(0.5), py * f32(0.5) + f32(0.5)
        outside = (u < 0) | (u > 1) | (v < 0) | (v > 1)
    if e["aberration"] > 0:
        k = f32(e["aberration"]) * f32(0.01)
        du, dv = (u - f32(0.5)) * k, (v - f32(0.5)) * k
        rgb = np.stack([sample(scene, u + du, v + dv)[..., 0], sample(scene, u, v)[..., 1],
                        sample(scene, u - du, v - dv)[..., 2]], -1)
        alpha = np.ones(u.shape, f32)
    else:
        c = sample(scene, u, v)
        rgb, alpha = c[..., :3], c[..., 3]
    if e["bloom"] > 0:
        rgb = rgb + sample(bloom, u, v)[..., :3] * f32(e["bloom"])
    if e["scanlines"] > 0:
        row = np.floor(v * (f32(scene.shape[0]) * f32(0.5))).astype(np.int64)
        rgb = np.where((row % 2 == 0)[..., None], rgb * (f32(1) - f32(0.15) * f32(e["scanlines"])), rgb)
    if e["vignette"] > 0:
        du, dv = u - f32(0.5), v - f32(0.5)
        rgb = rgb * np.clip(f32(1) - f32(2) * f32(e["vignette"]) * (du * du + dv * dv), f32(0), f32(1))[..., None]
    rgb = np.where(outside[..., None], f32(0), rgb)
    alpha = np.where(outside, f32(1), alpha)
    out = np.empty((oh, ow, 4), np.uint8)
    out[..., :3] = unorm(rgb)
    out[..., 3] = unorm(alpha)
    flash = [f32(x) for x in spec["flash"]]
    if flash[3] > 0:
        d = out[..., :3].astype(f32) / f32(255)
        out[..., :3] = unorm(np.array(flash[:3], f32) * flash[3] + d * (f32(1) - flash[3]))
    return out


def main():
    folder = sys.argv[1]
    with open(folder + "/scene.json") as f:
        spec = json.load(f)
    scene = scene_pass(spec, folder)
    bloom = bloom_pass(scene) if spec["effects"]["bloom"] > 0 else np.zeros((1, 1, 4), np.uint8)
    scene.tofile(folder + "/scene.rgba")
    composite(spec, scene, bloom).tofile(folder + "/out.rgba")


main()
