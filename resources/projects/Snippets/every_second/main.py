# time.fps is how many frames make a second: use it to do something every second.

EVERY: tune(1, 5) = 1


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.08, 0.14, 0.12)))


def update():
    if time.frame % (EVERY * time.fps) == 0:
        seconds = time.frame // time.fps
        world.spawn(x=20 + seconds * 24 % 288, y=90, shape=Circle(8, fill=(0.4, 0.9, 0.5)),
                    Dot=True)
    dots = world.all('Dot')
    if len(dots) > 12:
        world.destroy(dots[0])
