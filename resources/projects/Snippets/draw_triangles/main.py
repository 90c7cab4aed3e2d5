# draw.triangle for a pointer that bobs above its target, drawn over the world.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.2, 0.15, 0.25)))
    world.spawn(name="target", y=110, shape=Rect(16, 16, fill=(0.4, 0.8, 0.5), pivot=(8, 8)))


def update():
    target = world.get("target")
    target.x = 160 + 110 * math.sin(time.t * 0.9)
    target.rotation += 3
    top = target.y - 34 + 4 * math.sin(time.t * 8)
    draw.triangle(target.x - 8, top, target.x + 8, top, target.x, top + 12, fill=(1, 0.9, 0.3))
