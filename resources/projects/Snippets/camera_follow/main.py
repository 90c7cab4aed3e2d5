# Give the hero a Camera and the view follows it across a wide world.
# Left and Right walk; the hero walks on by itself too.

def start():
    world.spawn(x=-200, y=-100, layer=0, shape=Rect(2400, 250, fill=(0.45, 0.7, 0.95)))
    world.spawn(x=-200, y=150, layer=1, shape=Rect(2400, 150, fill=(0.3, 0.5, 0.25)))
    for i in range(40):
        world.spawn(x=i * 50, y=126, layer=1, shape=Rect(4, 24, fill=(0.5, 0.35, 0.2)))
    world.spawn(name="hero", x=200, y=134, sprite=Sprite("hero"), camera=Camera())


def update():
    hero = world.get("hero")
    step = 1
    if input.keyboard.left.down:
        step = -3
    if input.keyboard.right.down:
        step = 3
    hero.x = max(160, min(1800, hero.x + step))
