# Move a little of the way to a target each frame: a smooth chase.

EASE: tune(0.02, 0.3, step=0.01) = 0.08


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.08, 0.1, 0.14)))
    world.spawn(name="target", shape=Circle(5, stroke=(1, 1, 1)))
    world.spawn(name="chaser", x=160, y=90,
                shape=Triangle(-8, -6, 10, 0, -8, 6, fill=(0.9, 0.4, 0.5)))


def update():
    target = world.get("target")
    target.x = 160 + 120 * math.cos(time.t)
    target.y = 90 + 60 * math.sin(time.t * 2)
    chaser = world.get("chaser")
    chaser.rotation = math.degrees(math.atan2(target.y - chaser.y, target.x - chaser.x))
    chaser.x += (target.x - chaser.x) * EASE
    chaser.y += (target.y - chaser.y) * EASE
