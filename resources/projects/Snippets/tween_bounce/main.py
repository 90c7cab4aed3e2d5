# delay= starts tweens one after another: the balls drop and bounce in turn.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.5, 0.75, 0.95)))
    world.spawn(y=158, layer=1, shape=Rect(320, 22, fill=(0.3, 0.5, 0.3)))
    for i in range(6):
        world.spawn(x=40 + i * 48, y=20, shape=Circle(8, fill=(1, 0.4 + i * 0.1, 0.3)),
                    Ball=True)


def update():
    if time.frame % (3 * time.fps) == 0:
        for i, ball in enumerate(world.all('Ball')):
            ball.y = 20
            ball.tween("y", to=150, duration=1, ease="out_bounce", delay=i * 0.15)
