# Every entity turns with rotation (degrees) and grows with scale.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.1, 0.1, 0.18)))
    world.spawn(name="square", x=100, y=90,
                shape=Rect(30, 30, fill=(0.9, 0.5, 0.3), pivot=(15, 15)))
    gem = Polyline([0, -20, 20, 0, 0, 20, -20, 0], stroke=(1, 0.9, 0.4), width=2, closed=True)
    world.spawn(name="gem", x=220, y=90, shape=gem)


def update():
    world.get("square").rotation += 3
    world.get("gem").scale = 1 + 0.5 * math.sin(time.t * 3)
