# A GridBody falls onto the tiles and stops at them: the arrow keys run,
# Space or Up jumps while the hero stands on something.

GRAVITY: tune(0.1, 1, step=0.05) = 0.4
JUMP: tune(3, 10, step=0.5) = 6.5

fall = 0.0
standing = False


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.55, 0.8, 0.95)))
    level = world.spawn(layer=1, map=GridMap(tilemap="meadow"))
    world.spawn(name="hero", parent=level, layer=2, sprite=Sprite("hero"),
                body=GridBody(pos=(40, 100), size=(12, 16)))
    world.spawn(name="jump", sound=Sound("jump", volume=0.4))


def update():
    global fall, standing
    hero = world.get("hero")
    run = 0
    if input.keyboard.left.down:
        run = -2
    if input.keyboard.right.down:
        run = 2
    if standing and (input.keyboard.space.pressed or input.keyboard.up.pressed):
        fall = -JUMP
        world.get("jump").sound.time = 0
    fall = min(6, fall + GRAVITY)
    standing = False
    hero.body.move = (run, fall)


def on_hit_tile(entity, tile):
    global fall, standing
    if fall > 0 and tile.row * 16 >= entity.body.pos[1] + 16:
        standing = True
    fall = 0.0 if fall > 0 or tile.row * 16 < entity.body.pos[1] else fall
