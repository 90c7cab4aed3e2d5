# The demo of Jump: the frog hops along, jumps twice over the tall reed
# and lands on the other side.


def start():
    world.spawn(x=0, y=0, layer=0, shape=Rect(320, 180, fill=(0.6, 0.85, 0.95)))
    world.spawn(x=0, y=164, layer=1, shape=Rect(320, 16, fill=(0.3, 0.6, 0.35)))
    world.spawn(x=160, y=104, layer=2, shape=Rect(6, 60, fill=(0.45, 0.55, 0.2)))
    frog = world.spawn(name="frog", x=40, y=154, layer=10, shape=Rect(12, 10, fill=(0.3, 0.75, 0.3)))
    jump.jumper(frog, 10)


def update():
    pass
