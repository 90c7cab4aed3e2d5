# The demo of Bounce: eight balls in a box with two walls; Space throws
# them all upwards.

COLOURS = [(1, 0.8, 0.3), (0.4, 0.8, 1), (1, 0.45, 0.5), (0.6, 1, 0.5)]


def start():
    world.spawn(x=0, y=0, layer=0, shape=Rect(320, 180, fill=(0.12, 0.12, 0.2)))
    bounce.wall(100, 110, 40, 10)
    bounce.wall(200, 60, 10, 50, color=(0.6, 0.6, 0.75))
    for i in range(8):
        b = world.spawn(x=30 + i * 32, y=30 + (i % 3) * 20, layer=10, shape=Circle(6, fill=COLOURS[i % 4]))
        bounce.ball(b, 60 + i * 15, 40 - i * 12, 6)


def update():
    if input.keyboard.space.pressed:
        for b in world.all('Bouncer'):
            bounce.push(b, b.Bouncer.vx, -220)
