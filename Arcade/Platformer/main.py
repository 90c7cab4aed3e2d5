# A platformer on a tile map: the hero is a GridBody, a child of the map
# "level", that falls onto the ground. The arrow keys run, Space jumps.

GROUND = 1

fall = 0.0
standing = False


def start():
    level = world.spawn(name="level", layer=1, map=GridMap(rows=12, columns=20, size=(16, 16), image="ground"))
    for column in range(20):
        level.map.set(row=10, column=column, tile=(0, 0), tag=GROUND)
        level.map.set(row=11, column=column, tile=(1, 0), tag=GROUND)
    for column in range(4, 8):
        level.map.set(row=7, column=column, tile=(0, 0), tag=GROUND)
    world.spawn(name="hero", parent=level, layer=2, shape=Rect(12, 16, fill=(0.9, 0.3, 0.3)),
                body=GridBody(pos=(40, 100), size=(12, 16)))


def update():
    global fall, standing
    hero = world.get("hero")
    run = 0
    if input.keyboard.left.down:
        run = -2
    if input.keyboard.right.down:
        run = 2
    if standing and (input.keyboard.space.pressed or input.keyboard.up.pressed):
        fall = -6.5
    fall = min(6, fall + 0.4)
    standing = False
    hero.body.move = (run, fall)


def on_hit_tile(entity, tile):
    global fall, standing
    if fall > 0:
        standing = True
    fall = 0.0
