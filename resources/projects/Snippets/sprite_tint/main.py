# entity.color tints a sprite: every pixel is multiplied by the colour, and
# an alpha below 1 makes it see-through.

TINTS = [(1, 1, 1), (1, 0.4, 0.4), (0.4, 1, 0.4), (0.5, 0.6, 1), (1, 1, 1, 0.4)]


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.3, 0.3, 0.35)))
    for i in range(len(TINTS)):
        hero = world.spawn(x=22 + i * 60, y=66, sprite=Sprite("hero"))
        hero.scale = 3
        hero.color = TINTS[i]
