# The demo of Top-Down Movement: the hero walks around a garden whose
# hedges are blocks.


def start():
    world.spawn(x=0, y=0, layer=0, shape=Rect(320, 180, fill=(0.4, 0.65, 0.35)))
    for i in range(6):
        world.spawn(x=20 + i * 52, y=12 + (i % 2) * 140, layer=1, shape=Circle(3, fill=(1, 0.9, 0.4)))
    topdown.block(80, 40, 20, 100, color=(0.2, 0.4, 0.2))
    topdown.block(160, 70, 90, 20, color=(0.2, 0.4, 0.2))
    topdown.block(230, 20, 20, 50, color=(0.2, 0.4, 0.2))
    topdown.walker(world.spawn(name="hero", x=30, y=80, layer=20, shape=Rect(10, 10, fill=(0.4, 0.8, 1))))


def update():
    pass
