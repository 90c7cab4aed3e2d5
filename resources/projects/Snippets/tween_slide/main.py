# tween moves a value by itself over time; ease says how it speeds up and slows down.

EASINGS = ["linear", "out_quad", "out_back", "out_bounce"]


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.12, 0.12, 0.18)))
    for i in range(len(EASINGS)):
        world.spawn(x=20, y=24 + i * 38, shape=Rect(24, 20, fill=(0.9, 0.6 - i * 0.1, 0.3)),
                    Slider={'ease': EASINGS[i]})
        world.spawn(x=160, y=30 + i * 38, layer=200, text=Text(EASINGS[i], align="center"))


def update():
    if time.frame % (2 * time.fps) == 0:
        for box in world.all('Slider'):
            to = 276 if box.x < 150 else 20
            box.tween("x", to=to, duration=1.2, ease=box.Slider.ease)
