# flip mirrors a sprite: one picture faces both ways. Left and Right turn it.

SPEED: tune(1, 5) = 2

heading = 1


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.5, 0.75, 0.95)))
    world.spawn(y=120, layer=1, shape=Rect(320, 60, fill=(0.3, 0.55, 0.3)))
    world.spawn(name="hero", x=40, y=104, sprite=Sprite("hero"))


def update():
    global heading
    hero = world.get("hero")
    if input.keyboard.left.pressed or hero.x > 300:
        heading = -1
    if input.keyboard.right.pressed or hero.x < 4:
        heading = 1
    hero.x += heading * SPEED
    hero.flip = heading < 0
